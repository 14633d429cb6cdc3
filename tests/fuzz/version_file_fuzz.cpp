// The maker's version file, as the network delivers it: shaped like a fetched reply, read as an
// update offer, and the installer's file name taken from the offered address.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/fetched_text.h"
#include "core/maker_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string shaped = core::ShapeFetchedBody(input);
  if (shaped.size() > input.size() || shaped.find('\0') != std::string::npos) std::abort();
  (void)core::IsValidUtf8(shaped);

  for (const std::string_view text : {input, std::string_view(shaped)}) {
    const std::optional<core::UpdateOffer> offer = core::ReadUpdateOffer(text);
    if (!offer) continue;
    if (offer->message.empty() || offer->installerAddress.empty()) std::abort();
    if (text.front() != '*' || text.back() != '*') std::abort();
    const std::optional<std::string> name = core::InstallerFileName(offer->installerAddress);
    if (!name) continue;
    // The name can only ever be one plain file in the program's folder.
    if (name->empty() || *name == "." || *name == ".." || name->find_first_of("\\/:*?\"<>|") != std::string::npos)
      std::abort();
    if (offer->installerAddress.size() < name->size() ||
        offer->installerAddress.compare(offer->installerAddress.size() - name->size(), name->size(), *name) != 0)
      std::abort();
  }
  return 0;
}

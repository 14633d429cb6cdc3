// A downloaded installer is hostile input until its signature holds: any bytes through the PE
// layout reader, the certificate table and the DER readers, with every range inside the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/authenticode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  if (const std::optional<core::PeSignatureLayout> layout = core::ReadPeSignatureLayout(file)) {
    size_t covered = 0;
    size_t end = 0;
    for (const auto& [offset, length] : core::AuthenticodeHashRanges(*layout)) {
      if (offset < end || offset > file.size() || length > file.size() - offset) std::abort();
      end = offset + length;
      covered += length;
    }
    // Everything but the checksum, the directory entry and the table is hashed.
    if (covered + 4 + 8 + layout->certTableSize != file.size()) std::abort();
    if (const std::optional<std::string_view> signedData = core::SignedDataOfCertTable(file, *layout)) {
      if (signedData->data() < file.data() || signedData->data() + signedData->size() > file.data() + file.size())
        std::abort();
      // Nothing in the table is trusted but the one signature and at most 8 zero bytes after it.
      const std::string_view table = file.substr(layout->certTableOffset, layout->certTableSize);
      if (signedData->data() != table.data() + 8 || table.size() - 8 - signedData->size() > 8 ||
          table.substr(8 + signedData->size()).find_first_not_of('\0') != std::string_view::npos)
        std::abort();
    }
  }
  // The same bytes as signed content and as DER pieces.
  if (const std::optional<core::IndirectData> indirect = core::ReadIndirectData(file)) {
    if (indirect->dataType.empty() || indirect->digestAlgorithm.empty()) std::abort();
  }
  const std::string_view digested = core::IndirectDataDigestedBytes(file);
  if (digested.size() > file.size()) std::abort();
  (void)core::ReadOctetString(file);
  if (const std::optional<core::DerElement> element = core::ReadDerElement(file)) {
    if (element->whole.size() > file.size() || element->value.size() >= element->whole.size()) std::abort();
    (void)core::DecodeOidValue(element->value);
  }
  (void)core::PinMatches(file, file);
  return 0;
}

// The maker's keyword blacklist, as the network delivers it: shaped like a fetched reply, accepted
// or replaced by the built-in list, and then used to test a keyword taken from the same input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/fetched_text.h"
#include "core/keyword_rules.h"
#include "core/maker_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  // The first line is the keyword, the rest the reply.
  const size_t newline = input.find('\n');
  const std::string_view keyword = input.substr(0, newline);
  const std::string_view reply = newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);

  const std::string accepted = core::AcceptBlacklist(core::ShapeFetchedBody(reply));
  const bool marked = !accepted.empty() && (accepted.front() == '*' || accepted.back() == '*');
  if (!marked && accepted != core::kDefaultKeywordBlacklist) std::abort();

  // A keyword that is itself the whole list holds every piece of it.
  if (!accepted.empty() && !core::KeywordIsForbidden(accepted, accepted)) std::abort();
  // Containment decides: whatever holds a forbidden keyword is forbidden, and no part of an
  // allowed keyword is forbidden.
  const std::string holder = "<" + std::string(keyword) + ">";
  if (core::KeywordIsForbidden(keyword, accepted)) {
    if (!core::KeywordIsForbidden(holder, accepted)) std::abort();
  } else {
    if (core::KeywordIsForbidden(keyword.substr(0, keyword.size() / 2), accepted)) std::abort();
    if (core::KeywordIsForbidden(keyword.substr(keyword.size() / 2), accepted)) std::abort();
  }
  return 0;
}

// Link resolution against a base, both from the input (split at the first newline): a resolved
// address must resolve to itself, against the same base and against another one.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "core/url.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t newline = input.find('\n');
  const std::string_view base = newline == std::string_view::npos ? "http://h/bt/a/b" : input.substr(0, newline);
  const std::string_view href = newline == std::string_view::npos ? input : input.substr(newline + 1);
  const std::optional<std::string> once = core::ResolveUrl(base, href);
  if (!once) return 0;
  if (core::ResolveUrl(base, *once) != once) std::abort();
  if (core::ResolveUrl("http://elsewhere/x", *once) != once) std::abort();
  return 0;
}

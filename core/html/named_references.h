#pragma once
// The HTML named character references ("&amp;", "&notin;", legacy "&amp" without the semicolon),
// sorted by name in byte order so that the tokenizer can narrow a prefix by binary search.
#include <cstddef>
#include <string_view>

namespace core::html {

struct NamedReference {
  std::string_view name;  // without the leading '&', with the ';' where the name has one
  char32_t first;
  char32_t second;  // 0 when the reference expands to one code point
};

extern const NamedReference kNamedReferences[];
extern const std::size_t kNamedReferenceCount;

}  // namespace core::html

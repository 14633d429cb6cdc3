#include "core/html/tags.h"

#include <algorithm>
#include <iterator>

namespace core::html {
namespace {

struct TagEntry {
  std::string_view name;
  Tag tag;
};

constexpr TagEntry kTagEntries[] = {
#define VORLEK_TAG_ENTRY(id, text) {text, Tag::k##id},
    VORLEK_HTML_TAGS(VORLEK_TAG_ENTRY)
#undef VORLEK_TAG_ENTRY
};

constexpr bool TagEntriesSorted() {
  for (std::size_t i = 1; i < std::size(kTagEntries); ++i) {
    if (!(kTagEntries[i - 1].name < kTagEntries[i].name)) return false;
  }
  return true;
}
static_assert(TagEntriesSorted(), "the tag list must stay sorted for the binary search");

}  // namespace

Tag LookupTag(std::string_view name) {
  auto it = std::lower_bound(std::begin(kTagEntries), std::end(kTagEntries), name,
                             [](const TagEntry& e, std::string_view n) { return e.name < n; });
  if (it != std::end(kTagEntries) && it->name == name) return it->tag;
  return Tag::kUnknown;
}

std::string_view TagText(Tag tag) {
  auto index = static_cast<std::size_t>(tag);
  if (index == 0 || index > std::size(kTagEntries)) return {};
  return kTagEntries[index - 1].name;
}

}  // namespace core::html

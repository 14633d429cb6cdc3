#include "core/html/tags.h"

#include <array>
#include <cstdint>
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
static_assert(TagEntriesSorted(), "the tag list stays sorted, so that Tag numbers follow the names");

// Every start and end tag is looked up: an open-addressing hash table built at compile time
// answers with one hash of the name and, on average, about one comparison.
constexpr std::size_t kTableSize = 512;  // a power of two, over three times the entries

constexpr std::uint32_t HashName(std::string_view name) {
  std::uint32_t hash = 2166136261u;
  for (char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return hash;
}

struct TagTable {
  std::array<std::uint16_t, kTableSize> slots{};  // index + 1 into kTagEntries; 0 is empty
};

constexpr TagTable BuildTagTable() {
  TagTable table;
  for (std::size_t i = 0; i < std::size(kTagEntries); ++i) {
    std::size_t slot = HashName(kTagEntries[i].name) & (kTableSize - 1);
    while (table.slots[slot] != 0) slot = (slot + 1) & (kTableSize - 1);
    table.slots[slot] = std::uint16_t(i + 1);
  }
  return table;
}
static_assert(std::size(kTagEntries) * 3 < kTableSize, "the tag table must stay sparse");

constexpr TagTable kTagTable = BuildTagTable();

}  // namespace

Tag LookupTag(std::string_view name) {
  if (name.size() > 16) return Tag::kUnknown;  // longer than any known name ("annotation-xml")
  std::size_t slot = HashName(name) & (kTableSize - 1);
  while (std::uint16_t entry = kTagTable.slots[slot]) {
    if (kTagEntries[entry - 1].name == name) return kTagEntries[entry - 1].tag;
    slot = (slot + 1) & (kTableSize - 1);
  }
  return Tag::kUnknown;
}

std::string_view TagText(Tag tag) {
  auto index = static_cast<std::size_t>(tag);
  if (index == 0 || index > std::size(kTagEntries)) return {};
  return kTagEntries[index - 1].name;
}

}  // namespace core::html

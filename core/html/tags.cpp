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
// answers with one hash of the name and, on average, about one comparison. The hash reads only
// the length and three bytes, which already tell the known names nearly apart.
constexpr std::size_t kTableSize = 512;   // a power of two, over three times the entries
constexpr std::size_t kLongestName = 16;  // "annotation-xml" and a margin

constexpr std::uint32_t HashName(std::string_view name) {
  auto byte = [&](std::size_t i) { return std::uint32_t(static_cast<unsigned char>(name[i])); };
  std::size_t n = name.size();
  std::uint32_t hash = std::uint32_t(n) * 0x9E3779B1u;
  hash = (hash ^ byte(0)) * 0x85EBCA77u;
  hash = (hash ^ byte(n / 2)) * 0xC2B2AE3Du;
  hash = (hash ^ byte(n - 1)) * 0x27D4EB2Fu;
  return hash ^ (hash >> 15);
}

constexpr bool SameName(std::string_view known, std::string_view name) {
  if (known.size() != name.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (known[i] != name[i]) return false;
  }
  return true;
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

constexpr bool NamesFit() {
  for (const TagEntry& entry : kTagEntries) {
    if (entry.name.empty() || entry.name.size() > kLongestName) return false;
  }
  return true;
}
static_assert(NamesFit(), "LookupTag turns away names longer than kLongestName unread");

constexpr TagTable kTagTable = BuildTagTable();

}  // namespace

Tag LookupTag(std::string_view name) {
  if (name.empty() || name.size() > kLongestName) return Tag::kUnknown;
  std::size_t slot = HashName(name) & (kTableSize - 1);
  while (std::uint16_t entry = kTagTable.slots[slot]) {
    if (SameName(kTagEntries[entry - 1].name, name)) return kTagEntries[entry - 1].tag;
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

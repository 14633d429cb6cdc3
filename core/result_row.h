#pragma once
// One search result as six texts, numbered by slot. The slot numbers are part of the worker
// protocol: the worker fills them from a result page, the main window stores them as a list row.
#include <array>
#include <string>

namespace core {

enum Slot : int {
  kSlotTitle = 0,
  kSlotFileSize = 1,
  kSlotMagnet = 2,
  kSlotThunder = 3,
  kSlotDateAdded = 4,
  kSlotHeat = 5,
  kSlotCount = 6,
};

// Texts are UTF-8, exactly as read from the page (never trimmed).
struct ResultRow {
  std::array<std::string, kSlotCount> slots;
  bool operator==(const ResultRow&) const = default;
};

}  // namespace core

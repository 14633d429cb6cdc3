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

// The order in which the worker writes a row's slots, before it clicks the commit button. The main
// window tells a row from the end marker by it (slot 5 always comes first): part of the protocol.
inline constexpr std::array<int, kSlotCount> kRowSendOrder = {kSlotHeat,      kSlotMagnet,   kSlotTitle,
                                                              kSlotDateAdded, kSlotFileSize, kSlotThunder};

// Texts are UTF-8, exactly as read from the page (never trimmed).
struct ResultRow {
  std::array<std::string, kSlotCount> slots;
  bool operator==(const ResultRow&) const = default;
};

}  // namespace core

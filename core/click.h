#pragma once
// Numbers of the posted-click and registry-size rules, kept apart so they can be tested natively.
#include <cstddef>
#include <cstdint>

namespace core {

// The mouse message's lParam for a client-area point: y in the high word, x in the low word.
inline intptr_t ClickLParam(int x, int y) { return intptr_t(y) * 65536 + intptr_t(x); }

// Characters of a registry text of `sizeInBytes` bytes, not counting its terminating NUL;
// 0 when the value holds nothing but the NUL (or less).
inline size_t RegistryTextLength(uint32_t sizeInBytes, size_t characterSize) {
  size_t characters = sizeInBytes / characterSize;
  return characters <= 1 ? 0 : characters - 1;
}

}  // namespace core

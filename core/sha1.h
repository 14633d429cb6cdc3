#pragma once
// SHA-1, portable, for info hashes where no platform crypto is at hand (tests and tools; the
// Windows programs use the system's crypto API).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace core {

std::array<uint8_t, 20> Sha1(std::string_view data);

// The digest as 40 lowercase hex digits, the form magnet links carry.
std::string Sha1Hex(std::string_view data);

}  // namespace core

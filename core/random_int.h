#pragma once
#include <cstdint>

namespace core {

// 1 + (n × r with its fraction cut off), for a single-precision r with 0 ≤ r < 1.
int32_t RandomIntFromUnit(int32_t n, float r);

// A whole number from 1 to n, the generator reseeded from the clock on every call.
int32_t RandomInt(int32_t n);

}  // namespace core

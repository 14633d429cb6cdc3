#include "core/random_int.h"

#include <chrono>
#include <cmath>
#include <random>

namespace core {

int32_t RandomIntFromUnit(int32_t n, float r) {
  // In double, n × r stays below n for every float r < 1 and every 32-bit n, so the result
  // never reaches n + 1.
  return 1 + static_cast<int32_t>(std::trunc(double(n) * double(r)));
}

int32_t RandomInt(int32_t n) {
  auto seed = static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
  std::mt19937 generator(static_cast<uint32_t>(seed ^ (seed >> 32)));
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  float r = unit(generator);
  if (r >= 1.0f) r = std::nextafter(1.0f, 0.0f);  // some library versions can return the upper end
  return RandomIntFromUnit(n, r);
}

}  // namespace core

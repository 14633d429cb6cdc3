#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "core/random_int.h"
#include "core/text.h"
#include "core/tick.h"

namespace core {
namespace {

TEST(TicksRemaining, CountsAcrossTheWrapAndTheSignFlip) {
  struct Case {
    uint32_t start, now;
    int32_t ms;
    uint32_t remaining;
  };
  const Case cases[] = {
      {1000, 1000, 100, 100},
      {1000, 1050, 100, 50},
      {1000, 1100, 100, 0},
      {1000, 5000, 100, 0},
      {0xFFFFFFF0u, 0x00000010u, 100, 68},  // wrapped to 0 during the wait: 32 ms have passed
      {0xFFFFFFF0u, 0x00000060u, 100, 0},
      {0x7FFFFFF0u, 0x80000010u, 100, 68},  // passed 2^31: a signed difference would go wrong here
      {5, 5, 0, 0},
      {5, 5, -10, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TicksRemaining(c.start, c.now, c.ms), c.remaining) << c.start << " " << c.now << " " << c.ms;
}

TEST(RandomIntFromUnit, CoversOneToNAtTheEndsOfTheUnitInterval) {
  const float justBelowOne = std::nextafter(1.0f, 0.0f);
  EXPECT_EQ(RandomIntFromUnit(10, 0.0f), 1);
  EXPECT_EQ(RandomIntFromUnit(10, 0.45f), 5);
  EXPECT_EQ(RandomIntFromUnit(10, justBelowOne), 10);
  EXPECT_EQ(RandomIntFromUnit(2147483647, justBelowOne), 2147483520);  // float r limits the resolution
  EXPECT_EQ(RandomIntFromUnit(1, justBelowOne), 1);
}

TEST(RandomInt, StaysWithinOneToTenAndReachesBothEnds) {
  std::set<int32_t> seen;
  for (int i = 0; i < 20000; ++i) {
    int32_t value = RandomInt(10);
    ASSERT_GE(value, 1);
    ASSERT_LE(value, 10);
    seen.insert(value);
  }
  EXPECT_EQ(seen.size(), 10u);
}

TEST(TrimSpaces, RemovesOnlySpacesAtBothEnds) {
  const std::pair<const char*, const char*> cases[] = {
      {"  12  ", "12"}, {"   ", ""}, {"", ""}, {" a b ", "a b"}, {"\tx\n", "\tx\n"},
  };
  for (const auto& [text, trimmed] : cases) EXPECT_EQ(TrimSpaces(text), trimmed) << text;
}

TEST(SplitAt, KeepsEmptyFields) {
  EXPECT_EQ(SplitAt("", '@'), std::vector<std::string>{""});
  EXPECT_EQ(SplitAt("a@@b", '@'), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(SplitAt("@", '@'), (std::vector<std::string>{"", ""}));
}

}  // namespace
}  // namespace core

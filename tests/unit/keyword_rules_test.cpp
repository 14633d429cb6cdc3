#include "core/keyword_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "core/worker_protocol.h"

namespace core {
namespace {

const char kBuiltIn[] = "露点@走光@性爱@法轮@偷拍@成人区@淫乱@颠覆@枪支@假币@性交";

TEST(KeywordIsForbidden, Table) {
  struct Case {
    const char* keyword;
    const char* blacklist;
    bool forbidden;
  };
  const Case cases[] = {
      {"枪支", kBuiltIn, true},        // equal to a piece
      {"买枪支弹药", kBuiltIn, true},  // contains a piece
      {"成人", kBuiltIn, false},       // only part of a piece ("成人区")
      {"linux", kBuiltIn, false},
      {"", kBuiltIn, false},
      {"abc", "", false},     // empty list: no pieces
      {"abc", "x@@y", true},  // an empty piece is in every non-empty keyword
      {"", "x@@y", false},
      {"a*b", "*", true},  // a reply of just "*" refuses only keywords holding "*"
      {"ab", "*", false},
      {"Foo", "*foo", false},  // the marker stays part of the first piece; case counts
      {"*foo", "*foo@bar", true},
      {"x*测试词", "*测试词@abc", true},
      {"测试词", "*测试词@abc", false},
      {"测试词*", "abc@测试词*", true},  // ... and of the last piece at the other end
      {"测试词", "abc@测试词*", false},
      {"FOO", "foo", false},
      {"输入关键词", kBuiltIn, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(KeywordIsForbidden(c.keyword, c.blacklist), c.forbidden) << c.keyword << " / " << c.blacklist;
}

std::string Repeat(std::string_view piece, size_t times) {
  std::string text;
  for (size_t i = 0; i < times; ++i) text += piece;
  return text;
}

TEST(Utf16Length, CountsUnitsAsWindowsDoes) {
  struct Case {
    std::string text;
    size_t units;
  };
  const Case cases[] = {
      {"", 0},
      {"abc", 3},
      {"关键词", 3},            // three bytes each, one unit each
      {"\xF0\x9F\x98\x80", 2},  // beyond the BMP: a surrogate pair
      {"a\xC3\xA9\xF0\x9F\x98\x80词", 5},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf16Length(c.text), c.units) << c.text;
}

TEST(SearchKeywordFits, KeywordLengthAndCommandLineLimit) {
  const SearchHandles handles = {1, 2, 3, 4, 5, 6, 7};
  const std::string folder = "C:\\Program Files\\Vorlek";
  const std::string deepFolder = "C:\\" + Repeat("d", 32500);  // a long-path folder
  struct Case {
    const char* name;
    std::string folder;
    std::string keyword;
    bool fits;
  };
  const Case cases[] = {
      {"ordinary", folder, "电影", true},
      {"empty keyword (refused later, by its own message)", folder, "", true},
      {"limit in ASCII", folder, Repeat("a", kMaxKeywordCharacters), true},
      {"one past the limit", folder, Repeat("a", kMaxKeywordCharacters + 1), false},
      {"limit counts characters, not bytes", folder, Repeat("词", kMaxKeywordCharacters), true},
      {"one Chinese character past the limit", folder, Repeat("词", kMaxKeywordCharacters + 1), false},
      {"the keyword that hung the button", folder, Repeat("a", 40000), false},
      {"short keyword, command line too long", deepFolder, Repeat("a", 500), false},
      {"short keyword, command line just fits", deepFolder, "a", true},
  };
  for (const auto& c : cases) {
    const std::string line = BuildSearchCommandLine(c.folder, c.keyword, handles);
    EXPECT_EQ(SearchKeywordFits(c.keyword, line), c.fits) << c.name;
  }
  // The boundary itself: Windows takes 32,766 units and the closing NUL.
  EXPECT_TRUE(SearchKeywordFits("a", Repeat("x", kMaxCommandLineUnits - 1)));
  EXPECT_FALSE(SearchKeywordFits("a", Repeat("x", kMaxCommandLineUnits)));
  EXPECT_FALSE(
      SearchKeywordFits("a", Repeat("\xF0\x9F\x98\x80", (kMaxCommandLineUnits + 1) / 2)));  // units, not characters
}

}  // namespace
}  // namespace core

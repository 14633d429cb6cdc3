#include "core/keyword_rules.h"

#include <gtest/gtest.h>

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
      {"枪支", kBuiltIn, true},                 // equal to a piece
      {"买枪支弹药", kBuiltIn, true},           // contains a piece
      {"成人", kBuiltIn, false},                // only part of a piece ("成人区")
      {"linux", kBuiltIn, false},
      {"", kBuiltIn, false},
      {"abc", "", false},                       // empty list: no pieces
      {"abc", "x@@y", true},                    // an empty piece is in every non-empty keyword
      {"", "x@@y", false},
      {"a*b", "*", true},                       // a reply of just "*" refuses only keywords holding "*"
      {"ab", "*", false},
      {"Foo", "*foo", false},                   // the marker stays part of the first piece; case counts
      {"*foo", "*foo@bar", true},
      {"FOO", "foo", false},
      {"输入关键词", kBuiltIn, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(KeywordIsForbidden(c.keyword, c.blacklist), c.forbidden) << c.keyword << " / " << c.blacklist;
}

}  // namespace
}  // namespace core

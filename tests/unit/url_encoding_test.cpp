#include "core/url_encoding.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>

namespace core {
namespace {

struct EncodingCase {
  const char* keyword;
  const char* segment;
};

// Every character that could give the address another structure is escaped; plain words stay.
const EncodingCase kEncodingCases[] = {
    {"", ""},
    {"ubuntu", "ubuntu"},
    {"Linux-2.6_x~y", "Linux-2.6_x~y"},
    {"a/b", "a%2Fb"},
    {"..", ".."},  // harmless inside the segment: "-first-asc-1" always follows it
    {"../../admin", "..%2F..%2Fadmin"},
    {"a?page=2", "a%3Fpage%3D2"},
    {"a#top", "a%23top"},
    {"100%", "100%25"},
    {"%2F", "%252F"},  // an escape typed by the user is not taken as one
    {"two words", "two%20words"},
    {" lead\ttab\n", "%20lead%09tab%0A"},
    {"a@b", "a%40b"},
    {"a+b&c;d", "a%2Bb%26c%3Bd"},
    {"a\\b", "a%5Cb"},
    {"电影", "%E7%94%B5%E5%BD%B1"},
    {"é", "%C3%A9"},
};

TEST(EncodePathSegment, Table) {
  for (const auto& c : kEncodingCases) EXPECT_EQ(EncodePathSegment(c.keyword), c.segment) << '"' << c.keyword << '"';
}

TEST(SearchPageAddress, KeywordStaysOneSegment) {
  const char* root = "http://127.0.0.1:18431/bt";
  EXPECT_EQ(SearchPageAddress(root, "ubuntu", 1), "http://127.0.0.1:18431/bt/search/ubuntu-first-asc-1");
  EXPECT_EQ(SearchPageAddress(root, "a@b/电影", 3),
            "http://127.0.0.1:18431/bt/search/a%40b%2F%E7%94%B5%E5%BD%B1-first-asc-3");
  EXPECT_EQ(SearchPageAddress(root, "", 1), "http://127.0.0.1:18431/bt/search/-first-asc-1");
}

std::string PercentDecode(std::string_view text) {
  std::string decoded;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      decoded += char(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      decoded += text[i];
    }
  }
  return decoded;
}

// Every byte value, alone and in company: the segment holds only unreserved characters and
// well-formed escapes, and decoding it (as the server does) gives the keyword back unchanged.
TEST(EncodePathSegment, EveryByteIsOneSegmentAndRoundTrips) {
  for (int byte = 0; byte < 256; ++byte) {
    std::string keyword = std::string("a") + char(byte) + "z";
    std::string segment = EncodePathSegment(keyword);
    for (size_t i = 0; i < segment.size(); ++i) {
      char c = segment[i];
      if (c == '%') {
        ASSERT_LT(i + 2, segment.size()) << byte;
        EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(segment[i + 1])) &&
                    std::isxdigit(static_cast<unsigned char>(segment[i + 2])))
            << byte;
        i += 2;
      } else {
        EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || std::strchr("-._~", c)) << byte << " -> " << segment;
      }
    }
    EXPECT_EQ(PercentDecode(segment), keyword) << byte;
  }
}

}  // namespace
}  // namespace core

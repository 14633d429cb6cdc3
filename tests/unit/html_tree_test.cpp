// Tree construction on malformed markup against golden trees in the html5lib test format, and
// the depth cases that must not touch the call stack.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/html/document.h"

namespace core::html {
namespace {

struct TreeCase {
  std::string data;
  std::string expected;
};

// The .dat files hold "#data\n<input>\n#document\n<tree>\n" blocks separated by a blank line.
std::vector<TreeCase> LoadCases(const std::string& name) {
  std::ifstream in(std::string(VORLEK_TEST_DATA_DIR) + "/html/" + name, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<TreeCase> cases;
  const std::string marker = "#data\n";
  std::size_t pos = text.find(marker);
  while (pos != std::string::npos) {
    std::size_t next = text.find("\n\n" + marker, pos);
    std::string block = text.substr(pos + marker.size(),
                                    next == std::string::npos ? std::string::npos : next + 2 - pos - marker.size());
    std::size_t split = block.find("\n#document\n");
    TreeCase c;
    c.data = block.substr(0, split);
    c.expected = block.substr(split + 11);
    while (c.expected.size() >= 2 && c.expected.compare(c.expected.size() - 2, 2, "\n\n") == 0) {
      c.expected.pop_back();
    }
    cases.push_back(c);
    pos = next == std::string::npos ? next : next + 2;
  }
  return cases;
}

class GoldenTree : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenTree, ParsesLikeTheReference) {
  std::vector<TreeCase> cases = LoadCases(GetParam());
  ASSERT_GT(cases.size(), 5u) << "golden file missing or unreadable";
  for (const TreeCase& c : cases) {
    // The parser takes the whole input at once (no streaming), so each case is parsed whole.
    EXPECT_EQ(DumpTree(ParseDocument(c.data)), c.expected) << "input: " << c.data;
  }
}

// tree_cases.dat comes from html5lib; tree_cases_current.dat covers <template> and the rules the
// standard gained after html5lib 1.1 (end tags "p"/"br" in foreign content, <main> as a special
// element); tree_cases_select.dat the parsing of a select's contents like the body's.
INSTANTIATE_TEST_SUITE_P(Files, GoldenTree,
                         ::testing::Values("tree_cases.dat", "tree_cases_current.dat", "tree_cases_select.dat"));

TEST(HtmlTree, HundredThousandNestedUnclosedTagsParseSerialiseAndDie) {
  const int depth = 100000;
  for (std::string tag : {"div", "span", "b"}) {
    std::string page;
    for (int i = 0; i < depth; ++i) page += "<" + tag + ">";
    page += "x";
    {
      Document document = ParseDocument(page);
      EXPECT_EQ(document.AllElements().size(), std::size_t(depth) + 3) << tag;  // + html head body
      const Node* body = document.Body();
      ASSERT_NE(body, nullptr);
      std::string html = InnerHtml(*body);
      EXPECT_EQ(html.size(), std::size_t(depth) * (2 * tag.size() + 5) + 1) << tag;
      EXPECT_EQ(InnerText(*body), "x");
      EXPECT_EQ(document.Descendants(*body).size(), std::size_t(depth));
    }  // destroyed here: must not recurse either
  }
}

TEST(HtmlTree, DeepTablesAndFormattingInsideEachOther) {
  std::string page;
  for (int i = 0; i < 20000; ++i) page += "<table><tr><td><b><i>";
  Document document = ParseDocument(page);
  EXPECT_GT(document.AllElements().size(), 20000u * 5);
  EXPECT_FALSE(InnerHtml(*document.Body()).empty());
}

TEST(HtmlTree, InvalidUtf8BecomesReplacementCharacters) {
  Document document = ParseDocument(
      "<p>a\xFF"
      "b\xE4\xB8"
      "c\xC3\xA9</p>");
  EXPECT_EQ(InnerText(*document.Body()),
            "a\xEF\xBF\xBD"
            "b\xEF\xBF\xBD"
            "c\xC3\xA9");
}

TEST(HtmlTree, CarriageReturnsBecomeLineFeeds) {
  Document document = ParseDocument("<pre>a\r\nb\rc</pre>");
  EXPECT_EQ(InnerHtml(*document.Body()), "<pre>a\nb\nc</pre>");
}

// The input is read eight bytes at a time and copied only from where it must change: what needs
// changing sits at every offset of a word, after long clean runs, after valid multi-byte text.
TEST(HtmlTree, InputIsNormalisedWhereverTheChangeSits) {
  struct Case {
    std::string input;
    std::string inner_html;
  };
  const Case cases[] = {
      {"\xEF\xBB\xBF<p>0123456789abcdef</p>", "<p>0123456789abcdef</p>"},  // only a BOM to drop
      {"<p>0123456789\xC3\xA9"
       "0123456789\xE4\xB8\xAD</p>",
       "<p>0123456789\xC3\xA9"
       "0123456789\xE4\xB8\xAD</p>"},
      {"<p>0123456789\xC3\xA9"
       "0123456789\r\nx\xFF"
       "0123456789\r</p>",
       "<p>0123456789\xC3\xA9"
       "0123456789\nx\xEF\xBF\xBD"
       "0123456789\n</p>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(InnerHtml(*ParseDocument(c.input).Body()), c.inner_html) << c.input;
  }
  for (std::size_t at = 0; at < 17; ++at) {
    std::string text(24, 'a');
    std::string expected = text;
    text[at] = '\r';
    expected[at] = '\n';
    EXPECT_EQ(InnerHtml(*ParseDocument("<pre>\n" + text + "</pre>").Body()), "<pre>" + expected + "</pre>") << at;
  }
}

}  // namespace
}  // namespace core::html

// Pages built to cost the parser or the result page reader more than their size: what bounds
// their result. Their time and memory are measured by bench/hostile_pages_bench.cpp.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/result_page_reader.h"

namespace core {
namespace {

using html::Document;
using html::Node;

constexpr const char* kPageUrl = "http://127.0.0.1:18431/bt/search/word-first-asc-2";

std::string Repeat(std::string_view piece, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) out.append(piece);
  return out;
}

std::size_t Depth(const Node* n) {
  std::size_t depth = 0;
  for (; n->parent; n = n->parent) ++depth;
  return depth;
}

std::size_t MaxElementDepth(const Document& document) {
  std::size_t deepest = 0;
  for (const Node* element : document.AllElements()) deepest = std::max(deepest, Depth(element));
  return deepest;
}

class TakingVisitor : public ResultPageVisitor {
 public:
  bool OnResultRow(const ResultRow& row) override {
    rows.push_back(row);
    for (const std::string& slot : row.slots) bytes += slot.size();
    return true;
  }
  bool OnPager(std::string_view markup) override {
    pagers.emplace_back(markup.substr(0, 64));
    bytes += markup.size();
    return true;
  }
  std::vector<ResultRow> rows;
  std::vector<std::string> pagers;  // the start of each
  std::size_t bytes = 0;
};

// What the reader takes from a page parsed at a result page's address.
TakingVisitor ReadPage(std::string_view markup) {
  const Document page = html::ParseDocument(markup, kPageUrl);
  TakingVisitor visitor;
  WalkResultPage(page, visitor);
  return visitor;
}

struct HostilePage {
  const char* name;
  std::string page;
  std::function<void(const Document&, const TakingVisitor&)> check;
};

TEST(HostilePages, ResultsStayBounded) {
  const std::string mega_text = Repeat("word ", 200000);
  const HostilePage pages[] = {
      {"distinct formatting elements re-opened by every block",
       "<div>" +
           [] {
             std::string b;
             for (int i = 0; i < 2000; ++i) b += "<b id=" + std::to_string(i) + ">";
             return b;
           }() +
           "</div>" + Repeat("<div>x</div>", 40000),
       [](const Document& document, const TakingVisitor&) {
         // Unbounded, each of the 40,000 blocks would hold 2,000 re-opened elements.
         EXPECT_LT(document.AllElements().size(), 42003u + 4096u + document.SourceSize() / 8);
         EXPECT_GE(document.AllElements().size(), 42003u);  // the blocks themselves are all there
       }},
      {"elements nested past the depth limit", Repeat("<div>", 3000) + "deep<p id=last>text",
       [](const Document& document, const TakingVisitor&) {
         EXPECT_EQ(document.AllElements().size(), 3000u + 4u);  // none is lost
         EXPECT_LE(MaxElementDepth(document), 512u);
         EXPECT_NE(html::BodyText(document).find("deep\n\ntext"), std::string::npos);
       }},
      {"options nested in a select past the depth limit",
       "<select>" + Repeat("<span><option>", 3000) + "</select>after",
       [](const Document& document, const TakingVisitor&) {
         EXPECT_EQ(document.AllElements().size(), 1u + 6000u + 3u);  // none is lost
         EXPECT_LE(MaxElementDepth(document), 512u);
         EXPECT_EQ(document.Body()->last_child->type, html::NodeType::kText);  // the select closed
       }},
      {"one item holding deeply nested spans",
       "<div class=search-item><div class=item-title>T</div>" + Repeat("<span>", 40000) +
           "文件大小<b class='cpill yellow-pill'>1.2 GB</b>",
       [](const Document&, const TakingVisitor& visitor) {
         ASSERT_EQ(visitor.rows.size(), 1u);
         EXPECT_EQ(visitor.rows[0].slots[kSlotTitle], "T");
         EXPECT_EQ(visitor.rows[0].slots[kSlotFileSize], "1.2 GB");
       }},
      {"nested pagers", Repeat("<div class=bottom-pager><span>1</span> <a href=\"/search/a\">2</a>", 20000),
       [](const Document& document, const TakingVisitor& visitor) {
         ASSERT_FALSE(visitor.pagers.empty());
         EXPECT_EQ(visitor.pagers[0].substr(0, 15), "<span>1</span> ");
         EXPECT_LE(visitor.bytes, WalkBudget(document));
       }},
      {"nested items and titles over a megabyte of text",
       Repeat("<div class=search-item><div class=item-title>", 1000) + mega_text,
       [&](const Document& document, const TakingVisitor& visitor) {
         ASSERT_FALSE(visitor.rows.empty());
         EXPECT_LE(visitor.bytes, WalkBudget(document));
         for (const ResultRow& row : visitor.rows) EXPECT_LE(row.slots[kSlotTitle].size(), kSlotTextLimit);
         // A cut title is the start of the whole text, cut between characters.
         EXPECT_EQ(visitor.rows[0].slots[kSlotTitle], mega_text.substr(0, kSlotTextLimit));
       }},
      {"a title longer than a slot holds, cut inside a character",
       "<div class=search-item><div class=item-title>a" + Repeat("\xE4\xB8\xAD", 10000) + "</div></div>",
       [](const Document&, const TakingVisitor& visitor) {
         ASSERT_EQ(visitor.rows.size(), 1u);
         EXPECT_EQ(visitor.rows[0].slots[kSlotTitle], "a" + Repeat("\xE4\xB8\xAD", (kSlotTextLimit - 1) / 3));
       }},
  };
  for (const HostilePage& c : pages) {
    SCOPED_TRACE(c.name);
    Document document = html::ParseDocument(c.page, kPageUrl);
    TakingVisitor visitor;
    WalkResultPage(document, visitor);
    c.check(document, visitor);
  }
}

// Stray end tags over a deep stack are skipped without a walk: the tree is the one without them.
TEST(HostilePages, StrayEndTagsLeaveTheTreeAsWithoutThem) {
  const struct {
    std::string open, stray;
  } cases[] = {
      {Repeat("<span>", 5000), Repeat("</x>", 5000)},
      {Repeat("<x-a>", 5000), Repeat("</x-b>", 5000)},
      {"<svg>" + Repeat("<g>", 5000), Repeat("</x>", 5000)},
      {"<math>" + Repeat("<mrow>", 5000), Repeat("</mi></foo>", 2500)},
  };
  for (const auto& c : cases) {
    std::string with = html::DumpTree(html::ParseDocument(c.open + c.stray + "<i>after</i>"));
    std::string without = html::DumpTree(html::ParseDocument(c.open + "<i>after</i>"));
    EXPECT_EQ(with, without) << c.open.substr(0, 12) << c.stray.substr(0, 12);
  }
  // A matching end tag still closes its element, however deep the stack above it.
  Document closed = html::ParseDocument("<x-a>" + Repeat("<span>", 5000) + "</x-a>tail");
  EXPECT_EQ(closed.Body()->last_child->type, html::NodeType::kText);
  EXPECT_EQ(closed.Body()->last_child->data, "tail");
}

// The reader finds an item's contents by index; these items exercise what the passes over the
// contents define: the last labelled span holding a pill decides, markup counts descendants only.
TEST(HostilePages, IndexedReadingKeepsThePassesResults) {
  const TakingVisitor visitor = ReadPage(
      "<div class=search-item>"
      "<span>文件大小<b class='cpill yellow-pill'>A</b><span>文件大小</span></span>"
      "<span>文件大小<b class='cpill yellow-pill'>B</b><b class='cpill yellow-pill'>C</b></span>"
      "<span><i title='收录时间'></i><b class='cpill blue-pill'>D</b></span>"
      "<span title='活跃热度'><b class='cpill yellow-pill'>E</b></span>"
      "<div class=item-title>first</div><div class=item-title>second</div>"
      "<a class=download href='magnet:?1'></a><a class=download href='magnet:?2'></a></div>"
      "<div class=search-item><div class=item-title>dropped</div><b class=download></b></div>");
  ASSERT_EQ(visitor.rows.size(), 1u);
  EXPECT_EQ(visitor.rows[0].slots[kSlotFileSize], "C");
  EXPECT_EQ(visitor.rows[0].slots[kSlotDateAdded], "D");  // the label in a descendant's attribute
  EXPECT_EQ(visitor.rows[0].slots[kSlotHeat], "");        // the label in the span's own attribute
  EXPECT_EQ(visitor.rows[0].slots[kSlotTitle], "first");
  EXPECT_EQ(visitor.rows[0].slots[kSlotMagnet], "magnet:?2");
}

// Formatting elements are counted by kind: a fourth equal one (attributes in any order) drops the
// earliest, distinct ones and those behind a marker are all kept and re-opened.
TEST(HostilePages, NoahsArkKeepsThreeEqualFormattingElements) {
  std::string long_list;  // long enough to be counted by key instead of searched
  for (int i = 0; i < 50; ++i) long_list += "<i a=" + std::to_string(i) + ">";
  const struct {
    std::string open;
    std::size_t reopened;
  } cases[] = {
      {"<b a=1 c=2><b c=2 a=1><b a=1 c=2><b c=2 a=1>", 3},
      {"<b a=1><b a=2><b a=3><b a=4>", 4},
      {"<b><b><b><i><b>", 4},
      {long_list + "<b c=2 a=1><b a=1 c=2><b c=2 a=1><b a=1 c=2><b a=1 c=2>", 53},
      {"<b>" + long_list + "<b><b><b>", 53},
  };
  for (const auto& c : cases) {
    Document document = html::ParseDocument("<p>" + c.open + "</p><p id=second>t");
    const Node* second = nullptr;
    for (const Node* n : document.AllElements()) {
      if (html::GetAttribute(*n, "id") == "second") second = n;
    }
    ASSERT_NE(second, nullptr);
    std::size_t reopened = 0;
    for (const Node* n = second->first_child; n; n = n->first_child) reopened += n->IsElement();
    EXPECT_EQ(reopened, c.reopened) << c.open;
  }
}

// A pager inside an item whose spans were serialised first: the pager still gets its own markup.
TEST(HostilePages, PagerInsideAnItemGetsItsWholeMarkup) {
  const TakingVisitor visitor = ReadPage(
      "<div class=search-item><div class=bottom-pager><span>2</span> <a href=\"/search/n\">3</a></div>"
      "<span>收录时间<b class='cpill blue-pill'>D</b></span></div>");
  ASSERT_EQ(visitor.rows.size(), 1u);
  EXPECT_EQ(visitor.rows[0].slots[kSlotDateAdded], "D");
  ASSERT_EQ(visitor.pagers.size(), 1u);
  EXPECT_EQ(visitor.pagers[0], "<span>2</span> <a href=\"/search/n\">3</a>");
}

}  // namespace
}  // namespace core

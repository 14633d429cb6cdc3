// The document queries the reader uses: element order, class and tag names, inner HTML, rendered
// text and link addresses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/html/document.h"

namespace core::html {
namespace {

const Node* FindById(const Document& document, std::string_view id) {
  for (const Node* element : document.AllElements()) {
    if (GetAttribute(*element, "id") == id) return element;
  }
  return nullptr;
}

TEST(HtmlDom, AllElementsInDocumentOrderAndDescendantsAsASlice) {
  Document document = ParseDocument("<div id=a><p id=b><i id=c></i></p><span id=d></span></div><em id=e>");
  std::string order;
  for (const Node* element : document.AllElements()) order += TagName(*element) + " ";
  EXPECT_EQ(order, "HTML HEAD BODY DIV P I SPAN EM ");
  std::string inside;
  for (const Node* element : document.Descendants(*FindById(document, "a"))) inside += TagName(*element) + " ";
  EXPECT_EQ(inside, "P I SPAN ");
  EXPECT_TRUE(document.Descendants(*FindById(document, "e")).empty());
}

// Elements in document order by a walk over the tree's links, each with its own element
// descendants: what AllElements() and Descendants() must answer however the tree was built.
void WalkElements(const Node* node, std::vector<const Node*>& order) {
  for (const Node* child = node->first_child; child; child = child->next_sibling) {
    if (child->IsElement()) order.push_back(child);
    WalkElements(child, order);
  }
}

TEST(HtmlDom, ElementIndexMatchesTheTreeHoweverItWasBuilt) {
  std::string deep;
  for (int i = 0; i < 600; ++i) deep += "<div>";
  deep += "<p>x<i>y</i></p>";
  const std::string pages[] = {
      "<div><p>a<b>b</b></p><ul><li>1<li>2</ul></div><em>",              // appended in order
      "<head><title>t</title></head><script>s</script><link><body><p>",  // head-only tags after </head>
      "<table><div>a<span>b</span></div><tr><td>c</table><p>",           // foster parenting
      "<b><p>a<i>b</b>c</i>d</p>",                                       // adoption agency moves
      "<div><a>1<div>2<p>3<em>4</a>5</em>6<a>7<div>8</div></a><p>9",     // ... and parsing goes on
      "<a><b><i><div><p>1<span>2</a>3<u>4</b>5</i>6",                    // ... several times over
      "<table><tr><td><a><div>1</a>2</td></tr><a><div>3</a>4</table>",   // ... with foster parenting
      "<template><p>a<i>b</i></p></template><div>c</div>",               // template contents left out
      "<p>a<frameset><frame></frameset>",                                // the body leaves the tree
      "<form><div></form><p>a</p>",                                      // a form closed inside a div
      "<svg><g><foreignObject><p>a</p></foreignObject></g></svg><div>",  // foreign content
      deep,                                                              // past the depth limit
  };
  for (const std::string& page : pages) {
    Document document = ParseDocument(page);
    std::vector<const Node*> order;
    WalkElements(&document.Root(), order);
    ASSERT_EQ(std::vector<const Node*>(document.AllElements().begin(), document.AllElements().end()), order) << page;
    for (const Node* element : order) {
      std::vector<const Node*> inside;
      WalkElements(element, inside);
      auto descendants = document.Descendants(*element);
      EXPECT_EQ(std::vector<const Node*>(descendants.begin(), descendants.end()), inside)
          << page << " in " << TagName(*element);
    }
  }
}

TEST(HtmlDom, ClassNameIsTheWholeAttribute) {
  Document document = ParseDocument("<p id=a class='search-item extra'><p id=b class=search-item><p id=c>");
  EXPECT_EQ(ClassName(*FindById(document, "a")), "search-item extra");
  EXPECT_EQ(ClassName(*FindById(document, "b")), "search-item");
  EXPECT_EQ(ClassName(*FindById(document, "c")), "");
}

TEST(HtmlDom, TagNameIsUpperCaseForHtmlOnly) {
  Document document = ParseDocument("<span id=a></span><svg><foreignObject id=b></foreignObject></svg><x-y id=c>");
  EXPECT_EQ(TagName(*FindById(document, "a")), "SPAN");
  EXPECT_EQ(TagName(*FindById(document, "b")), "foreignObject");
  EXPECT_EQ(TagName(*FindById(document, "c")), "X-Y");
}

struct HtmlCase {
  const char* markup;
  const char* expected;
};

// Parses each case's markup inside a div and checks what `read` gives for the element of that
// id ("root": the div itself).
template <typename Read>
void ExpectEachReading(std::initializer_list<HtmlCase> cases, std::string_view id, Read read) {
  for (const HtmlCase& c : cases) {
    Document document = ParseDocument(std::string("<div id=root>") + c.markup + "</div>");
    const Node* element = FindById(document, id);
    ASSERT_NE(element, nullptr) << c.markup;
    EXPECT_EQ(read(*element), c.expected) << c.markup;
  }
}

TEST(HtmlDom, InnerHtmlFollowsTheSerialisationAlgorithm) {
  ExpectEachReading(
      {
          {"<b class=\"a&quot;b\">x</b>", "<b class=\"a&quot;b\">x</b>"},
          {"a&amp;b&lt;c&gt;d&nbsp;e", "a&amp;b&lt;c&gt;d&nbsp;e"},
          {"<a title='1 < 2 & \xC2\xA0'>t</a>", "<a title=\"1 &lt; 2 &amp; &nbsp;\">t</a>"},
          {"<br><img src=x><input>", "<br><img src=\"x\"><input>"},
          {"<p>unclosed", "<p>unclosed</p>"},
          {"<!--c--><span>\xE6\x96\x87</span>", "<!--c--><span>\xE6\x96\x87</span>"},
          {"<style>a>b&amp;</style>", "<style>a>b&amp;</style>"},
          {"<svg><path xlink:href=u /></svg>", "<svg><path xlink:href=\"u\"></path></svg>"},
          {"<template><b>t</b></template>", "<template><b>t</b></template>"},
          {"<SPAN>2</SPAN>", "<span>2</span>"},
      },
      "root", [](const Node& element) { return InnerHtml(element); });
}

TEST(HtmlDom, InnerText) {
  ExpectEachReading(
      {
          {"  Title <em>word</em>\n  more  ", "Title word more"},
          {"<h3><a href=x>Big <em>word</em> Collection</a></h3>", "Big word Collection"},
          {"<div>a</div> <div>b</div>", "a\nb"},
          {"<p>one</p><p>two</p>", "one\n\ntwo"},
          {"a<br>b<br> c", "a\nb\nc"},
          {"<span>a</span> <span>b</span>", "a b"},
          {"<pre> keep   this\n  </pre>after", " keep   this\n  \nafter"},
          {"x<script>var a;</script><style>p{}</style>y", "xy"},
          {"<ul><li>1</li><li>2</li></ul>", "1\n2"},
          {"<table><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr></table>", "a\tb\nc"},
          {"a<span hidden>secret</span>b", "ab"},
          {"<b>1.2 GB</b>", "1.2 GB"},
          {"&nbsp;x&nbsp;", "\xC2\xA0x\xC2\xA0"},  // no-break spaces do not collapse
      },
      "root", [](const Node& element) { return InnerText(element); });
}

// An inline element's blanks at its ends are kept where the rendered line keeps them: a trailing
// one before more text on the line, a leading one after text that does not end in white space.
TEST(HtmlDom, InnerTextOfAnInlineElementKeepsTheBlanksItsLineKeeps) {
  ExpectEachReading(
      {
          {"收录时间: <span id=t class='cpill blue-pill'> 2020-05-05 </span> <b>hot</b>", "2020-05-05 "},
          {"x<span id=t> a </span>y", " a "},
          {"<span id=t> a </span>", "a"},
          {"<b><span id=t>a </span></b> c", "a "},
          {"<span id=t>a </span><br>b", "a"},
          {"<span id=t>a </span><span hidden>h</span>  ", "a"},
          {"<span id=t>a </span><p>b</p>", "a"},
          {"<span id=t>a <div>b</div> </span>c", "a\nb"},
      },
      "t", [](const Node& element) { return InnerText(element); });
}

TEST(HtmlDom, BodyTextIsTheBodysInnerText) {
  Document document =
      ParseDocument("<html><head><title>t</title></head><body>\n  http://127.0.0.1/t/abc.torrent  \n</body></html>");
  EXPECT_EQ(BodyText(document), "http://127.0.0.1/t/abc.torrent");
  EXPECT_EQ(BodyText(ParseDocument("<frameset></frameset>")), "");
}

TEST(HtmlDom, LinkAddressResolvesAgainstTheDocument) {
  const char* base = "http://127.0.0.1:18431/bt/search/word-first-asc-2";
  struct Case {
    const char* href;
    const char* address;
  } cases[] = {
      {"magnet:?xt=urn:btih:ABC&dn=a b", "magnet:?xt=urn:btih:ABC&dn=a b"},
      {"thunder://QUFtYWduZXQ6Wlo=", "thunder://QUFtYWduZXQ6Wlo="},
      {"/bt/detail/1", "http://127.0.0.1:18431/bt/detail/1"},
      {"detail/2", "http://127.0.0.1:18431/bt/search/detail/2"},
      {"  ../x?q=1#f ", "http://127.0.0.1:18431/bt/x?q=1#f"},
      {"", "http://127.0.0.1:18431/bt/search/word-first-asc-2"},
  };
  for (const Case& c : cases) {
    Document document = ParseDocument(std::string("<a id=l href='") + c.href + "'>x</a>", base);
    EXPECT_EQ(LinkAddress(document, *FindById(document, "l")), c.address) << c.href;
  }
  Document document = ParseDocument("<a id=a>no href</a><span id=s href=x>", base);
  EXPECT_EQ(LinkAddress(document, *FindById(document, "a")), "");
  EXPECT_EQ(LinkAddress(document, *FindById(document, "s")), std::nullopt);  // no link property
}

}  // namespace
}  // namespace core::html

// Tokenizer behaviour seen through the tree: character references (named, legacy without ';',
// numeric with the windows-1252 replacements), attributes, raw text and comments.
#include <gtest/gtest.h>

#include <string>

#include "core/html/document.h"

namespace core::html {
namespace {

// Serialises what the parser placed under the body, so each check sees the tree a tokenizer
// decision produced; every page here yields a body, which is dereferenced without a check.
std::string BodyHtml(std::string_view page) {
  Document document = ParseDocument(page);
  return InnerHtml(*document.Body());
}

std::string FirstAttribute(std::string_view page, std::string_view name) {
  Document document = ParseDocument(page);
  for (const Node* element : document.AllElements()) {
    if (auto value = GetAttribute(*element, name)) return std::string(*value);
  }
  return "<none>";
}

struct TextCase {
  const char* markup;
  const char* text;  // the body's text content, UTF-8
};

TEST(HtmlTokenizer, CharacterReferencesInText) {
  const TextCase cases[] = {
      {"&amp;&lt;&gt;&quot;&apos;", "&<>\"'"},
      {"&notin; &notit; &not", "\xE2\x88\x89 \xC2\xACit; \xC2\xAC"},  // longest legacy prefix
      {"&copy2024",
       "\xC2\xA9"
       "2024"},
      {"&NotEqualTilde;", "\xE2\x89\x82\xCC\xB8"},  // two code points
      {"&#65;&#x42;&#X43;&#0068", "ABCD"},
      {"&#128;&#x9F;", "\xE2\x82\xAC\xC5\xB8"},  // windows-1252 replacements
      {"&#0;&#xD800;&#x110000;&#99999999999;", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"&#; &#x; &; &unknown; AT&T", "&#; &#x; &; &unknown; AT&T"},
      {"&amp", "&"},
      {"&", "&"},
  };
  for (const TextCase& c : cases) {
    Document document = ParseDocument(std::string("<p>") + c.markup);
    // Each markup starts with "<p>", so the p is the body's first child.
    const Node* p = document.Body()->first_child;
    ASSERT_NE(p, nullptr) << c.markup;
    std::string text;
    // Joining every child's data keeps the check independent of how the parser splits the text
    // into nodes.
    for (const Node* n = p->first_child; n; n = n->next_sibling) text.append(n->data);
    EXPECT_EQ(text, c.text) << c.markup;
  }
}

// In attributes a legacy name without ';' stays literal before '=' or an alphanumeric, while in
// text "&copy2024" still decodes to the sign followed by "2024".
TEST(HtmlTokenizer, CharacterReferencesInAttributes) {
  const TextCase cases[] = {
      {"<a href='?a=1&copy=2'>", "?a=1&copy=2"},  // legacy name before '=' stays literal
      {"<a href='?a=1&copyx'>", "?a=1&copyx"},    // ... and before an alphanumeric
      {"<a href='?a=1&copy;x'>", "?a=1\xC2\xA9x"}, {"<a href='&copy'>", "\xC2\xA9"},
      {"<a href=\"a&amp;b&lt;c\">", "a&b<c"},      {"<a href=x&#65;y>", "xAy"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(FirstAttribute(c.markup, "href"), c.text) << c.markup;
}

TEST(HtmlTokenizer, AttributeSyntax) {
  EXPECT_EQ(FirstAttribute("<p CLASS=Big>", "class"), "Big");
  EXPECT_EQ(FirstAttribute("<p class=a class=b>", "class"), "a");  // the first one wins
  EXPECT_EQ(FirstAttribute("<p class = 'a b' >", "class"), "a b");
  EXPECT_EQ(FirstAttribute("<p class=\"x\"id=y>", "id"), "y");
  EXPECT_EQ(FirstAttribute("<p class>", "class"), "");
  // The slash follows the unquoted value with no blank between, so it becomes part of the value
  // instead of a self-closing mark.
  EXPECT_EQ(FirstAttribute("<p class=a/>", "class"), "a/");
  // End of input inside the tag drops the whole tag, so no element has the attribute.
  EXPECT_EQ(FirstAttribute("<p class=\"unterminated>text", "class"), "<none>");  // tag cut by EOF
}

TEST(HtmlTokenizer, ManyAttributesKeepTheFirstOfEachName) {
  std::string tag = "<p id=root";
  // Names a0 to a999 each appear three times, with values 0..2999; keeping the first of each name
  // gives a999 the value "999", not "1999" or "2999", and 1000 names plus id makes 1001
  // attributes.
  for (int i = 0; i < 3000; ++i) tag += " a" + std::to_string(i % 1000) + "=" + std::to_string(i);
  Document document = ParseDocument(tag + ">");
  const Node* p = document.Body()->first_child;
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->attribute_count, 1001u);
  EXPECT_EQ(GetAttribute(*p, "a999"), "999");
  EXPECT_EQ(GetAttribute(*p, "id"), "root");
}

TEST(HtmlTokenizer, RawTextElementsKeepMarkupAsText) {
  // textarea decodes references and escapes its markup on output, while xmp keeps both as written.
  EXPECT_EQ(BodyHtml("<textarea><b>&amp;</b></textarea>"), "<textarea>&lt;b&gt;&amp;&lt;/b&gt;</textarea>");
  EXPECT_EQ(BodyHtml("<xmp><b>&amp;</b></xmp>"), "<xmp><b>&amp;</b></xmp>");
  EXPECT_EQ(BodyHtml("<body><script>a</SCRIPT >b"), "<script>a</script>b");
  EXPECT_EQ(BodyHtml("<body><script>x</scriptx></script>"), "<script>x</scriptx></script>");
  EXPECT_EQ(BodyHtml("<body><script><!--<script>x</script>y--></script>z"),
            "<script><!--<script>x</script>y--></script>z");
  EXPECT_EQ(BodyHtml("<iframe><p></iframe>"), "<iframe><p></iframe>");
  EXPECT_EQ(BodyHtml("<body><noscript><b>x</b></noscript>"), "<noscript><b>x</b></noscript>");
  // plaintext never closes: the later "</plaintext>" and "&amp;" stay raw text inside it, and
  // serialisation then adds the real end tag.
  EXPECT_EQ(BodyHtml("<plaintext></plaintext>&amp;"), "<plaintext></plaintext>&amp;</plaintext>");
}

TEST(HtmlTokenizer, CommentsAndBogusComments) {
  const TextCase cases[] = {
      {"<!--a-->", "<!--a-->"},
      {"<!---->", "<!---->"},
      {"<!-->", "<!---->"},
      {"<!--->", "<!---->"},
      {"<!--a--!>", "<!--a-->"},
      {"<!--a--b-->", "<!--a--b-->"},
      {"<!--<!--a-->", "<!--<!--a-->"},
      {"<!--unterminated", "<!--unterminated-->"},
      {"<?pi x?>", "<!--?pi x?-->"},
      {"</3>", "<!--3-->"},
      {"<![CDATA[x]]>", "<!--[CDATA[x]]-->"},
      {"<!x>", "<!--x-->"},
  };
  // Each case sits inside a p, so a bogus comment shows up as a comment child between the p's
  // tags.
  for (const TextCase& c : cases)
    EXPECT_EQ(BodyHtml(std::string("<p>") + c.markup), std::string("<p>") + c.text + "</p>") << c.markup;
}

TEST(HtmlTokenizer, LessThanSignsThatAreNotTags) {
  // "</>" is dropped entirely, which leaves two blanks before "c".
  EXPECT_EQ(BodyHtml("a < b <3 </> c"), "a &lt; b &lt;3  c");
  EXPECT_EQ(BodyHtml("x<"), "x&lt;");
  EXPECT_EQ(BodyHtml("x</"), "x&lt;/");
}

TEST(HtmlTokenizer, DoctypeSetsQuirksMode) {
  EXPECT_FALSE(ParseDocument("<!DOCTYPE html><p>").QuirksMode());
  EXPECT_TRUE(ParseDocument("<p>").QuirksMode());
  // A 4.01 Transitional public id without a system id means quirks; the same id with its system id
  // does not.
  EXPECT_TRUE(ParseDocument("<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">").QuirksMode());
  EXPECT_FALSE(ParseDocument("<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
                             "\"http://www.w3.org/TR/html4/loose.dtd\">")
                   .QuirksMode());
  // The first 45 characters span the doctype line, where the missing public id prints as "", and
  // the prefix of the next line.
  EXPECT_EQ(DumpTree(ParseDocument("<!DOCTYPE html SYSTEM 'about:legacy-compat'>")).substr(0, 45),
            "| <!DOCTYPE html \"\" \"about:legacy-compat\">\n| ");
}

}  // namespace
}  // namespace core::html

#pragma once
// The document model the parser builds and the result page reader walks: a browser-like tree of
// nodes with the few queries a page reader needs (all elements in document order, class name,
// tag name, inner HTML, rendered text, link address).
//
// Nodes live in arenas owned by the Document; a Node pointer stays valid as long as its Document
// lives (also across moves of the Document). Strings are UTF-8. Nothing here recurses on depth.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/html/tags.h"

namespace core::html {

enum class NodeType : std::uint8_t { kDocument, kDoctype, kElement, kText, kComment, kFragment };
enum class Namespace : std::uint8_t { kHtml, kSvg, kMathMl };

struct Attribute {
  std::string_view prefix;  // "xlink", "xml", "xmlns" on adjusted foreign attributes, else empty
  std::string_view name;    // local name (lower case for HTML elements)
  std::string_view value;
};

struct Node {
  // Fields are ordered so that the node packs into 112 bytes: a large page has hundreds of
  // thousands of nodes, and their size is most of the memory a parse touches (past what the
  // arena's block pool keeps, every 4 KB of it is a page fault).
  NodeType type = NodeType::kElement;
  Namespace ns = Namespace::kHtml;
  Tag tag = Tag::kUnknown;
  bool has_public_id = false;
  bool has_system_id = false;
  bool on_open_stack = false;      // parser bookkeeping: on the stack of open elements
  bool on_rightmost_path = false;  // parser bookkeeping: an ancestor of the last element, or it
  // Text: bytes reserved after data for appends. Doctype: the length of the system identifier.
  std::uint32_t data_capacity = 0;
  std::uint32_t attribute_count = 0;
  // Position among Document::AllElements(): the element itself and its subtree's end (exclusive).
  std::uint32_t element_index = 0;
  std::uint32_t element_end = 0;
  Node* parent = nullptr;
  Node* first_child = nullptr;
  Node* last_child = nullptr;
  Node* prev_sibling = nullptr;
  Node* next_sibling = nullptr;
  std::string_view name;  // element local name as written in the tree; doctype name
  std::string_view data;  // text or comment data; doctype public identifier
  const Attribute* attributes = nullptr;
  Node* template_content = nullptr;  // a <template>'s content fragment

  std::span<const Attribute> Attributes() const { return {attributes, attribute_count}; }
  // A doctype's system identifier. It is rare enough not to have a field of every node: its
  // bytes follow the public identifier's (data) and data_capacity holds their count.
  std::string_view SystemId() const {
    if (type != NodeType::kDoctype || data_capacity == 0) return {};
    return {data.data() + data.size(), data_capacity};
  }
  bool IsElement() const { return type == NodeType::kElement; }
  bool Is(Tag t) const { return type == NodeType::kElement && ns == Namespace::kHtml && tag == t; }
};

class Arena;

class Document {
 public:
  Document();
  ~Document();
  Document(Document&&) noexcept;
  Document& operator=(Document&&) noexcept;

  const Node& Root() const { return *root_; }
  // The document's address, against which link addresses are resolved.
  std::string_view Url() const { return url_; }
  // document.all: every element in document order (template contents excluded, as in browsers).
  const std::vector<const Node*>& AllElements() const { return all_elements_; }
  // element.all: every element inside `element`, in document order.
  std::span<const Node* const> Descendants(const Node& element) const;
  // document.documentElement and document.body (the <body> or <frameset> child of <html>).
  const Node* DocumentElement() const;
  const Node* Body() const;
  bool QuirksMode() const { return quirks_; }
  // Bytes of the text the document was parsed from: what bounds the work a reader may spend on it.
  std::size_t SourceSize() const { return source_size_; }

 private:
  friend class TreeBuilder;
  friend Document ParseDocument(std::string_view, std::string_view, struct ParseOptions);
  void IndexElements();
  // Pre-order walk over the tree by its links (no recursion) from `n` to the end of the document,
  // numbering its elements after those already in the index. Returns false, with the index cut
  // short, once `steps` (nodes walked) passes `max_steps`.
  bool IndexFrom(Node* n, std::size_t& steps, std::size_t max_steps);

  std::unique_ptr<Arena> arena_;
  Node* root_ = nullptr;
  std::string url_;
  std::vector<const Node*> all_elements_;
  bool quirks_ = false;
  std::size_t source_size_ = 0;
};

struct ParseOptions {
  // Browsers parse with scripting on, so <noscript> content is raw text.
  bool scripting = true;
};

// Parses a whole UTF-8 document as a browser does. Invalid UTF-8 becomes U+FFFD.
Document ParseDocument(std::string_view utf8, std::string_view url = {}, ParseOptions options = {});

// Attribute value or nullopt when the element has no such attribute (HTML names are lower case).
std::optional<std::string_view> GetAttribute(const Node& element, std::string_view name);
// element.className: the whole class attribute, empty when there is none.
std::string_view ClassName(const Node& element);
// element.tagName: upper case for HTML elements, the qualified name as is for SVG and MathML.
std::string TagName(const Node& element);
// element.innerHTML, by the HTML fragment serialisation algorithm.
std::string InnerHtml(const Node& element);
// Appends element.innerHTML to `out`, and hands `on_element` every element inside with the range
// of `out` that holds that element's own innerHTML, so that one serialisation answers for every
// element of a subtree. Returns false, with `out` cut short, once `out` has grown past `max_size`.
bool AppendInnerHtml(const Node& element, std::string& out, std::size_t max_size,
                     const std::function<void(const Node&, std::size_t, std::size_t)>& on_element);
// element.innerText: rendered text with collapsed white space and line breaks at block
// boundaries, using each tag's default display (there is no style sheet).
std::string InnerText(const Node& element);
// innerText read within limits: the text ends after `max_bytes` (cut at a character boundary) or
// once `max_work` units of work are done (a node visited or a byte of text read is one unit),
// whichever comes first; what is returned is always the start of the whole innerText. `work`
// receives the work done.
struct TextLimit {
  std::size_t max_bytes;
  std::size_t max_work;
};
std::string InnerText(const Node& element, TextLimit limit, std::size_t& work);
// document.body.innerText; empty when the document has no body.
std::string BodyText(const Document& document);
// a.href: the href attribute resolved against the document's address. nullopt for elements that
// have no link property (only a, area, link and base have one); empty when href is absent.
std::optional<std::string> LinkAddress(const Document& document, const Node& element);
// The tree in the html5lib tree-construction test format ("| <html>" lines, two spaces a level).
std::string DumpTree(const Document& document);

}  // namespace core::html

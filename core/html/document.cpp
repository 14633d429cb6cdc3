// The document: parse entry point, element index and the simple element queries.
#include "core/html/document.h"

#include "core/html/arena.h"
#include "core/html/text_util.h"
#include "core/html/tokenizer.h"
#include "core/html/tree_builder.h"
#include "core/url.h"

namespace core::html {

// The root is the only kDocument node made here; it never enters all_elements_, since indexing
// starts at its first child and stops on reaching it.
Document::Document() : arena_(std::make_unique<Arena>()) {
  root_ = arena_->NewNode();
  root_->type = NodeType::kDocument;
}

Document::~Document() = default;
Document::Document(Document&&) noexcept = default;
Document& Document::operator=(Document&&) noexcept = default;

// Yields indices element_index + 1 up to element_end, exclusive: index 3 with end 7 gives the
// elements at 4, 5 and 6. A non-element, a node never indexed (zero defaults) or one whose slot
// holds another pointer gives an empty span.
std::span<const Node* const> Document::Descendants(const Node& element) const {
  if (element.type != NodeType::kElement || element.element_end <= element.element_index ||
      element.element_end > all_elements_.size() || all_elements_[element.element_index] != &element) {
    return {};
  }
  return std::span<const Node* const>(all_elements_)
      .subspan(element.element_index + 1, element.element_end - element.element_index - 1);
}

const Node* Document::DocumentElement() const {
  for (const Node* n = root_->first_child; n; n = n->next_sibling) {
    if (n->IsElement()) return n;
  }
  return nullptr;
}

const Node* Document::Body() const {
  const Node* html = DocumentElement();
  // Only direct children of an HTML html document element are searched; the first body or frameset
  // child wins.
  if (!html || !html->Is(Tag::kHtml)) return nullptr;
  for (const Node* n = html->first_child; n; n = n->next_sibling) {
    if (n->Is(Tag::kBody) || n->Is(Tag::kFrameset)) return n;
  }
  return nullptr;
}

void Document::IndexElements() {
  all_elements_.clear();
  std::size_t steps = 0;
  IndexFrom(root_->first_child, steps, SIZE_MAX);
}

bool Document::IndexFrom(Node* n, std::size_t& steps, std::size_t max_steps) {
  while (n && n != root_) {
    if (++steps > max_steps) return false;
    if (n->IsElement()) {
      // The index is set on entry and the end on leaving, so a subtree fills [index, end): html
      // holding head and a body with a p gives html 0, head 1 with end 2, body 2, p 3, and p, body
      // and html all end at 4.
      n->element_index = std::uint32_t(all_elements_.size());
      all_elements_.push_back(n);
    }
    // Only first_child is followed, never template_content, so template contents stay unnumbered.
    if (n->first_child) {
      n = n->first_child;
      continue;
    }
    while (n != root_) {  // leave n and every ancestor that has no next sibling
      if (n->IsElement()) n->element_end = std::uint32_t(all_elements_.size());
      if (n->next_sibling) {
        n = n->next_sibling;
        break;
      }
      n = n->parent;
    }
  }
  return true;
}

Document ParseDocument(std::string_view utf8, std::string_view url, ParseOptions options) {
  Document document;
  document.url_ = std::string(url);
  // The raw input size, taken before preprocessing; storage must outlive the tokenizer, since
  // input may point into it.
  document.source_size_ = utf8.size();
  std::string storage;
  std::string_view input = PreprocessInput(utf8, storage);
  Tokenizer tokenizer(input);
  TreeBuilder builder(document, tokenizer, options);
  builder.Run();  // also numbers the elements
  return document;
}

std::optional<std::string_view> GetAttribute(const Node& element, std::string_view name) {
  for (const Attribute& a : element.Attributes()) {
    // Only unprefixed attributes match, compared byte for byte; the first match wins.
    if (a.prefix.empty() && a.name == name) return a.value;
  }
  return std::nullopt;
}

std::string_view ClassName(const Node& element) { return GetAttribute(element, "class").value_or(std::string_view()); }

std::string TagName(const Node& element) {
  std::string name(element.name);
  if (element.ns == Namespace::kHtml) {
    for (char& c : name) c = ToAsciiUpper(c);
  }
  return name;
}

std::optional<std::string> LinkAddress(const Document& document, const Node& element) {
  if (!(element.Is(Tag::kA) || element.Is(Tag::kArea) || element.Is(Tag::kLink) || element.Is(Tag::kBase))) {
    return std::nullopt;
  }
  auto href = GetAttribute(element, "href");
  if (!href) return std::string();
  // When resolution fails the raw href is returned as written.
  if (auto resolved = ResolveUrl(document.Url(), *href)) return *resolved;
  return std::string(*href);
}

std::string BodyText(const Document& document) {
  const Node* body = document.Body();
  return body ? InnerText(*body) : std::string();
}

}  // namespace core::html

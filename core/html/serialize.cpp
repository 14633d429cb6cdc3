// innerHTML (the HTML fragment serialisation algorithm) and the html5lib test-format dump. Both
// walk the tree by its links, never by recursion, so depth costs no stack.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/html/document.h"
#include "core/html/text_util.h"

namespace core::html {
namespace {

// Only HTML elements count: these are written as a start tag alone, with children and end tag
// skipped, so a foreign element carrying one of these tags still gets an end tag.
bool SerializesAsVoid(const Node* n) {
  if (n->ns != Namespace::kHtml) return false;
  switch (n->tag) {
    case Tag::kArea:
    case Tag::kBase:
    case Tag::kBasefont:
    case Tag::kBgsound:
    case Tag::kBr:
    case Tag::kCol:
    case Tag::kEmbed:
    case Tag::kFrame:
    case Tag::kHr:
    case Tag::kImg:
    case Tag::kInput:
    case Tag::kKeygen:
    case Tag::kLink:
    case Tag::kMeta:
    case Tag::kParam:
    case Tag::kSource:
    case Tag::kTrack:
    case Tag::kWbr: return true;
    default: return false;
  }
}

// Text whose parent is one of these is written unescaped; a null or foreign parent means escaping.
bool HoldsRawText(const Node* n) {
  if (!n || n->ns != Namespace::kHtml) return false;
  switch (n->tag) {
    case Tag::kStyle:
    case Tag::kScript:
    case Tag::kXmp:
    case Tag::kIframe:
    case Tag::kNoembed:
    case Tag::kNoframes:
    case Tag::kPlaintext:
    case Tag::kNoscript: return true;
    default: return false;
  }
}

// Copies each run between special bytes in one append: "a<b" becomes "a", "&lt;", "b". The
// characters & < > are always replaced, the double quote only in attribute values, and the byte
// pair C2 A0 becomes &nbsp;.
void AppendEscaped(std::string& out, std::string_view text, bool attribute) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::string_view replacement;
    switch (text[i]) {
      case '&': replacement = "&amp;"; break;
      case '<': replacement = "&lt;"; break;
      case '>': replacement = "&gt;"; break;
      case '"':
        if (attribute) replacement = "&quot;";
        break;
      case '\xC2':
        if (i + 1 < text.size() && text[i + 1] == '\xA0') replacement = "&nbsp;";
        break;
      default: break;
    }
    if (replacement.empty()) continue;
    out.append(text.data() + start, i - start);
    out.append(replacement);
    // Skips the A0 byte so it is not copied again after the entity.
    if (replacement == "&nbsp;") ++i;
    start = i + 1;
  }
  out.append(text.data() + start, text.size() - start);
}

void AppendAttributeName(std::string& out, const Attribute& a) {
  // A prefixed attribute is written prefix:name, except an xmlns-prefixed attribute named xmlns,
  // which is written bare.
  if (!a.prefix.empty() && !(a.prefix == "xmlns" && a.name == "xmlns")) {
    out.append(a.prefix);
    out.push_back(':');
  }
  out.append(a.name);
}

// Every value is double-quoted and escaped in attribute mode; the element name is written as
// stored.
void AppendStartTag(std::string& out, const Node* n) {
  out.push_back('<');
  out.append(n->name);
  for (const Attribute& a : n->Attributes()) {
    out.push_back(' ');
    AppendAttributeName(out, a);
    out.append("=\"");
    AppendEscaped(out, a.value, true);
    out.push_back('"');
  }
  out.push_back('>');
}

// The first node inside `n` in serialisation order: a template's content stands for its children.
const Node* FirstInside(const Node* n) {
  if (n->type == NodeType::kElement && n->template_content) return n->template_content->first_child;
  return n->first_child;
}

}  // namespace

// on_element gets each element's range of out between its start and end tags, which is exactly its
// innerHTML. From an empty out, <p>hi</p> records 3 after "<p>", reaches 5 after "hi", reports p
// with 3 and 5, then writes "</p>". A void element reports an empty range.
bool AppendInnerHtml(const Node& element, std::string& out, std::size_t max_size,
                     const std::function<void(const Node&, std::size_t, std::size_t)>& on_element) {
  // For a template element the content fragment is the container; the template's own children are
  // not written.
  const Node* container = element.template_content ? element.template_content : &element;
  const Node* n = container->first_child;
  std::vector<std::size_t> begins;  // where the inner HTML of each open element starts
  while (n) {
    // Checked before each node, so out may overrun max_size by one node's output before false
    // comes back; the final check catches an overrun by the last node.
    if (out.size() > max_size) return false;
    switch (n->type) {
      case NodeType::kElement: AppendStartTag(out, n); break;
      case NodeType::kText:
        if (HoldsRawText(n->parent)) {
          out.append(n->data);
        } else {
          AppendEscaped(out, n->data, false);
        }
        break;
      case NodeType::kComment: out.append("<!--").append(n->data).append("-->"); break;
      case NodeType::kDoctype: out.append("<!DOCTYPE ").append(n->name).append(">"); break;
      default: break;
    }
    if (n->type == NodeType::kElement) begins.push_back(out.size());
    if (n->type == NodeType::kElement && !SerializesAsVoid(n)) {
      if (const Node* inside = FirstInside(n)) {
        n = inside;
        continue;
      }
    }
    // Close n and the ancestors it was the last child of.
    while (n) {
      if (n->type == NodeType::kElement) {
        // Reported before the end tag is appended, so the range excludes it.
        if (on_element) on_element(*n, begins.back(), out.size());
        begins.pop_back();
        if (!SerializesAsVoid(n)) out.append("</").append(n->name).append(">");
      }
      if (n->next_sibling) {
        n = n->next_sibling;
        break;
      }
      n = n->parent;
      // A content fragment is no element, so the climb steps over it to its parent, which the next
      // pass closes with its end tag.
      if (n && n->type == NodeType::kFragment && n != container) n = n->parent;  // template content
      // The walk ends on reaching the container, so its own end tag is never written.
      if (n == container) n = nullptr;
    }
  }
  return out.size() <= max_size;
}

std::string InnerHtml(const Node& element) {
  std::string out;
  AppendInnerHtml(element, out, std::string::npos, {});
  return out;
}

namespace {

void AppendIndent(std::string& out, int depth) {
  out.append("| ");
  out.append(std::size_t(depth) * 2, ' ');
}

// Writes one node's line; an element adds one line per attribute a level deeper, prefixed names as
// prefix, space, local name, sorted by name then value. The document node writes nothing.
void DumpNode(std::string& out, const Node* n, int depth) {
  AppendIndent(out, depth);
  switch (n->type) {
    case NodeType::kDoctype:
      out.append("<!DOCTYPE ").append(n->name);
      if (n->has_public_id || n->has_system_id) {
        out.append(" \"").append(n->data).append("\" \"").append(n->SystemId()).append("\"");
      }
      out.append(">\n");
      return;
    case NodeType::kComment: out.append("<!-- ").append(n->data).append(" -->\n"); return;
    case NodeType::kText: out.append("\"").append(n->data).append("\"\n"); return;
    case NodeType::kFragment: out.append("content\n"); return;
    case NodeType::kDocument: return;
    case NodeType::kElement: break;
  }
  out.push_back('<');
  if (n->ns == Namespace::kSvg) out.append("svg ");
  if (n->ns == Namespace::kMathMl) out.append("math ");
  out.append(n->name).append(">\n");
  std::vector<std::pair<std::string, std::string_view>> attributes;
  for (const Attribute& a : n->Attributes()) {
    std::string name = a.prefix.empty() ? std::string(a.name) : std::string(a.prefix) + " " + std::string(a.name);
    attributes.emplace_back(std::move(name), a.value);
  }
  std::sort(attributes.begin(), attributes.end());
  for (const auto& [name, value] : attributes) {
    AppendIndent(out, depth + 1);
    out.append(name).append("=\"").append(value).append("\"\n");
  }
}

}  // namespace

std::string DumpTree(const Document& document) {
  std::string out;
  const Node* root = &document.Root();
  const Node* n = root->first_child;
  int depth = 0;
  while (n) {
    DumpNode(out, n, depth);
    // A template descends into its content fragment, dumped as a "content" line, in place of its
    // own children, which are never dumped.
    const Node* inside = n->type == NodeType::kElement && n->template_content ? n->template_content : n->first_child;
    if (inside) {
      n = inside;
      ++depth;
      continue;
    }
    while (n) {
      if (n->next_sibling) {
        n = n->next_sibling;
        break;
      }
      n = n->parent;
      --depth;
      // Each step up leaves one level; stepping onto the root ends the walk.
      if (n == root) n = nullptr;
    }
  }
  return out;
}

}  // namespace core::html

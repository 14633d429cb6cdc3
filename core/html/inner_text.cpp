// innerText without a style engine: each tag's default display decides whether it is hidden, a
// block (line breaks around it), a paragraph (a blank line around it), a table cell or row, or
// inline; white space collapses as under "white-space: normal" except in preformatted elements.
#include <algorithm>
#include <string>
#include <vector>

#include "core/html/document.h"
#include "core/html/text_util.h"

namespace core::html {
namespace {

enum class Display { kNone, kInline, kBlock, kParagraph, kCell, kRow, kPreformatted };

Display DefaultDisplay(const Node* n) {
  if (n->ns != Namespace::kHtml) return Display::kInline;
  if (GetAttribute(*n, "hidden")) return Display::kNone;
  switch (n->tag) {
    case Tag::kHead:
    case Tag::kTitle:
    case Tag::kScript:
    case Tag::kStyle:
    case Tag::kTemplate:
    case Tag::kMeta:
    case Tag::kLink:
    case Tag::kBase:
    case Tag::kBasefont:
    case Tag::kNoscript:
    case Tag::kArea:
    case Tag::kDatalist:
    case Tag::kParam:
    case Tag::kSource:
    case Tag::kTrack:
    case Tag::kRp:
    case Tag::kNoembed:
    case Tag::kNoframes: return Display::kNone;
    case Tag::kInput: {
      auto type = GetAttribute(*n, "type");
      return type && EqualsIgnoringAsciiCase(*type, "hidden") ? Display::kNone : Display::kInline;
    }
    case Tag::kP: return Display::kParagraph;
    case Tag::kPre:
    case Tag::kListing:
    case Tag::kPlaintext:
    case Tag::kXmp:
    case Tag::kTextarea: return Display::kPreformatted;
    case Tag::kTd:
    case Tag::kTh: return Display::kCell;
    case Tag::kTr: return Display::kRow;
    case Tag::kHtml:
    case Tag::kBody:
    case Tag::kAddress:
    case Tag::kArticle:
    case Tag::kAside:
    case Tag::kBlockquote:
    case Tag::kCenter:
    case Tag::kDd:
    case Tag::kDetails:
    case Tag::kDialog:
    case Tag::kDir:
    case Tag::kDiv:
    case Tag::kDl:
    case Tag::kDt:
    case Tag::kFieldset:
    case Tag::kFigcaption:
    case Tag::kFigure:
    case Tag::kFooter:
    case Tag::kForm:
    case Tag::kFrameset:
    case Tag::kH1:
    case Tag::kH2:
    case Tag::kH3:
    case Tag::kH4:
    case Tag::kH5:
    case Tag::kH6:
    case Tag::kHeader:
    case Tag::kHgroup:
    case Tag::kHr:
    case Tag::kLegend:
    case Tag::kLi:
    case Tag::kMain:
    case Tag::kMenu:
    case Tag::kNav:
    case Tag::kOl:
    case Tag::kSearch:
    case Tag::kSection:
    case Tag::kSummary:
    case Tag::kUl:
    case Tag::kTable:
    case Tag::kCaption:
    case Tag::kOptgroup:
    case Tag::kOption: return Display::kBlock;
    default: return Display::kInline;
  }
}

bool HasLaterSibling(const Node* n, Display kind) {
  for (const Node* s = n->next_sibling; s; s = s->next_sibling) {
    if (s->IsElement() && DefaultDisplay(s) == kind) return true;
  }
  return false;
}

// Collects the rendered text: runs of text and "required line break" counts between them,
// which merge to their maximum and vanish at both ends.
class TextCollector {
 public:
  explicit TextCollector(std::size_t max_bytes) : max_bytes_(max_bytes) {}
  bool Full() const { return out_.size() >= max_bytes_; }
  // Reads `text` until the output is full; returns the bytes read.
  std::size_t Text(std::string_view text, bool preformatted) {
    if (preformatted) {
      if (out_.size() + text.size() > max_bytes_) text = text.substr(0, max_bytes_ - out_.size() + 1);
      if (text.empty()) return 0;
      FlushSpace();
      Append(text);
      at_line_start_ = text.back() == '\n';
      return text.size();
    }
    std::size_t read = 0;
    for (char c : text) {
      if (Full()) break;
      ++read;
      if (IsHtmlSpace(c)) {
        if (!at_line_start_) pending_space_ = true;
        continue;
      }
      FlushSpace();
      Append(std::string_view(&c, 1));
      at_line_start_ = false;
    }
    return read;
  }
  // The text continues a line that already holds content, so a leading blank is kept.
  void ContinueLine() { at_line_start_ = false; }
  // Keeps a pending trailing blank: more content follows on the line.
  void KeepPendingSpace() { FlushSpace(); }
  void LineStart() {
    pending_space_ = false;
    at_line_start_ = true;
  }
  void RequiredLineBreaks(int count) {
    LineStart();
    if (required_ < count) required_ = count;
  }
  void Literal(std::string_view text) {
    pending_space_ = false;
    Append(text);
    at_line_start_ = text == "\n";
  }
  std::string Take() { return std::move(out_); }

 private:
  void FlushSpace() {
    if (pending_space_ && !at_line_start_) Append(" ");
    pending_space_ = false;
  }
  void Append(std::string_view text) {
    if (required_ > 0) {
      if (!out_.empty()) out_.append(std::size_t(required_), '\n');
      required_ = 0;
    }
    out_.append(text);
  }

  std::string out_;
  std::size_t max_bytes_;
  int required_ = 0;
  bool pending_space_ = false;
  bool at_line_start_ = true;
};

// Each node visited and each byte of text read counts one unit of `work`.
std::string TextContent(const Node& element, TextLimit limit, std::size_t& work) {
  std::string out;
  const Node* n = element.first_child;
  while (n && out.size() < limit.max_bytes && work < limit.max_work) {
    ++work;
    if (n->type == NodeType::kText) {
      std::string_view data = n->data.substr(0, limit.max_bytes - out.size());
      out.append(data);
      work += data.size();
    }
    if (n->first_child) {
      n = n->first_child;
      continue;
    }
    while (n && n != &element) {
      if (n->next_sibling) {
        n = n->next_sibling;
        break;
      }
      n = n->parent;
    }
    if (n == &element) break;
  }
  return out;
}

bool HasNonSpace(std::string_view text) {
  for (char c : text) {
    if (!IsHtmlSpace(c)) return true;
  }
  return false;
}

bool EndsLine(const Node* n) {
  return n->type != NodeType::kElement || DefaultDisplay(n) != Display::kInline || n->Is(Tag::kBr);
}

// What lies next to an inline element on its line, as far as white space around it is concerned:
// rendered text, rendered text ending in white space (which swallows a following blank), or
// nothing before the line ends. Looks at no more than kNeighbourSteps nodes.
enum class Neighbour { kNone, kText, kTextEndingInSpace };
constexpr std::size_t kNeighbourSteps = 64;

Neighbour TextAfter(const Node& element, std::size_t& work) {
  const Node* n = &element;
  bool skip_inside = true;  // the element's own contents are not its neighbour
  for (std::size_t step = 0; step < kNeighbourSteps; ++step, ++work) {
    if (!skip_inside && n->first_child) {
      n = n->first_child;
    } else {
      while (!n->next_sibling) {
        n = n->parent;
        if (!n || EndsLine(n)) return Neighbour::kNone;
      }
      n = n->next_sibling;
    }
    skip_inside = false;
    if (n->type == NodeType::kText) {
      if (HasNonSpace(n->data)) return Neighbour::kText;
    } else if (n->type == NodeType::kElement) {
      if (DefaultDisplay(n) == Display::kNone) {
        skip_inside = true;
      } else if (EndsLine(n)) {
        return Neighbour::kNone;
      }
    }
  }
  return Neighbour::kNone;
}

Neighbour TextBefore(const Node& element, std::size_t& work) {
  const Node* n = &element;
  bool at_end_of = false;  // n was entered from its end: look at its last child next
  for (std::size_t step = 0; step < kNeighbourSteps; ++step, ++work) {
    if (at_end_of && n->last_child) {
      n = n->last_child;
    } else if (n->prev_sibling) {
      n = n->prev_sibling;
    } else {
      n = n->parent;
      if (!n || EndsLine(n)) return Neighbour::kNone;
      at_end_of = false;
      continue;
    }
    at_end_of = false;
    if (n->type == NodeType::kText) {
      if (HasNonSpace(n->data)) {
        return IsHtmlSpace(n->data.back()) ? Neighbour::kTextEndingInSpace : Neighbour::kText;
      }
    } else if (n->type == NodeType::kElement) {
      if (DefaultDisplay(n) == Display::kNone) continue;
      if (EndsLine(n)) return Neighbour::kNone;
      at_end_of = true;
    }
  }
  return Neighbour::kNone;
}

std::string CollectInnerText(const Node& element, TextLimit limit, std::size_t& work) {
  if (element.type != NodeType::kElement || DefaultDisplay(&element) == Display::kNone) {
    return TextContent(element, limit, work);
  }
  TextCollector text(limit.max_bytes);
  int preformatted = DefaultDisplay(&element) == Display::kPreformatted ? 1 : 0;
  // An inline element's blanks at its ends collapse with what is around it on the line: a leading
  // one stays after text that does not end in white space, a trailing one before more text.
  const bool inline_element = !EndsLine(&element);
  if (inline_element && TextBefore(element, work) == Neighbour::kText) text.ContinueLine();
  auto enter = [&](const Node* n) -> bool {
    Display display = DefaultDisplay(n);
    switch (display) {
      case Display::kNone: return false;
      case Display::kBlock: text.RequiredLineBreaks(1); break;
      case Display::kParagraph: text.RequiredLineBreaks(2); break;
      case Display::kPreformatted:
        text.RequiredLineBreaks(1);
        ++preformatted;
        break;
      case Display::kCell:
      case Display::kRow: text.LineStart(); break;
      case Display::kInline:
        if (n->Is(Tag::kBr)) text.Literal("\n");
        break;
    }
    return true;
  };
  auto leave = [&](const Node* n) {
    switch (DefaultDisplay(n)) {
      case Display::kBlock: text.RequiredLineBreaks(1); break;
      case Display::kParagraph: text.RequiredLineBreaks(2); break;
      case Display::kPreformatted:
        text.RequiredLineBreaks(1);
        --preformatted;
        break;
      case Display::kCell:
        text.LineStart();
        if (HasLaterSibling(n, Display::kCell)) text.Literal("\t");
        break;
      case Display::kRow: {
        // Rows of one table may sit in several row groups; any later row ends this one.
        bool later = HasLaterSibling(n, Display::kRow);
        for (const Node* group = n->parent; !later && group && !group->Is(Tag::kTable); group = group->parent) {
          for (const Node* s = group->next_sibling; s && !later; s = s->next_sibling) {
            later = s->IsElement() && s->first_child;
          }
          if (group->parent && group->parent->Is(Tag::kTable)) break;
        }
        text.LineStart();
        if (later) text.Literal("\n");
        break;
      }
      default: break;
    }
  };

  // The collector only ever appends, so stopping early leaves the start of the whole text.
  const Node* n = element.first_child;
  while (n && !text.Full() && work < limit.max_work) {
    ++work;
    bool descend = false;
    if (n->type == NodeType::kText) {
      work += text.Text(n->data.substr(0, limit.max_work - std::min(work, limit.max_work)), preformatted > 0);
    } else if (n->type == NodeType::kElement) {
      descend = enter(n);
      if (descend && n->first_child) {
        n = n->first_child;
        continue;
      }
      if (descend) leave(n);
    }
    while (n && n != &element) {
      if (n->next_sibling) {
        n = n->next_sibling;
        break;
      }
      n = n->parent;
      if (n != &element) leave(n);
    }
    if (n == &element) break;
  }
  if (inline_element && !text.Full() && work < limit.max_work && TextAfter(element, work) == Neighbour::kText) {
    text.KeepPendingSpace();
  }
  return text.Take();
}

}  // namespace

std::string InnerText(const Node& element, TextLimit limit, std::size_t& work) {
  work = 0;
  std::string text = CollectInnerText(element, limit, work);
  CutAtCharacter(text, limit.max_bytes);
  return text;
}

std::string InnerText(const Node& element) {
  std::size_t visited = 0;
  return InnerText(element, {std::string::npos, std::string::npos}, visited);
}

}  // namespace core::html

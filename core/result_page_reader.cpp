// The result page reader's rules over the document model. Every class-name comparison is exact
// and takes the whole class attribute, so "search-item extra" is not a result item.
#include "core/result_page_reader.h"

#include "core/html/text_util.h"

namespace core {
namespace {

using html::Document;
using html::Node;

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// Sets `slot` from every pill of `pill_class` inside `span`; a later pill wins.
void ReadPills(const Document& document, const Node& span, std::string_view pill_class,
               std::string& slot) {
  for (const Node* element : document.Descendants(span)) {
    if (html::ClassName(*element) == pill_class) slot = html::InnerText(*element);
  }
}

// Bytes taken by the character that starts at `pos` (1 past the end of a truncated sequence).
std::size_t CharacterLength(std::string_view text, std::size_t pos) {
  std::size_t length = html::Utf8SequenceLength(text, pos);
  return length ? length : 1;
}

}  // namespace

std::optional<ResultRow> ReadResultItem(const Document& document, const Node& item) {
  ResultRow row;
  auto inside = document.Descendants(item);
  for (const Node* element : inside) {
    if (!element->Is(html::Tag::kSpan)) continue;  // tagName "SPAN"
    std::string markup = html::InnerHtml(*element);
    if (Contains(markup, "文件大小")) ReadPills(document, *element, "cpill yellow-pill", row.slots[kSlotFileSize]);
    if (Contains(markup, "收录时间")) ReadPills(document, *element, "cpill blue-pill", row.slots[kSlotDateAdded]);
    if (Contains(markup, "活跃热度")) ReadPills(document, *element, "cpill yellow-pill", row.slots[kSlotHeat]);
  }
  for (const Node* element : inside) {
    if (html::ClassName(*element) == "item-title") {
      row.slots[kSlotTitle] = html::InnerText(*element);
      break;
    }
  }
  for (const Node* element : inside) {
    if (html::ClassName(*element) != "download") continue;
    std::optional<std::string> address = html::LinkAddress(document, *element);
    if (!address) return std::nullopt;  // no link property: the item is dropped, not sent half-read
    if (Contains(*address, "magnet")) row.slots[kSlotMagnet] = *address;
    if (Contains(*address, "thunder")) row.slots[kSlotThunder] = *address;
  }
  return row;
}

void WalkResultPage(const Document& document, ResultPageVisitor& visitor) {
  const auto& all = document.AllElements();
  const std::size_t count = all.size();  // read once, as the walk over the browser's collection does
  for (std::size_t i = 0; i < count; ++i) {
    const Node& element = *all[i];
    std::string_view class_name = html::ClassName(element);
    if (class_name == "search-item") {
      if (auto row = ReadResultItem(document, element)) {
        if (!visitor.OnResultRow(*row)) return;
      }
    }
    if (class_name == "bottom-pager") {
      if (!visitor.OnPager(html::InnerHtml(element))) return;
    }
  }
}

PagerDecision FollowNextPage(std::string_view markup) {
  using Kind = PagerDecision::Kind;
  // Lowering ASCII letters keeps every byte offset, and no other character lowers into
  // "</span>", so the search runs on the original text with ASCII case folded.
  std::string lowered = html::AsciiLower(markup);
  std::size_t close = lowered.find("</span>");
  if (close == std::string::npos) return {Kind::kEndSearch, {}};
  // Drop through the closing tag and the one character after it; when the tag ends the markup
  // there is no such character and the step fails.
  std::size_t after_tag = close + 7;
  if (after_tag >= markup.size()) return {Kind::kStop, {}};
  std::string_view remainder = markup.substr(after_tag + CharacterLength(markup, after_tag));
  if (!Contains(remainder, "/search/")) return {Kind::kEndSearch, {}};
  std::size_t href = remainder.find("href=");
  if (href == std::string_view::npos) {
    // Absent counts as position 0: only the first five characters go.
    for (int i = 0; i < 5 && !remainder.empty(); ++i) {
      remainder.remove_prefix(CharacterLength(remainder, 0));
    }
  } else {
    std::size_t after_href = href + 5;
    if (after_href >= remainder.size()) return {Kind::kStop, {}};
    remainder = remainder.substr(after_href + CharacterLength(remainder, after_href));
  }
  std::size_t quote = remainder.find('"');
  if (quote == std::string_view::npos) return {Kind::kEndSearch, {}};
  if (quote == 0) return {Kind::kEndSearch, {}};
  return {Kind::kNavigate, std::string(remainder.substr(0, quote))};
}

bool IsResultPageAddress(std::string_view url) { return url.find("bt") != std::string_view::npos; }

}  // namespace core

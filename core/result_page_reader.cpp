// The result page reader's rules over the document model. Every class-name comparison is exact
// and takes the whole class attribute, so "search-item extra" is not a result item.
//
// An item's row is defined by passes over all the elements inside it, and a labelled span by its
// markup; done literally, nested items, spans and pagers cost the square of their nesting. The
// walk gets the same rows from indexes instead: elements of each class the reader looks for are
// listed in document order, so "the first title inside" or "the last pill inside" is a binary
// search over an element's index range, and the markup of a whole subtree is serialised once,
// with the range that each element's own markup takes in it.
#include "core/result_page_reader.h"

#include <algorithm>
#include <array>
#include <vector>

#include "core/html/text_util.h"

namespace core {
namespace {

using html::Document;
using html::Node;

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// Bytes taken by the character that starts at `pos` (1 past the end of a truncated sequence).
std::size_t CharacterLength(std::string_view text, std::size_t pos) {
  std::size_t length = html::Utf8SequenceLength(text, pos);
  return length ? length : 1;
}

std::string CutToSlot(std::string text) {
  html::CutAtCharacter(text, kSlotTextLimit);
  return text;
}

using Indexes = std::vector<std::uint32_t>;  // element indexes, ascending

// The last index of `list` inside the element range (first, end), if any.
const std::uint32_t* LastInside(const Indexes& list, std::uint32_t first, std::uint32_t end) {
  auto it = std::lower_bound(list.begin(), list.end(), end);
  if (it == list.begin() || *(it - 1) <= first) return nullptr;
  return &*(it - 1);
}

// The first index of `list` inside the element range (first, end), if any.
const std::uint32_t* FirstInside(const Indexes& list, std::uint32_t first, std::uint32_t end) {
  auto it = std::upper_bound(list.begin(), list.end(), first);
  if (it == list.end() || *it >= end) return nullptr;
  return &*it;
}

// A labelled span: its markup holds `label`, and the pills of `pill_class` inside it fill `slot`.
struct LabelRule {
  std::string_view label;
  std::string_view pill_class;
  int slot;
};
constexpr std::array<LabelRule, 3> kLabelRules{{
    {"文件大小", "cpill yellow-pill", kSlotFileSize},
    {"收录时间", "cpill blue-pill", kSlotDateAdded},
    {"活跃热度", "cpill yellow-pill", kSlotHeat},
}};

class PageWalk {
 public:
  PageWalk(const Document& document, ResultPageVisitor& visitor)
      : document_(document), all_(document.AllElements()), visitor_(visitor), budget_(WalkBudget(document)) {
    markup_begin_.resize(all_.size());
    markup_end_.resize(all_.size());
    recorded_.resize(all_.size());
    span_listed_.resize(all_.size());
    roles_.resize(all_.size());
    for (std::uint32_t i = 0; i < all_.size(); ++i) ListByClass(i);
  }

  void Run() {
    for (std::uint32_t i = 0; i < all_.size(); ++i) {
      if (roles_[i] == Role::kItem) {
        if (!SerialiseSpansIn(i)) return;
        std::optional<ResultRow> row;
        if (!ReadItem(*all_[i], row)) return;
        if (row && !visitor_.OnResultRow(*row)) return;
      }
      if (roles_[i] == Role::kPager) {
        if (!Serialise(i)) return;
        std::string_view pager = Markup(*all_[i]);
        if (!Spend(pager.size()) || !visitor_.OnPager(pager)) return;
      }
    }
  }

 private:
  void ListByClass(std::uint32_t i) {
    const Node& element = *all_[i];
    std::string_view class_name = html::ClassName(element);
    if (class_name == "search-item") roles_[i] = Role::kItem;
    if (class_name == "bottom-pager") roles_[i] = Role::kPager;
    if (class_name == "item-title") titles_.push_back(i);
    if (class_name == "cpill yellow-pill") yellow_pills_.push_back(i);
    if (class_name == "cpill blue-pill") blue_pills_.push_back(i);
    if (class_name == "download") {
      std::optional<std::string> address = html::LinkAddress(document_, element);
      if (!address) {
        linkless_downloads_.push_back(i);
      } else {
        if (Contains(*address, "magnet")) magnet_links_.push_back(i);
        if (Contains(*address, "thunder")) thunder_links_.push_back(i);
      }
    }
  }

  const Indexes& Pills(std::string_view pill_class) const {
    return pill_class == "cpill blue-pill" ? blue_pills_ : yellow_pills_;
  }

  bool Spend(std::size_t amount) {
    if (amount > budget_ - spent_) {
      spent_ = budget_;
      return false;
    }
    spent_ += amount;
    return true;
  }

  std::string_view Markup(const Node& element) const {
    std::uint32_t i = element.element_index;
    return std::string_view(markup_).substr(markup_begin_[i], markup_end_[i] - markup_begin_[i]);
  }

  // Serialises the subtree of element `i` unless an earlier subtree held it; then finds which of
  // its spans are labelled. False when the budget does not cover it.
  bool Serialise(std::uint32_t i) {
    if (recorded_[i]) return true;
    const Node& root = *all_[i];
    std::size_t start = markup_.size();
    auto record = [&](const Node& element, std::size_t begin, std::size_t end) {
      std::uint32_t index = element.element_index;
      if (index < all_.size() && all_[index] == &element) {  // template contents have no index
        markup_begin_[index] = std::uint32_t(begin);
        markup_end_[index] = std::uint32_t(end);
        recorded_[index] = true;
      }
    };
    bool complete = html::AppendInnerHtml(root, markup_, start + (budget_ - spent_), record);
    markup_begin_[i] = std::uint32_t(start);
    markup_end_[i] = std::uint32_t(markup_.size());
    recorded_[i] = true;
    if (!complete || !Spend(markup_.size() - start)) return false;
    serialised_until_ = std::max(serialised_until_, root.element_end);

    std::string_view chunk = std::string_view(markup_).substr(start);
    for (std::size_t rule = 0; rule < kLabelRules.size(); ++rule) {
      std::string_view label = kLabelRules[rule].label;
      for (std::size_t at = chunk.find(label); at != std::string_view::npos; at = chunk.find(label, at + 1)) {
        label_positions_[rule].push_back(start + at);
      }
    }
    for (std::uint32_t j = i; j < root.element_end; ++j) {
      const Node& element = *all_[j];
      if (!element.Is(html::Tag::kSpan) || span_listed_[j]) continue;  // tagName "SPAN"
      span_listed_[j] = true;
      for (std::size_t rule = 0; rule < kLabelRules.size(); ++rule) {
        if (HoldsLabel(j, rule) && LastInside(Pills(kLabelRules[rule].pill_class), j, element.element_end)) {
          labelled_spans_[rule].push_back(j);
        }
      }
    }
    return true;
  }

  // Serialises the spans inside item `i` that no earlier subtree held; each element is looked at
  // by one item only, however items nest.
  bool SerialiseSpansIn(std::uint32_t i) {
    const std::uint32_t end = all_[i]->element_end;
    for (std::uint32_t j = std::max(i + 1, scanned_until_); j < end; ++j) {
      if (j < serialised_until_) {
        j = serialised_until_ - 1;
        continue;
      }
      if (all_[j]->Is(html::Tag::kSpan) && !Serialise(j)) return false;
    }
    scanned_until_ = std::max(scanned_until_, end);
    return true;
  }

  bool HoldsLabel(std::uint32_t span, std::size_t rule) const {
    const std::vector<std::size_t>& positions = label_positions_[rule];
    auto it = std::lower_bound(positions.begin(), positions.end(), std::size_t(markup_begin_[span]));
    return it != positions.end() && *it + kLabelRules[rule].label.size() <= markup_end_[span];
  }

  // Rendered text of one slot, within the slot's limit and the walk's budget.
  bool SlotText(const Node& element, std::string& slot) {
    std::size_t work = 0;
    slot = html::InnerText(element, {kSlotTextLimit, budget_ - spent_}, work);
    return Spend(work) && spent_ < budget_;
  }

  // Fills `row` as the passes over the item's contents would, or leaves it empty when the item
  // holds a "download" element without a link property. False when the budget ran out.
  bool ReadItem(const Node& item, std::optional<ResultRow>& row) {
    const std::uint32_t first = item.element_index, end = item.element_end;
    if (FirstInside(linkless_downloads_, first, end)) return true;  // not sent half-read
    ResultRow read;
    // Every labelled span sets its slot from each of its pills in turn: the last labelled span
    // that holds a pill decides, with its last pill.
    for (std::size_t rule = 0; rule < kLabelRules.size(); ++rule) {
      const std::uint32_t* span = LastInside(labelled_spans_[rule], first, end);
      if (!span) continue;
      const std::uint32_t* pill = LastInside(Pills(kLabelRules[rule].pill_class), *span, all_[*span]->element_end);
      if (!SlotText(*all_[*pill], read.slots[kLabelRules[rule].slot])) return false;
    }
    if (const std::uint32_t* title = FirstInside(titles_, first, end)) {
      if (!SlotText(*all_[*title], read.slots[kSlotTitle])) return false;
    }
    if (const std::uint32_t* link = LastInside(magnet_links_, first, end)) {
      read.slots[kSlotMagnet] = CutToSlot(*html::LinkAddress(document_, *all_[*link]));
    }
    if (const std::uint32_t* link = LastInside(thunder_links_, first, end)) {
      read.slots[kSlotThunder] = CutToSlot(*html::LinkAddress(document_, *all_[*link]));
    }
    std::size_t size = 0;
    for (const std::string& slot : read.slots) size += slot.size();
    if (!Spend(size)) return false;
    row = std::move(read);
    return true;
  }

  const Document& document_;
  const std::vector<const Node*>& all_;
  ResultPageVisitor& visitor_;
  const std::size_t budget_;
  std::size_t spent_ = 0;

  Indexes titles_, yellow_pills_, blue_pills_, linkless_downloads_, magnet_links_, thunder_links_;
  std::array<Indexes, kLabelRules.size()> labelled_spans_;  // spans holding label and pill

  std::string markup_;                                    // the serialised subtrees, one after another
  std::vector<std::uint32_t> markup_begin_, markup_end_;  // each element's innerHTML in markup_
  std::array<std::vector<std::size_t>, kLabelRules.size()> label_positions_;  // in markup_
  std::vector<bool> recorded_;                                                // the element's range in markup_ is known
  std::vector<bool> span_listed_;                                             // the span was tested for labels
  std::uint32_t serialised_until_ = 0;                                        // the end of the last subtree serialised
  std::uint32_t scanned_until_ = 0;  // elements before this index were looked at for spans

  enum class Role : std::uint8_t { kNone, kItem, kPager };
  std::vector<Role> roles_;  // by element index
};

}  // namespace

std::size_t WalkBudget(const Document& document) { return 4 * document.SourceSize() + (1u << 20); }

void WalkResultPage(const Document& document, ResultPageVisitor& visitor) {
  // The number of elements is read once, as the walk over the browser's collection does.
  PageWalk(document, visitor).Run();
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

// The stack of open elements: pushing and popping with the bookkeeping that answers scope tests
// and "is an element of that name open" without a walk over the stack, the scope tests, implied
// end tags and resetting the insertion mode.
#include <algorithm>
#include <array>
#include <cstdint>

#include "core/html/foreign.h"
#include "core/html/text_util.h"
#include "core/html/tree_builder.h"

namespace core::html {

// Sets the flag that StackContains reads. It also keeps open counts of foreign elements keyed by
// lowercased name. HTML elements are not counted here; their places live in tag_positions_. Adding
// -1 to the unsigned count lowers it by one through wrap-around.
void TreeBuilder::CountOnStack(Node* element, bool entering) {
  element->on_open_stack = entering;
  int delta = entering ? 1 : -1;
  if (element->ns != Namespace::kHtml) {
    std::uint32_t& count = open_foreign_names_[AsciiLower(element->name)];
    count += delta;
  }
}

// Records in stack_unknown_names_ the name number of the element at position: a number for HTML
// elements of unknown tag, kNoName for everything else. Numbers are handed out in first-seen
// order. Each number owns a list of positions in push order, so the last one is the topmost.
// Example: <foo>, <bar>, <foo> at 2, 3, 4 give foo → 0 with [2, 4] and bar → 1 with [3].
void TreeBuilder::PushUnknownName(std::size_t position) {
  const Node* n = open_elements_[position];
  std::uint32_t number = kNoName;
  if (n->ns == Namespace::kHtml && n->tag == Tag::kUnknown) {
    auto it = unknown_name_numbers_.find(n->name);
    if (it == unknown_name_numbers_.end()) {
      it = unknown_name_numbers_.emplace(std::string(n->name), std::uint32_t(unknown_name_positions_.size())).first;
      unknown_name_positions_.emplace_back();
    }
    number = it->second;
    unknown_name_positions_[number].push_back(std::uint32_t(position));
  }
  stack_unknown_names_.push_back(number);
}

// Returns the position of the topmost open element with this tag, or with this name for unknown
// tags, or -1 if none is open. Both paths read the last entry of a position list, without a walk
// over the stack.
int TreeBuilder::TopmostOpen(Tag tag, std::string_view name) const {
  if (tag != Tag::kUnknown) return StackHas(tag) ? int(tag_positions_[std::size_t(tag)].back()) : -1;
  auto it = unknown_name_numbers_.find(name);
  if (it == unknown_name_numbers_.end()) return -1;
  const auto& positions = unknown_name_positions_[it->second];
  return positions.empty() ? -1 : int(positions.back());
}

namespace {

// The scopes (a bit each, in the order of TreeBuilder::Scope: default, list item, button, table,
// special) whose floor an element sets.
unsigned FloorBits(const Node* n) {
  unsigned bits = 0;
  // A default-scope boundary also bounds the list-item and button scopes, hence three bits.
  if (IsDefaultScopeBoundary(n)) bits |= 0b00111;
  if (n->Is(Tag::kOl) || n->Is(Tag::kUl)) bits |= 0b00010;
  if (n->Is(Tag::kButton)) bits |= 0b00100;
  if (n->Is(Tag::kHtml) || n->Is(Tag::kTable) || n->Is(Tag::kTemplate)) bits |= 0b01000;
  if (IsSpecialElement(n)) bits |= 0b10000;
  return bits;
}

// FloorBits of every HTML tag, looked up on each push instead of tested case by case.
const std::array<std::uint8_t, std::size_t(Tag::kXmp) + 1> kHtmlFloorBits = [] {
  std::array<std::uint8_t, std::size_t(Tag::kXmp) + 1> bits{};
  // A single scratch HTML element takes each tag value in turn, from 0 through kXmp.
  Node n;
  n.type = NodeType::kElement;
  n.ns = Namespace::kHtml;
  for (std::size_t tag = 0; tag < bits.size(); ++tag) {
    n.tag = Tag(tag);
    bits[tag] = std::uint8_t(FloorBits(&n));
  }
  return bits;
}();

}  // namespace

// Computes the floors of the entry at position. For each of the five scopes, the floor is the
// highest position at or below it whose element bounds that scope, or -1 if there is none. It
// copies the floors of the entry below and raises each scope whose bit the element sets. Example:
// bits 0b00010 at position 5 over {0,0,0,0,1} give {0,5,0,0,1}.
TreeBuilder::ScopeFloors TreeBuilder::FloorsAbove(std::size_t position) const {
  const Node* n = open_elements_[position];
  ScopeFloors floors = position > 0 ? floors_[position - 1] : ScopeFloors{-1, -1, -1, -1, -1};
  // HTML elements use the precomputed table; foreign elements call FloorBits on the node itself.
  unsigned bits = n->ns == Namespace::kHtml ? kHtmlFloorBits[std::size_t(n->tag)] : FloorBits(n);
  for (std::size_t scope = 0; scope < floors.size(); ++scope) {
    if (bits >> scope & 1) floors[scope] = int(position);
  }
  return floors;
}

// An HTML element is found by scanning only its tag's positions, newest first. A foreign element
// needs a reverse scan of the whole stack, where rend() - it - 1 converts the reverse iterator
// into an index.
int TreeBuilder::PositionOnStack(const Node* element) const {
  if (element->ns == Namespace::kHtml) {
    const auto& positions = tag_positions_[std::size_t(element->tag)];
    for (auto it = positions.rbegin(); it != positions.rend(); ++it) {
      if (open_elements_[*it] == element) return int(*it);
    }
    return -1;
  }
  auto it = std::find(open_elements_.rbegin(), open_elements_.rend(), element);
  return it == open_elements_.rend() ? -1 : int(open_elements_.rend() - it) - 1;
}

// Repairs the indexes after the entries from first to last were reordered among themselves, with
// the stack size and the entries outside the range unchanged.
void TreeBuilder::ReindexRange(std::size_t first, std::size_t last) {
  // Elements of unknown tag are numbered by name, not by tag: a range holding one is redone whole.
  for (std::size_t position = first; position <= last; ++position) {
    if (stack_unknown_names_[position] != kNoName || open_elements_[position]->tag == Tag::kUnknown) {
      return ReindexStack(first);
    }
  }
  // These are the floors of last before the change. If the recomputed ones match them, no entry
  // above needs work.
  ScopeFloors above = floors_[last];
  std::array<bool, 256> done{};
  for (std::size_t position = first; position <= last; ++position) {
    const Node* n = open_elements_[position];
    // done makes each HTML tag in the range rewrite its positions only once.
    if (n->ns != Namespace::kHtml || done[std::size_t(n->tag)]) continue;
    done[std::size_t(n->tag)] = true;
    // The range holds as many elements of this tag as before, at other places.
    auto& positions = tag_positions_[std::size_t(n->tag)];
    // The list stays sorted: entries below first are untouched, and the in-range slots are
    // overwritten in ascending order. Example: [1,4,6], range 3–6, with the tag now at 5 and 6,
    // gives [1,5,6].
    auto it = std::lower_bound(positions.begin(), positions.end(), std::uint32_t(first));
    for (std::size_t p = first; p <= last; ++p) {
      if (open_elements_[p]->Is(n->tag)) *it++ = std::uint32_t(p);
    }
  }
  for (std::size_t position = first; position <= last; ++position) floors_[position] = FloorsAbove(position);
  if (floors_[last] == above) return;
  // The tags above keep their places; their floors change only up to the first entry whose floors
  // come out the same (an entry's floors follow from its own element and the floors below it).
  for (std::size_t position = last + 1; position < open_elements_.size(); ++position) {
    ScopeFloors floors = FloorsAbove(position);
    if (floors == floors_[position]) break;
    floors_[position] = floors;
  }
}

// Rebuilds every index from position `from` up, using the current open_elements_. Position lists
// lose their entries at or above `from`, and floors_ and stack_unknown_names_ are cut to `from`.
// Each element from there on is then re-added as Push would. Erasing from the middle of the stack
// needs this, because every element above moves down.
void TreeBuilder::ReindexStack(std::size_t from) {
  for (auto& positions : tag_positions_) {
    while (!positions.empty() && positions.back() >= from) positions.pop_back();
  }
  floors_.resize(std::min(from, floors_.size()));
  // The numbers of the names that were on the old stack at `from` and above say which lists to cut.
  for (std::size_t position = from; position < stack_unknown_names_.size(); ++position) {
    if (std::uint32_t number = stack_unknown_names_[position]; number != kNoName) {
      auto& positions = unknown_name_positions_[number];
      while (!positions.empty() && positions.back() >= from) positions.pop_back();
    }
  }
  stack_unknown_names_.resize(std::min(from, stack_unknown_names_.size()));
  for (std::size_t position = from; position < open_elements_.size(); ++position) {
    const Node* n = open_elements_[position];
    if (n->ns == Namespace::kHtml) tag_positions_[std::size_t(n->tag)].push_back(std::uint32_t(position));
    floors_.push_back(FloorsAbove(position));
    PushUnknownName(position);
  }
}

// Returns the count for the name, or 0 when the name was never counted. A std::string key is built
// for the lookup.
std::uint32_t TreeBuilder::OpenCount(const std::unordered_map<std::string, std::uint32_t>& counts,
                                     std::string_view name) {
  auto it = counts.find(std::string(name));
  return it == counts.end() ? 0 : it->second;
}

// The element goes on the stack first, since FloorsAbove and PushUnknownName read it from there.
// Afterwards floors_ and stack_unknown_names_ each hold one entry per stack element.
void TreeBuilder::Push(Node* element) {
  open_elements_.push_back(element);
  CountOnStack(element, true);
  std::size_t position = open_elements_.size() - 1;
  if (element->ns == Namespace::kHtml) tag_positions_[std::size_t(element->tag)].push_back(std::uint32_t(position));
  floors_.push_back(FloorsAbove(position));
  PushUnknownName(position);
}

// Undoes Push. The topmost element's entries are the last of their lists, so each one is removed
// with pop_back.
void TreeBuilder::Pop() {
  Node* element = open_elements_.back();
  open_elements_.pop_back();
  CountOnStack(element, false);
  if (element->ns == Namespace::kHtml) tag_positions_[std::size_t(element->tag)].pop_back();
  floors_.pop_back();
  if (std::uint32_t number = stack_unknown_names_.back(); number != kNoName) unknown_name_positions_[number].pop_back();
  stack_unknown_names_.pop_back();
}

// Removes the topmost occurrence of the element from anywhere in the stack; an absent element is
// ignored. std::next(it).base() is the forward iterator to the same element. Indexes are rebuilt
// from the erased position up.
void TreeBuilder::RemoveFromStack(Node* element) {
  auto it = std::find(open_elements_.rbegin(), open_elements_.rend(), element);
  if (it == open_elements_.rend()) return;
  auto erased = open_elements_.erase(std::next(it).base());
  CountOnStack(element, false);
  ReindexStack(std::size_t(erased - open_elements_.begin()));
}

// A constant-time test of the flag that CountOnStack keeps.
bool TreeBuilder::StackContains(const Node* element) const { return element->on_open_stack; }

// Pops until an element of this tag has been popped, or pops everything if none is open. Example:
// html, body, p, b with tag p pops b, then p.
void TreeBuilder::PopUntilTagPopped(Tag tag) {
  while (!open_elements_.empty()) {
    bool last = CurrentIs(tag);
    Pop();
    if (last) return;
  }
}

// Takes constant time: the topmost position of the tag is compared with the top entry's floor for
// the scope. Example: tag at 3 with floor 5 means a boundary lies above it, so false. Floor 3
// means the element is itself the boundary, so true.
bool TreeBuilder::HasInScope(Tag tag, Scope scope) const {
  if (!StackHas(tag)) return false;
  // The topmost element of that tag is in scope when no boundary of the scope lies above it.
  return int(tag_positions_[std::size_t(tag)].back()) >= floors_.back()[std::size_t(scope)];
}

// Walks only this element's tag positions from the top down and stops below the default-scope
// floor. Foreign elements and elements off the stack give false.
bool TreeBuilder::HasElementInScope(const Node* element) const {
  if (!element->on_open_stack || element->ns != Namespace::kHtml) return false;
  const auto& positions = tag_positions_[std::size_t(element->tag)];
  int floor = floors_.back()[std::size_t(Scope::kDefault)];
  for (auto it = positions.rbegin(); it != positions.rend() && int(*it) >= floor; ++it) {
    if (open_elements_[*it] == element) return true;
  }
  return false;
}

// True when the topmost instance of any h1–h6 lies at or above the default-scope floor. An empty
// stack gives floor -1.
bool TreeBuilder::HasHeadingInScope() const {
  int floor = floors_.empty() ? -1 : floors_.back()[std::size_t(Scope::kDefault)];
  for (Tag heading : {Tag::kH1, Tag::kH2, Tag::kH3, Tag::kH4, Tag::kH5, Tag::kH6}) {
    const auto& positions = tag_positions_[std::size_t(heading)];
    if (!positions.empty() && int(positions.back()) >= floor) return true;
  }
  return false;
}

namespace {

// Elements whose end tags are implied when something else closes them.
bool HasImpliedEndTag(Tag tag) {
  switch (tag) {
    case Tag::kDd:
    case Tag::kDt:
    case Tag::kLi:
    case Tag::kOptgroup:
    case Tag::kOption:
    case Tag::kP:
    case Tag::kRb:
    case Tag::kRp:
    case Tag::kRt:
    case Tag::kRtc: return true;
    default: return false;
  }
}

// The table parts that only the thorough variant closes as well.
bool IsThoroughlyImpliedTablePart(Tag tag) {
  return IsOneOf(tag, Tag::kCaption, Tag::kColgroup, Tag::kTbody, Tag::kTd, Tag::kTfoot, Tag::kTh, Tag::kThead,
                 Tag::kTr);
}

}  // namespace

// Pops while the current node is an HTML element with an implied end tag, stopping at except or at
// any other element. Example: html, body, p, li with except p pops li and stops at p.
void TreeBuilder::GenerateImpliedEndTags(Tag except) {
  while (Node* n = CurrentNode()) {
    if (n->ns != Namespace::kHtml || n->tag == except || !HasImpliedEndTag(n->tag)) return;
    Pop();
  }
}

// Unlike GenerateImpliedEndTags, this also pops table parts and has no exception.
void TreeBuilder::GenerateAllImpliedEndTagsThoroughly() {
  while (Node* n = CurrentNode()) {
    if (n->ns != Namespace::kHtml || !(HasImpliedEndTag(n->tag) || IsThoroughlyImpliedTablePart(n->tag))) return;
    Pop();
  }
}

// Closes any implied elements above the p first, so the pop ends at the p.
void TreeBuilder::ClosePElement() {
  GenerateImpliedEndTags(Tag::kP);
  PopUntilTagPopped(Tag::kP);
}

// Stops at html, at template or at one of the given tags, so neither html nor template is ever
// popped here. An empty stack ends the loop.
void TreeBuilder::ClearStackBackTo(std::initializer_list<Tag> tags) {
  while (Node* n = CurrentNode()) {
    if (n->Is(Tag::kHtml) || n->Is(Tag::kTemplate)) return;
    for (Tag tag : tags) {
      if (n->Is(tag)) return;
    }
    Pop();
  }
}

// Walks the stack from the top down and takes the mode from the first element that decides one. At
// the bottom entry, td, th and head do not choose cell or head mode and fall to in-body. Foreign
// elements are skipped unless they sit at the bottom. Example: html, body, table, tr gives in-row.
void TreeBuilder::ResetInsertionMode() {
  for (int i = int(open_elements_.size()) - 1; i >= 0; --i) {
    Node* n = open_elements_[i];
    bool last = i == 0;
    if (n->ns != Namespace::kHtml) {
      if (last) mode_ = InsertionMode::kInBody;
      if (last) return;
      continue;
    }
    switch (n->tag) {
      case Tag::kTd:
      case Tag::kTh:
        if (!last) {
          mode_ = InsertionMode::kInCell;
          return;
        }
        break;
      case Tag::kTr: mode_ = InsertionMode::kInRow; return;
      case Tag::kTbody:
      case Tag::kThead:
      case Tag::kTfoot: mode_ = InsertionMode::kInTableBody; return;
      case Tag::kCaption: mode_ = InsertionMode::kInCaption; return;
      case Tag::kColgroup: mode_ = InsertionMode::kInColumnGroup; return;
      case Tag::kTable: mode_ = InsertionMode::kInTable; return;
      // A template takes the mode stored for the innermost template, or in-body when none is
      // recorded.
      case Tag::kTemplate: mode_ = template_modes_.empty() ? InsertionMode::kInBody : template_modes_.back(); return;
      case Tag::kHead:
        if (!last) {
          mode_ = InsertionMode::kInHead;
          return;
        }
        break;
      case Tag::kBody: mode_ = InsertionMode::kInBody; return;
      case Tag::kFrameset: mode_ = InsertionMode::kInFrameset; return;
      // An html element gives after-head once a head has been created, otherwise before-head.
      case Tag::kHtml: mode_ = head_ ? InsertionMode::kAfterHead : InsertionMode::kBeforeHead; return;
      default: break;
    }
    if (last) {
      mode_ = InsertionMode::kInBody;
      return;
    }
  }
  // Reached only with an empty stack.
  mode_ = InsertionMode::kInBody;
}

}  // namespace core::html

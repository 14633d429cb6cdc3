// The shared steps of tree construction: creating and inserting nodes, the list of active
// formatting elements, the adoption agency algorithm, and the dispatch between insertion modes and
// foreign content (the stack of open elements is in tree_builder_stack.cpp).
#include "core/html/tree_builder.h"

#include <algorithm>
#include <cstring>

#include "core/html/foreign.h"
#include "core/html/text_util.h"

namespace core::html {

static_assert(static_cast<std::size_t>(Tag::kXmp) < 256, "tag_positions_ is indexed by tag");

namespace {

bool IsMathMlTextIntegrationPoint(const Node* n) {
  return n->ns == Namespace::kMathMl && (n->tag == Tag::kMi || n->tag == Tag::kMo || n->tag == Tag::kMn ||
                                         n->tag == Tag::kMs || n->tag == Tag::kMtext);
}

bool IsHtmlIntegrationPoint(const Node* n) {
  if (n->ns == Namespace::kSvg) {
    return n->tag == Tag::kForeignObject || n->tag == Tag::kDesc || n->tag == Tag::kTitle;
  }
  if (n->ns == Namespace::kMathMl && n->tag == Tag::kAnnotationXml) {
    auto encoding = GetAttribute(*n, "encoding");
    return encoding && (EqualsIgnoringAsciiCase(*encoding, "text/html") ||
                        EqualsIgnoringAsciiCase(*encoding, "application/xhtml+xml"));
  }
  return false;
}

bool SameAttributes(const Node* a, const Node* b) {
  if (a->attribute_count != b->attribute_count) return false;
  for (const Attribute& x : a->Attributes()) {
    bool found = false;
    for (const Attribute& y : b->Attributes()) {
      if (x.name == y.name && x.prefix == y.prefix) {
        found = x.value == y.value;
        break;
      }
    }
    if (!found) return false;
  }
  return true;
}

void AppendChild(Node* parent, Node* child) {
  child->parent = parent;
  child->prev_sibling = parent->last_child;
  child->next_sibling = nullptr;
  if (parent->last_child) {
    parent->last_child->next_sibling = child;
  } else {
    parent->first_child = child;
  }
  parent->last_child = child;
}

void InsertBefore(Node* parent, Node* child, Node* before) {
  if (!before) {
    AppendChild(parent, child);
    return;
  }
  child->parent = parent;
  child->next_sibling = before;
  child->prev_sibling = before->prev_sibling;
  if (before->prev_sibling) {
    before->prev_sibling->next_sibling = child;
  } else {
    parent->first_child = child;
  }
  before->prev_sibling = child;
}

void Detach(Node* node) {
  Node* parent = node->parent;
  if (!parent) return;
  if (node->prev_sibling) {
    node->prev_sibling->next_sibling = node->next_sibling;
  } else {
    parent->first_child = node->next_sibling;
  }
  if (node->next_sibling) {
    node->next_sibling->prev_sibling = node->prev_sibling;
  } else {
    parent->last_child = node->prev_sibling;
  }
  node->parent = node->prev_sibling = node->next_sibling = nullptr;
}

}  // namespace

bool IsDefaultScopeBoundary(const Node* n) {
  switch (n->ns) {
    case Namespace::kHtml:
      switch (n->tag) {
        case Tag::kApplet:
        case Tag::kCaption:
        case Tag::kHtml:
        case Tag::kTable:
        case Tag::kTd:
        case Tag::kTh:
        case Tag::kMarquee:
        case Tag::kObject:
        case Tag::kTemplate: return true;
        default: return false;
      }
    case Namespace::kMathMl: return IsMathMlTextIntegrationPoint(n) || n->tag == Tag::kAnnotationXml;
    case Namespace::kSvg: return n->tag == Tag::kForeignObject || n->tag == Tag::kDesc || n->tag == Tag::kTitle;
  }
  return false;
}

bool IsSpecialElement(const Node* n) {
  switch (n->ns) {
    case Namespace::kHtml:
      switch (n->tag) {
        case Tag::kAddress:
        case Tag::kApplet:
        case Tag::kArea:
        case Tag::kArticle:
        case Tag::kAside:
        case Tag::kBase:
        case Tag::kBasefont:
        case Tag::kBgsound:
        case Tag::kBlockquote:
        case Tag::kBody:
        case Tag::kBr:
        case Tag::kButton:
        case Tag::kCaption:
        case Tag::kCenter:
        case Tag::kCol:
        case Tag::kColgroup:
        case Tag::kDd:
        case Tag::kDetails:
        case Tag::kDir:
        case Tag::kDiv:
        case Tag::kDl:
        case Tag::kDt:
        case Tag::kEmbed:
        case Tag::kFieldset:
        case Tag::kFigcaption:
        case Tag::kFigure:
        case Tag::kFooter:
        case Tag::kForm:
        case Tag::kFrame:
        case Tag::kFrameset:
        case Tag::kH1:
        case Tag::kH2:
        case Tag::kH3:
        case Tag::kH4:
        case Tag::kH5:
        case Tag::kH6:
        case Tag::kHead:
        case Tag::kHeader:
        case Tag::kHgroup:
        case Tag::kHr:
        case Tag::kHtml:
        case Tag::kIframe:
        case Tag::kImg:
        case Tag::kInput:
        case Tag::kKeygen:
        case Tag::kLi:
        case Tag::kLink:
        case Tag::kListing:
        case Tag::kMain:
        case Tag::kMarquee:
        case Tag::kMenu:
        case Tag::kMeta:
        case Tag::kNav:
        case Tag::kNoembed:
        case Tag::kNoframes:
        case Tag::kNoscript:
        case Tag::kObject:
        case Tag::kOl:
        case Tag::kP:
        case Tag::kParam:
        case Tag::kPlaintext:
        case Tag::kPre:
        case Tag::kScript:
        case Tag::kSearch:
        case Tag::kSection:
        case Tag::kSelect:
        case Tag::kSource:
        case Tag::kStyle:
        case Tag::kSummary:
        case Tag::kTable:
        case Tag::kTbody:
        case Tag::kTd:
        case Tag::kTemplate:
        case Tag::kTextarea:
        case Tag::kTfoot:
        case Tag::kTh:
        case Tag::kThead:
        case Tag::kTitle:
        case Tag::kTr:
        case Tag::kTrack:
        case Tag::kUl:
        case Tag::kWbr:
        case Tag::kXmp: return true;
        default: return false;
      }
    default: return IsDefaultScopeBoundary(n);
  }
}

TreeBuilder::TreeBuilder(Document& document, Tokenizer& tokenizer, ParseOptions options)
    : document_(document), arena_(*document.arena_), tokenizer_(tokenizer), options_(options) {}

void TreeBuilder::Run() {
  Token token;
  while (!done_) {
    tokenizer_.Next(token);
    ProcessToken(token);
    if (token.type == TokenType::kEndOfFile) break;
  }
  // Whatever is still open is closed; the flags are parser bookkeeping only.
  for (Node* n : open_elements_) n->on_open_stack = false;
  FinishIndex();
}

void TreeBuilder::ProcessToken(Token& t) {
  if (ignore_next_line_feed_) {
    ignore_next_line_feed_ = false;
    if (t.type == TokenType::kCharacters && !t.characters.empty() && t.characters[0] == '\n') {
      t.characters.remove_prefix(1);
      if (t.characters.empty()) return;
    }
  }
  if (UseForeignContentRules(t)) {
    ForeignContent(t);
  } else {
    ProcessInMode(mode_, t);
  }
  Node* adjusted = AdjustedCurrentNode();
  tokenizer_.SetForeignContent(adjusted && adjusted->ns != Namespace::kHtml);
}

bool TreeBuilder::UseForeignContentRules(const Token& t) const {
  const Node* n = AdjustedCurrentNode();
  if (!n || n->ns == Namespace::kHtml || t.type == TokenType::kEndOfFile) return false;
  bool start = t.type == TokenType::kStartTag;
  bool chars = t.type == TokenType::kCharacters;
  if (IsMathMlTextIntegrationPoint(n)) {
    if (chars) return false;
    if (start && t.tag != Tag::kMglyph && t.tag != Tag::kMalignmark) return false;
  }
  if (n->ns == Namespace::kMathMl && n->tag == Tag::kAnnotationXml && start && t.tag == Tag::kSvg) {
    return false;
  }
  if (IsHtmlIntegrationPoint(n) && (start || chars)) return false;
  return true;
}

void TreeBuilder::ProcessInMode(InsertionMode mode, Token& t) {
  switch (mode) {
    case InsertionMode::kInitial: return Initial(t);
    case InsertionMode::kBeforeHtml: return BeforeHtml(t);
    case InsertionMode::kBeforeHead: return BeforeHead(t);
    case InsertionMode::kInHead: return InHead(t);
    case InsertionMode::kInHeadNoscript: return InHeadNoscript(t);
    case InsertionMode::kAfterHead: return AfterHead(t);
    case InsertionMode::kInBody: return InBody(t);
    case InsertionMode::kText: return Text(t);
    case InsertionMode::kInTable: return InTable(t);
    case InsertionMode::kInTableText: return InTableText(t);
    case InsertionMode::kInCaption: return InCaption(t);
    case InsertionMode::kInColumnGroup: return InColumnGroup(t);
    case InsertionMode::kInTableBody: return InTableBody(t);
    case InsertionMode::kInRow: return InRow(t);
    case InsertionMode::kInCell: return InCell(t);
    case InsertionMode::kInTemplate: return InTemplate(t);
    case InsertionMode::kAfterBody: return AfterBody(t);
    case InsertionMode::kInFrameset: return InFrameset(t);
    case InsertionMode::kAfterFrameset: return AfterFrameset(t);
    case InsertionMode::kAfterAfterBody: return AfterAfterBody(t);
    case InsertionMode::kAfterAfterFrameset: return AfterAfterFrameset(t);
  }
}

// ---- Creating and inserting nodes ----

Node* TreeBuilder::CreateElement(const Token& t, Namespace ns) {
  Node* e = arena_.NewNode();
  e->type = NodeType::kElement;
  e->ns = ns;
  e->tag = t.tag;
  if (ns == Namespace::kHtml && t.tag != Tag::kUnknown) {
    e->name = TagText(t.tag);  // static text: no copy for the names the parser knows
  } else if (ns == Namespace::kSvg) {
    std::string_view adjusted = AdjustedSvgTagName(t.name);
    e->name = adjusted.empty() ? arena_.CopyString(t.name) : adjusted;
  } else {
    e->name = arena_.CopyString(t.name);
  }
  Attribute* attributes = arena_.NewAttributes(t.attributes.size());
  for (std::size_t i = 0; i < t.attributes.size(); ++i) {
    attributes[i].name = arena_.CopyString(t.attributes[i].name);
    attributes[i].value = arena_.CopyString(t.attributes[i].value);
  }
  e->attributes = attributes;
  e->attribute_count = std::uint32_t(t.attributes.size());
  if (e->Is(Tag::kTemplate)) {
    e->template_content = arena_.NewNode();
    e->template_content->type = NodeType::kFragment;
    // The content hangs off its template so that walks climbing out of it come back there.
    e->template_content->parent = e;
  }
  return e;
}

Node* TreeBuilder::CloneElement(const Node* element) {
  Node* e = arena_.NewNode();
  e->type = NodeType::kElement;
  e->ns = element->ns;
  e->tag = element->tag;
  e->name = element->name;
  e->attributes = element->attributes;  // attributes are never changed after creation
  e->attribute_count = element->attribute_count;
  return e;
}

TreeBuilder::Location TreeBuilder::AppropriatePlaceForInserting(Node* override_target) {
  Node* target = override_target ? override_target : CurrentNode();
  Location where{target, nullptr};
  if (foster_parenting_ && (target->Is(Tag::kTable) || target->Is(Tag::kTbody) || target->Is(Tag::kTfoot) ||
                            target->Is(Tag::kThead) || target->Is(Tag::kTr))) {
    int last_template = -1, last_table = -1;
    for (int i = int(open_elements_.size()) - 1; i >= 0; --i) {
      if (last_template < 0 && open_elements_[i]->Is(Tag::kTemplate)) last_template = i;
      if (last_table < 0 && open_elements_[i]->Is(Tag::kTable)) last_table = i;
      if (last_template >= 0 && last_table >= 0) break;
    }
    if (last_template >= 0 && (last_table < 0 || last_template > last_table)) {
      where = {open_elements_[last_template], nullptr};
    } else if (last_table < 0) {
      where = {open_elements_[0], nullptr};
    } else if (Node* table = open_elements_[last_table]; table->parent) {
      where = {table->parent, table};
    } else {
      where = {open_elements_[last_table - 1], nullptr};
    }
  }
  if (where.parent->Is(Tag::kTemplate)) where = {where.parent->template_content, nullptr};
  return where;
}

void TreeBuilder::InsertAt(Location where, Node* node) {
  InsertBefore(where.parent, node, where.before);
  if (node->type == NodeType::kElement) IndexInserted(where, node);
}

void TreeBuilder::IndexInserted(Location where, Node* element) {
  if (!indexed_in_order_) return;
  if (rightmost_.empty()) rightmost_.push_back(document_.root_);
  // The elements of the rightmost path below the new element's parent end their subtrees here.
  auto& all = document_.all_elements_;
  while (!rightmost_.empty() && rightmost_.back() != where.parent) {
    if (rightmost_.back()->IsElement()) rightmost_.back()->element_end = std::uint32_t(all.size());
    rightmost_.back()->on_rightmost_path = false;
    rightmost_.pop_back();
  }
  if (rightmost_.empty() || where.before) {
    indexed_in_order_ = false;
    return;
  }
  element->element_index = std::uint32_t(all.size());
  all.push_back(element);
  element->on_rightmost_path = true;
  rightmost_.push_back(element);
}

void TreeBuilder::ReindexAfterMove(Node* furthest, Node* moved, Node* common_ancestor) {
  auto& all = document_.all_elements_;
  // Everything before the furthest block keeps its place, and what moved went in after the rest
  // of the document when the common ancestor is on the rightmost path: renumber from the element
  // just before the furthest block to the end.
  std::uint32_t from = furthest->element_index;
  std::size_t budget = tokenizer_.Consumed() + kReconstructedElementsAllowance;
  if (!common_ancestor->on_rightmost_path || moved->parent != common_ancestor || common_ancestor->last_child != moved ||
      from == 0 || from >= all.size() || all[from] != furthest || reindex_work_ + (all.size() - from) > budget) {
    indexed_in_order_ = false;
    return;
  }
  Node* n = const_cast<Node*>(all[from - 1]);  // the index holds the builder's own nodes
  all.resize(from - 1);
  if (!document_.IndexFrom(n, reindex_work_, budget)) {
    indexed_in_order_ = false;
    return;
  }
  // The rightmost path is now the last element's ancestors.
  for (Node* on_path : rightmost_) on_path->on_rightmost_path = false;
  rightmost_.clear();
  for (Node* up = const_cast<Node*>(all.back()); up; up = up->parent) {
    up->on_rightmost_path = true;
    rightmost_.push_back(up);
  }
  std::reverse(rightmost_.begin(), rightmost_.end());
}

void TreeBuilder::FinishIndex() {
  for (Node* n : rightmost_) {
    if (n->IsElement()) n->element_end = std::uint32_t(document_.all_elements_.size());
    n->on_rightmost_path = false;
  }
  rightmost_.clear();
  if (!indexed_in_order_) document_.IndexElements();
}

TreeBuilder::Location TreeBuilder::PlaceForElement() {
  Location where = AppropriatePlaceForInserting();
  // Past the depth limit an element goes beside the current node instead of into it (as Blink
  // does): the stack of open elements still grows, the tree does not deepen. Text still goes into
  // the current node.
  if (open_elements_.size() >= kMaxTreeDepth && !where.before && where.parent == CurrentNode() &&
      where.parent->parent && where.parent->parent->type == NodeType::kElement) {
    where.parent = where.parent->parent;
  }
  return where;
}

Node* TreeBuilder::InsertHtmlElement(const Token& t) {
  Location where = PlaceForElement();
  Node* e = CreateElement(t, Namespace::kHtml);
  InsertAt(where, e);
  Push(e);
  return e;
}

Node* TreeBuilder::InsertForeignElement(const Token& t, Namespace ns) {
  Location where = PlaceForElement();
  Node* e = CreateElement(t, ns);
  if (ns == Namespace::kMathMl) AdjustMathMlAttributes(e);
  if (ns == Namespace::kSvg) AdjustSvgAttributes(e);
  AdjustForeignAttributes(e);
  InsertAt(where, e);
  Push(e);
  return e;
}

Node* TreeBuilder::InsertHtmlElementNamed(Tag tag) {
  Token t;
  t.type = TokenType::kStartTag;
  t.tag = tag;
  t.name = std::string(TagText(tag));
  return InsertHtmlElement(t);
}

void TreeBuilder::InsertCharacters(std::string_view text) {
  if (text.empty()) return;
  Location where = AppropriatePlaceForInserting();
  if (where.parent->type == NodeType::kDocument) return;
  Node* previous = where.before ? where.before->prev_sibling : where.parent->last_child;
  if (previous && previous->type == NodeType::kText) {
    // Append in place while the reserved room lasts; otherwise move to a block twice the size,
    // so a text node grown piece by piece costs linear time overall.
    std::size_t old_size = previous->data.size();
    std::size_t new_size = old_size + text.size();
    char* data = const_cast<char*>(previous->data.data());
    if (new_size > previous->data_capacity) {
      std::size_t capacity = std::max<std::size_t>(new_size * 2, 64);
      char* moved = arena_.NewChars(capacity);
      std::memcpy(moved, data, old_size);
      data = moved;
      previous->data_capacity = std::uint32_t(capacity);
    }
    std::memcpy(data + old_size, text.data(), text.size());
    previous->data = std::string_view(data, new_size);
    return;
  }
  Node* node = arena_.NewNode();
  node->type = NodeType::kText;
  node->data = arena_.CopyString(text);
  node->data_capacity = std::uint32_t(text.size());
  InsertAt(where, node);
}

void TreeBuilder::InsertComment(const Token& t, Node* parent) {
  Node* node = arena_.NewNode();
  node->type = NodeType::kComment;
  node->data = arena_.CopyString(t.data);
  if (parent) {
    AppendChild(parent, node);
  } else {
    InsertAt(AppropriatePlaceForInserting(), node);
  }
}

void TreeBuilder::ParseGenericText(Token& t, TokenizerState state) {
  InsertHtmlElement(t);
  tokenizer_.SetState(state);
  original_mode_ = mode_;
  mode_ = InsertionMode::kText;
}

// ---- The list of active formatting elements ----

int TreeBuilder::FindFormatting(const Node* element) const {
  for (int i = int(formatting_.size()) - 1; i >= 0; --i) {
    if (formatting_[i] == element) return i;
  }
  return -1;
}

std::uint64_t TreeBuilder::ArkKey(const Node* element) {
  // Equal elements have equal keys; attributes are summed so that their order does not matter.
  auto hash = [](std::string_view text) {
    std::uint64_t h = 14695981039346656037ull;
    for (char c : text) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return h;
  };
  std::uint64_t key = hash(element->name) * 31 + std::uint64_t(element->tag) * 7 + std::uint64_t(element->ns);
  for (const Attribute& a : element->Attributes()) {
    key += (hash(a.prefix) * 1000003 ^ hash(a.name)) * 1000033 ^ hash(a.value);
  }
  return key;
}

void TreeBuilder::CountInArk(std::size_t index, int delta) {
  // The entry belongs to the level of the last marker before it.
  std::size_t level = ark_levels_.size() - 1;
  for (std::size_t i = index + 1; i < formatting_.size(); ++i) level -= formatting_[i] == nullptr;
  ArkLevel& ark = ark_levels_[level];
  ark.size += delta;
  if (ark.counted) {
    if (ark.size < kArkScanLimit / 2) {
      ark.counted = false;
      ark.counts.Clear();
    } else {
      ark.counts.Add(ArkKey(formatting_[index]), delta);
    }
  } else if (ark.size > kArkScanLimit) {
    // Long enough that scanning it on every push would cost its square: count its entries.
    ark.counted = true;
    std::size_t first = index;
    while (first > 0 && formatting_[first - 1]) --first;
    for (std::size_t i = first; i < formatting_.size() && formatting_[i]; ++i)
      ark.counts.Add(ArkKey(formatting_[i]), 1);
  }
}

void TreeBuilder::InsertFormatting(std::size_t index, Node* element) {
  formatting_.insert(formatting_.begin() + std::ptrdiff_t(index), element);
  CountInArk(index, 1);
}

void TreeBuilder::EraseFormatting(std::size_t index) {
  CountInArk(index, -1);
  formatting_.erase(formatting_.begin() + std::ptrdiff_t(index));
}

void TreeBuilder::InsertMarker() {
  formatting_.push_back(nullptr);
  ark_levels_.emplace_back();
}

void TreeBuilder::PushFormatting(Node* element) {
  // "Noah's Ark": at most three equal entries after the last marker. A long list is counted by
  // key, so that it is searched only when a fourth equal entry may come.
  const ArkLevel& ark = ark_levels_.back();
  bool may_have_three = true;
  if (ark.counted) {
    may_have_three = ark.counts.Get(ArkKey(element)) >= 3;
  }
  if (may_have_three) {
    int equal = 0, earliest = -1;
    for (int i = int(formatting_.size()) - 1; i >= 0 && formatting_[i]; --i) {
      const Node* e = formatting_[i];
      if (e->tag == element->tag && e->ns == element->ns && e->name == element->name && SameAttributes(e, element)) {
        ++equal;
        earliest = i;
      }
    }
    if (equal >= 3) EraseFormatting(std::size_t(earliest));
  }
  InsertFormatting(formatting_.size(), element);
}

void TreeBuilder::ClearFormattingToLastMarker() {
  while (!formatting_.empty()) {
    Node* e = formatting_.back();
    formatting_.pop_back();
    if (!e) {
      ark_levels_.pop_back();
      return;
    }
  }
  ark_levels_.assign(1, {});
}

void TreeBuilder::ReconstructActiveFormattingElements() {
  if (formatting_.empty()) return;
  std::size_t i = formatting_.size() - 1;
  if (!formatting_[i] || formatting_[i]->on_open_stack) return;
  // Rewind to the entry after the last marker or open element, then create forward.
  while (i > 0) {
    Node* e = formatting_[i - 1];
    if (!e || e->on_open_stack) break;
    --i;
  }
  // Each clone spends one unit of a budget that grows with the input read; entries the budget no
  // longer covers leave the list, so they are neither re-created nor walked over again.
  std::size_t budget = tokenizer_.Consumed() / kInputBytesPerReconstructedElement + kReconstructedElementsAllowance;
  for (; i < formatting_.size(); ++i) {
    if (reconstructed_ >= budget) {
      while (formatting_.size() > i) EraseFormatting(formatting_.size() - 1);
      return;
    }
    ++reconstructed_;
    Node* clone = CloneElement(formatting_[i]);
    InsertAt(PlaceForElement(), clone);
    Push(clone);
    formatting_[i] = clone;
  }
}

bool TreeBuilder::AdoptionAgency(Token& t) {
  Tag subject = t.tag;
  Node* current = CurrentNode();
  if (current->Is(subject) && FindFormatting(current) < 0) {
    Pop();
    return true;
  }
  for (int outer = 0; outer < 8; ++outer) {
    int formatting_index = -1;
    for (int i = int(formatting_.size()) - 1; i >= 0 && formatting_[i]; --i) {
      if (formatting_[i]->Is(subject)) {
        formatting_index = i;
        break;
      }
    }
    if (formatting_index < 0) return false;
    Node* formatting = formatting_[formatting_index];
    if (!formatting->on_open_stack) {
      EraseFormatting(std::size_t(formatting_index));
      return true;
    }
    if (!HasElementInScope(formatting)) return true;

    int stack_index = PositionOnStack(formatting);
    int furthest_index = -1;
    for (int i = stack_index + 1; i < int(open_elements_.size()); ++i) {
      if (IsSpecialElement(open_elements_[i])) {
        furthest_index = i;
        break;
      }
    }
    if (furthest_index < 0) {
      while (CurrentNode() != formatting) Pop();
      Pop();
      EraseFormatting(std::size_t(formatting_index));
      return true;
    }
    // Nodes move: document order no longer follows insertion order until renumbered below.
    bool reindex = indexed_in_order_;
    indexed_in_order_ = false;
    Node* furthest = open_elements_[furthest_index];
    Node* common_ancestor = open_elements_[stack_index - 1];
    int bookmark = formatting_index;
    Node* last_node = furthest;
    int node_index = furthest_index;
    bool stack_shifted = false;  // entries above the furthest block moved
    for (int inner = 1;; ++inner) {
      --node_index;
      Node* node = open_elements_[node_index];
      if (node == formatting) break;
      int entry = FindFormatting(node);
      if (inner > 3 && entry >= 0) {
        EraseFormatting(std::size_t(entry));
        if (entry < bookmark) --bookmark;
        entry = -1;
      }
      if (entry < 0) {
        open_elements_.erase(open_elements_.begin() + node_index);
        CountOnStack(node, false);
        --furthest_index;
        stack_shifted = true;
        continue;
      }
      Node* clone = CloneElement(node);
      formatting_[entry] = clone;
      open_elements_[node_index] = clone;
      CountOnStack(node, false);
      CountOnStack(clone, true);
      if (last_node == furthest) bookmark = entry + 1;
      Detach(last_node);
      AppendChild(clone, last_node);
      last_node = clone;
    }
    Detach(last_node);
    InsertAt(AppropriatePlaceForInserting(common_ancestor), last_node);
    Node* clone = CloneElement(formatting);
    while (Node* child = furthest->first_child) {
      Detach(child);
      AppendChild(clone, child);
    }
    AppendChild(furthest, clone);
    if (reindex) {
      indexed_in_order_ = true;
      ReindexAfterMove(furthest, last_node, common_ancestor);
    }
    InsertFormatting(std::size_t(bookmark), clone);
    EraseFormatting(std::size_t(FindFormatting(formatting)));
    // The formatting element leaves its place and its clone goes above the furthest block, which
    // moves down by one: the entries above the furthest block keep their places unless some were
    // removed on the way.
    auto formatting_at = open_elements_.begin() + stack_index;
    auto clone_at = open_elements_.begin() + furthest_index;
    std::move(formatting_at + 1, clone_at + 1, formatting_at);  // in place: nothing above moves
    *clone_at = clone;
    CountOnStack(formatting, false);
    CountOnStack(clone, true);
    if (stack_shifted) {
      ReindexStack(std::size_t(stack_index));
    } else {
      ReindexRange(std::size_t(stack_index), std::size_t(furthest_index));
    }
  }
  return true;
}

void TreeBuilder::AnyOtherEndTagInBody(Token& t) {
  // The standard walks down from the current node to the first element of that name and gives up
  // at a special element. The topmost element of that name and the topmost special element are
  // both known without a walk, so a run of such end tags over a deep stack costs no walk each.
  int at = TopmostOpen(t.tag, t.name);
  if (at < 0 || at < floors_.back()[std::size_t(Scope::kSpecial)]) return;
  Node* node = open_elements_[std::size_t(at)];
  GenerateImpliedEndTags(t.tag != Tag::kUnknown ? t.tag : Tag::kXmp);
  while (CurrentNode() != node) Pop();
  Pop();
}

}  // namespace core::html

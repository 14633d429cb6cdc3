#pragma once
// Tree construction: the standard's insertion modes over the tokenizer's tokens. Step names follow
// the standard ("reconstruct the active formatting elements", "adoption agency algorithm",
// "reset the insertion mode appropriately") so the code can be read beside it.
#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/html/arena.h"
#include "core/html/document.h"
#include "core/html/tokenizer.h"

namespace core::html {

template <class T, class... Ts>
bool IsOneOf(T value, Ts... candidates) {
  return ((value == candidates) || ...);
}

// Start tags that the modes after the head (in body, after head, in template) hand to the rules
// for in head.
inline bool IsHeadContentTag(Tag tag) {
  switch (tag) {
    case Tag::kBase:
    case Tag::kBasefont:
    case Tag::kBgsound:
    case Tag::kLink:
    case Tag::kMeta:
    case Tag::kNoframes:
    case Tag::kScript:
    case Tag::kStyle:
    case Tag::kTemplate:
    case Tag::kTitle: return true;
    default: return false;
  }
}

enum class InsertionMode : std::uint8_t {
  kInitial,
  kBeforeHtml,
  kBeforeHead,
  kInHead,
  kInHeadNoscript,
  kAfterHead,
  kInBody,
  kText,
  kInTable,
  kInTableText,
  kInCaption,
  kInColumnGroup,
  kInTableBody,
  kInRow,
  kInCell,
  kInTemplate,
  kAfterBody,
  kInFrameset,
  kAfterFrameset,
  kAfterAfterBody,
  kAfterAfterFrameset,
};

class TreeBuilder {
 public:
  TreeBuilder(Document& document, Tokenizer& tokenizer, ParseOptions options);
  void Run();

 private:
  // Dispatch.
  void ProcessToken(Token& token);
  void ProcessInMode(InsertionMode mode, Token& token);
  void ProcessCharactersInMode(InsertionMode mode, std::string_view text, Token& token);
  bool UseForeignContentRules(const Token& token) const;

  // Insertion modes (tree_builder_modes.cpp, tree_builder_body.cpp, tree_builder_table.cpp).
  void Initial(Token& t);
  void BeforeHtml(Token& t);
  void BeforeHead(Token& t);
  void InHead(Token& t);
  void InHeadNoscript(Token& t);
  void AfterHead(Token& t);
  void InBody(Token& t);
  void InBodyStartTag(Token& t);
  void InBodyEndTag(Token& t);
  void InBodyCharacters(std::string_view text);
  // Start tags in body, one handler a group of tags treated alike (tree_builder_body.cpp).
  void InBodyStartHtml(const Token& t);
  void InBodyStartBody(const Token& t);
  void InBodyStartFrameset(const Token& t);
  void InBodyStartBlock(const Token& t);
  void InBodyStartHeading(const Token& t);
  void InBodyStartPre(const Token& t);
  void InBodyStartForm(const Token& t);
  void InBodyStartListItem(const Token& t);
  void InBodyStartPlaintext(const Token& t);
  void InBodyStartButton(const Token& t);
  void InBodyStartAnchor(const Token& t);
  void InBodyStartFormattingElement(const Token& t);
  void InBodyStartNobr(const Token& t);
  void InBodyStartMarkedElement(const Token& t);
  void InBodyStartTable(const Token& t);
  void InBodyStartVoidElement(const Token& t);
  void InBodyStartInput(const Token& t);
  void InBodyStartHr(const Token& t);
  void InBodyStartTextarea(const Token& t);
  void InBodyStartRawText(Token& t);
  void InBodyStartSelect(const Token& t);
  void InBodyStartOption(const Token& t);
  void InBodyStartRubyText(const Token& t);
  void InBodyStartForeignElement(const Token& t);
  void InBodyStartOrdinaryElement(const Token& t);
  void Text(Token& t);
  void InTable(Token& t);
  void InTableStartTag(Token& t);
  void InTableEndTag(Token& t);
  void InTableCharacters(Token& t);
  void InTableStartInput(Token& t);
  void InTableStartForm(const Token& t);
  void InTableAnythingElse(Token& t);
  void InTableText(Token& t);
  void InCaption(Token& t);
  void InColumnGroup(Token& t);
  void InTableBody(Token& t);
  void InRow(Token& t);
  void InCell(Token& t);
  void InTemplate(Token& t);
  void AfterBody(Token& t);
  void InFrameset(Token& t);
  void AfterFrameset(Token& t);
  void InOrAfterFrameset(Token& t, bool after);
  void AfterAfterBody(Token& t);
  void AfterAfterFrameset(Token& t);
  void ForeignContent(Token& t);
  void StopParsing();

  // Steps the insertion modes share (tree_builder_modes.cpp, tree_builder_body.cpp,
  // tree_builder_table.cpp).
  // Switches to `mode` and hands it the token.
  void Reprocess(InsertionMode mode, Token& t);
  // A comment goes where it stands; a doctype anywhere but at the start is ignored.
  void InsertCommentOrIgnoreDoctype(const Token& t);
  // Inserts the white space a character token starts with; true when nothing else is left.
  bool InsertLeadingSpace(Token& t);
  // The same when the white space is to be handled as in body (after the body has ended).
  bool InsertLeadingSpaceInBody(Token& t);
  // Drops the white space a character token starts with; true when nothing else is left.
  bool DropLeadingSpace(Token& t);
  // What the modes around the head and the column group handle alike: white space at the start
  // of characters (inserted, or dropped before the head), comments, doctypes (ignored) and <html>
  // start tags (as in body). True when the token is used up.
  bool HandledLikeInHead(Token& t, bool insert_space);
  static Token SyntheticTag(TokenType type, Tag tag);
  // "If the stack has a p element in button scope, close a p element."
  void CloseOpenParagraph();
  Node* ReconstructAndInsert(const Token& t);
  Node* InsertVoidElement(const Token& t);  // inserted and popped at once
  // Closes an element that put a marker on the list of active formatting elements, and clears
  // the list back to that marker.
  void CloseMarkedElement(Tag tag);
  void CloseTemplate();
  // Closes the table, the row group or the row when one is in table scope; false when none is.
  bool CloseTable();
  bool CloseRowGroup();
  bool CloseRow();
  // Opens `t` after clearing the stack back to `context`, or, when `implied` is a tag, first the
  // element of that tag, in which `t` is then reprocessed; `mode` follows.
  void OpenTablePart(Token& t, std::initializer_list<Tag> context, Tag implied, InsertionMode mode);

  // Shared steps (tree_builder.cpp).
  Node* CreateElement(const Token& t, Namespace ns);
  Node* CloneElement(const Node* element);
  struct Location {
    Node* parent;
    Node* before;  // insert before this child; nullptr appends
  };
  Location AppropriatePlaceForInserting(Node* override_target = nullptr);
  Location PlaceForElement();
  void InsertAt(Location where, Node* node);
  // Numbers a newly inserted element for Document::AllElements() while the tree is built.
  void IndexInserted(Location where, Node* element);
  // After the adoption agency moved `furthest` (with its subtree), inside `moved`, into
  // `common_ancestor`.
  void ReindexAfterMove(Node* furthest, Node* moved, Node* common_ancestor);
  void FinishIndex();
  Node* InsertHtmlElement(const Token& t);
  Node* InsertForeignElement(const Token& t, Namespace ns);
  Node* InsertHtmlElementNamed(Tag tag);
  void InsertCharacters(std::string_view text);
  void InsertComment(const Token& t, Node* parent = nullptr);
  void ParseGenericText(Token& t, TokenizerState state);

  // Hostile input must not cost more than linear time and memory:
  // the tree below the stack's 512th element grows in breadth, not depth ...
  static constexpr std::size_t kMaxTreeDepth = 512;
  // ... and reconstructing the active formatting elements creates, over a whole document, at most
  // one element per 8 bytes of input read plus a fixed allowance. Pages seen on the web stay far
  // below both.
  static constexpr std::size_t kInputBytesPerReconstructedElement = 8;
  static constexpr std::size_t kReconstructedElementsAllowance = 4096;

  // kSpecial is no scope of the standard: its boundaries are the special elements, where the walk
  // of an end tag that matched no other rule gives up.
  enum class Scope { kDefault, kListItem, kButton, kTable, kSpecial };
  using ScopeFloors = std::array<int, 5>;  // by Scope; -1: no boundary
  void CountOnStack(Node* element, bool entering);
  ScopeFloors FloorsAbove(std::size_t position) const;
  void ReindexStack(std::size_t from);  // after the stack changed at `from` and above
  // After the stack changed between `first` and `last` only, with the same tags in that range.
  void ReindexRange(std::size_t first, std::size_t last);
  int PositionOnStack(const Node* element) const;  // -1 when not on the stack
  // The topmost HTML element on the stack that an end tag of this tag (and name, for unknown
  // tags) closes; -1 when none is open.
  int TopmostOpen(Tag tag, std::string_view name) const;
  static std::uint32_t OpenCount(const std::unordered_map<std::string, std::uint32_t>& counts, std::string_view name);
  void Push(Node* element);
  void Pop();
  void RemoveFromStack(Node* element);
  Node* CurrentNode() const { return open_elements_.empty() ? nullptr : open_elements_.back(); }
  Node* AdjustedCurrentNode() const { return CurrentNode(); }
  bool CurrentIs(Tag tag) const { return CurrentNode() && CurrentNode()->Is(tag); }
  bool StackHas(Tag tag) const { return !tag_positions_[std::size_t(tag)].empty(); }
  bool StackContains(const Node* element) const;
  void PopUntilTagPopped(Tag tag);
  template <class Pred>
  void PopUntilPopped(Pred pred) {
    while (!open_elements_.empty()) {
      bool last = pred(CurrentNode());
      Pop();
      if (last) return;
    }
  }

  bool HasInScope(Tag tag, Scope scope = Scope::kDefault) const;
  bool HasElementInScope(const Node* element) const;
  bool HasHeadingInScope() const;
  void GenerateImpliedEndTags(Tag except = Tag::kUnknown);
  void GenerateAllImpliedEndTagsThoroughly();
  void ClosePElement();
  void ResetInsertionMode();
  void ClearStackBackTo(std::initializer_list<Tag> tags);

  // Active formatting elements; nullptr entries are markers.
  void PushFormatting(Node* element);
  void InsertMarker();
  void InsertFormatting(std::size_t index, Node* element);
  void EraseFormatting(std::size_t index);
  static std::uint64_t ArkKey(const Node* element);
  void CountInArk(std::size_t index, int delta);
  void ClearFormattingToLastMarker();
  void ReconstructActiveFormattingElements();
  int FindFormatting(const Node* element) const;
  bool AdoptionAgency(Token& t);
  void AnyOtherEndTagInBody(Token& t);

  void CloseCell();
  void AdjustMathMlAttributes(Node* element);
  void AdjustForeignAttributes(Node* element);

  Document& document_;
  Arena& arena_;
  Tokenizer& tokenizer_;
  ParseOptions options_;
  InsertionMode mode_ = InsertionMode::kInitial;
  InsertionMode original_mode_ = InsertionMode::kInitial;
  std::vector<InsertionMode> template_modes_;
  std::vector<Node*> open_elements_;
  // Scope tests without a walk over the stack: where each HTML tag sits on the stack (ascending),
  // and for each stack entry the position of the nearest boundary of each scope at or below it.
  std::array<std::vector<std::uint32_t>, 256> tag_positions_;
  std::vector<ScopeFloors> floors_;
  // The same for HTML elements of unknown tag, by name: each name seen gets a number, each number
  // the stack positions that hold an element of that name (ascending), and stack_unknown_names_
  // the number of each stack entry (kNoName for the others) as of the last push, pop or reindex.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
  };
  static constexpr std::uint32_t kNoName = UINT32_MAX;
  std::unordered_map<std::string, std::uint32_t, NameHash, std::equal_to<>> unknown_name_numbers_;
  std::vector<std::vector<std::uint32_t>> unknown_name_positions_;
  std::vector<std::uint32_t> stack_unknown_names_;
  void PushUnknownName(std::size_t position);
  std::unordered_map<std::string, std::uint32_t> open_foreign_names_;  // SVG/MathML, by lower-case name
  std::size_t reconstructed_ = 0;  // elements created by reconstructing the formatting list
  std::vector<Node*> formatting_;
  // For each marker level (the first before any marker), its entries; past kArkScanLimit entries
  // they are also counted by ArkKey.
  static constexpr std::size_t kArkScanLimit = 32;
  // Counts by key in one flat open-addressed table: a long list is probed on every push, and the
  // cache misses of a node-based map made a list of N distinct entries cost more than N times one.
  // A slot keeps 32 bits of the key: keys that share them share a count, which at worst sends a
  // push to the exact scan (a count only tells when a scan is needed).
  class KeyCounts {
   public:
    std::uint32_t Get(std::uint64_t key) const {
      if (slots_.empty()) return 0;
      std::uint32_t tag = Tag32(key);
      for (std::size_t i = Home(tag);; i = (i + 1) & (slots_.size() - 1)) {
        if (slots_[i].tag == 0) return 0;
        if (slots_[i].tag == tag) return slots_[i].count;
      }
    }
    void Add(std::uint64_t key, int delta) {
      if ((used_ + 1) * 4 > slots_.size() * 3) Grow();
      Insert(Tag32(key)).count += std::uint32_t(delta);
    }
    void Clear() {
      slots_.clear();
      used_ = 0;
    }

   private:
    struct Slot {
      std::uint32_t tag = 0;  // 0: empty
      std::uint32_t count = 0;
    };
    // Keys are sums of hashes whose low bits repeat: the product's high bits spread them.
    static std::uint32_t Tag32(std::uint64_t key) {
      auto tag = std::uint32_t((key * 0x9E3779B97F4A7C15ull) >> 32);
      return tag != 0 ? tag : 1;
    }
    std::size_t Home(std::uint32_t tag) const { return tag & (slots_.size() - 1); }
    Slot& Insert(std::uint32_t tag) {
      std::size_t i = Home(tag);
      while (slots_[i].tag != 0 && slots_[i].tag != tag) i = (i + 1) & (slots_.size() - 1);
      if (slots_[i].tag == 0) {
        slots_[i].tag = tag;
        ++used_;
      }
      return slots_[i];
    }
    void Grow() {
      std::vector<Slot> old = std::move(slots_);
      slots_.assign(old.empty() ? 64 : old.size() * 2, Slot{});
      used_ = 0;
      for (const Slot& slot : old) {
        if (slot.tag != 0) Insert(slot.tag).count += slot.count;
      }
    }
    std::vector<Slot> slots_;  // a power of two in size, at most three quarters used
    std::size_t used_ = 0;
  };
  struct ArkLevel {
    std::size_t size = 0;
    bool counted = false;
    KeyCounts counts;
  };
  std::vector<ArkLevel> ark_levels_ = std::vector<ArkLevel>(1);
  Node* head_ = nullptr;
  Node* form_ = nullptr;
  bool frameset_ok_ = true;
  bool foster_parenting_ = false;
  bool ignore_next_line_feed_ = false;
  bool done_ = false;
  // Elements are numbered as they are inserted as long as each goes in as the last child of an
  // element on the tree's rightmost path, which keeps insertion order equal to document order;
  // anything else (foster parenting, the adoption agency's moves, template contents) sends the
  // document back to a full walk once the tree is built. `rightmost_` holds that path, root first.
  bool indexed_in_order_ = true;
  std::vector<Node*> rightmost_;
  // Nodes walked to renumber after the adoption agency's moves; past a budget that grows with the
  // input read, the document goes back to one walk at the end, so misnested tags cost linear time.
  std::size_t reindex_work_ = 0;
  std::string pending_table_text_;
  bool pending_table_text_has_non_space_ = false;
};

}  // namespace core::html

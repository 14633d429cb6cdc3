// The table insertion modes, with foster parenting of misplaced content.
#include "core/html/text_util.h"
#include "core/html/tree_builder.h"

namespace core::html {
namespace {

template <class T, class... Ts>
bool IsOneOf(T value, Ts... candidates) {
  return ((value == candidates) || ...);
}

}  // namespace

void TreeBuilder::InTable(Token& t) {
  switch (t.type) {
    case TokenType::kCharacters: {
      Node* current = CurrentNode();
      if (current->ns == Namespace::kHtml &&
          IsOneOf(current->tag, Tag::kTable, Tag::kTbody, Tag::kTemplate, Tag::kTfoot,
                  Tag::kThead, Tag::kTr)) {
        pending_table_text_.clear();
        pending_table_text_has_non_space_ = false;
        original_mode_ = mode_;
        mode_ = InsertionMode::kInTableText;
        return InTableText(t);
      }
      break;
    }
    case TokenType::kComment:
      InsertComment(t);
      return;
    case TokenType::kDoctype:
      return;
    case TokenType::kStartTag:
      switch (t.tag) {
        case Tag::kCaption:
          ClearStackBackTo({Tag::kTable});
          InsertMarker();
          InsertHtmlElement(t);
          mode_ = InsertionMode::kInCaption;
          return;
        case Tag::kColgroup:
          ClearStackBackTo({Tag::kTable});
          InsertHtmlElement(t);
          mode_ = InsertionMode::kInColumnGroup;
          return;
        case Tag::kCol:
          ClearStackBackTo({Tag::kTable});
          InsertHtmlElementNamed(Tag::kColgroup);
          mode_ = InsertionMode::kInColumnGroup;
          return ProcessInMode(mode_, t);
        case Tag::kTbody: case Tag::kTfoot: case Tag::kThead:
          ClearStackBackTo({Tag::kTable});
          InsertHtmlElement(t);
          mode_ = InsertionMode::kInTableBody;
          return;
        case Tag::kTd: case Tag::kTh: case Tag::kTr:
          ClearStackBackTo({Tag::kTable});
          InsertHtmlElementNamed(Tag::kTbody);
          mode_ = InsertionMode::kInTableBody;
          return ProcessInMode(mode_, t);
        case Tag::kTable:
          if (!HasInScope(Tag::kTable, Scope::kTable)) return;
          PopUntilTagPopped(Tag::kTable);
          ResetInsertionMode();
          return ProcessInMode(mode_, t);
        case Tag::kStyle: case Tag::kScript: case Tag::kTemplate:
          return InHead(t);
        case Tag::kInput: {
          bool hidden = false;
          for (const TokenAttribute& a : t.attributes) {
            if (a.name == "type") hidden = EqualsIgnoringAsciiCase(a.value, "hidden");
          }
          if (!hidden) break;
          InsertHtmlElement(t);
          Pop();
          return;
        }
        case Tag::kForm:
          if (StackHas(Tag::kTemplate) || form_) return;
          form_ = InsertHtmlElement(t);
          Pop();
          return;
        default:
          break;
      }
      break;
    case TokenType::kEndTag:
      switch (t.tag) {
        case Tag::kTable:
          if (!HasInScope(Tag::kTable, Scope::kTable)) return;
          PopUntilTagPopped(Tag::kTable);
          ResetInsertionMode();
          return;
        case Tag::kBody: case Tag::kCaption: case Tag::kCol: case Tag::kColgroup: case Tag::kHtml:
        case Tag::kTbody: case Tag::kTd: case Tag::kTfoot: case Tag::kTh: case Tag::kThead:
        case Tag::kTr:
          return;
        case Tag::kTemplate:
          return InHead(t);
        default:
          break;
      }
      break;
    case TokenType::kEndOfFile:
      return InBody(t);
  }
  // Anything else goes where it would in the body, but in front of the table.
  foster_parenting_ = true;
  InBody(t);
  foster_parenting_ = false;
}

void TreeBuilder::InTableText(Token& t) {
  if (t.type == TokenType::kCharacters) {
    for (char c : t.characters) {
      if (c == '\0') continue;
      pending_table_text_.push_back(c);
      if (!IsHtmlSpace(c)) pending_table_text_has_non_space_ = true;
    }
    return;
  }
  if (pending_table_text_has_non_space_) {
    foster_parenting_ = true;
    InBodyCharacters(pending_table_text_);
    foster_parenting_ = false;
  } else {
    InsertCharacters(pending_table_text_);
  }
  pending_table_text_.clear();
  pending_table_text_has_non_space_ = false;
  mode_ = original_mode_;
  ProcessInMode(mode_, t);
}

void TreeBuilder::InCaption(Token& t) {
  bool end_caption = t.type == TokenType::kEndTag && t.tag == Tag::kCaption;
  bool closes = (t.type == TokenType::kStartTag &&
                 IsOneOf(t.tag, Tag::kCaption, Tag::kCol, Tag::kColgroup, Tag::kTbody, Tag::kTd,
                         Tag::kTfoot, Tag::kTh, Tag::kThead, Tag::kTr)) ||
                (t.type == TokenType::kEndTag && t.tag == Tag::kTable);
  if (end_caption || closes) {
    if (!HasInScope(Tag::kCaption, Scope::kTable)) return;
    GenerateImpliedEndTags();
    PopUntilTagPopped(Tag::kCaption);
    ClearFormattingToLastMarker();
    mode_ = InsertionMode::kInTable;
    if (closes) ProcessInMode(mode_, t);
    return;
  }
  if (t.type == TokenType::kEndTag &&
      IsOneOf(t.tag, Tag::kBody, Tag::kCol, Tag::kColgroup, Tag::kHtml, Tag::kTbody, Tag::kTd,
              Tag::kTfoot, Tag::kTh, Tag::kThead, Tag::kTr)) {
    return;
  }
  InBody(t);
}

void TreeBuilder::InColumnGroup(Token& t) {
  switch (t.type) {
    case TokenType::kCharacters: {
      std::size_t n = 0;
      while (n < t.characters.size() && IsHtmlSpace(t.characters[n])) ++n;
      InsertCharacters(t.characters.substr(0, n));
      t.characters.remove_prefix(n);
      if (t.characters.empty()) return;
      break;
    }
    case TokenType::kComment:
      InsertComment(t);
      return;
    case TokenType::kDoctype:
      return;
    case TokenType::kStartTag:
      if (t.tag == Tag::kHtml) return InBody(t);
      if (t.tag == Tag::kCol) {
        InsertHtmlElement(t);
        Pop();
        return;
      }
      if (t.tag == Tag::kTemplate) return InHead(t);
      break;
    case TokenType::kEndTag:
      if (t.tag == Tag::kColgroup) {
        if (!CurrentIs(Tag::kColgroup)) return;
        Pop();
        mode_ = InsertionMode::kInTable;
        return;
      }
      if (t.tag == Tag::kCol) return;
      if (t.tag == Tag::kTemplate) return InHead(t);
      break;
    case TokenType::kEndOfFile:
      return InBody(t);
  }
  if (!CurrentIs(Tag::kColgroup)) return;
  Pop();
  mode_ = InsertionMode::kInTable;
  ProcessInMode(mode_, t);
}

void TreeBuilder::InTableBody(Token& t) {
  if (t.type == TokenType::kStartTag) {
    if (t.tag == Tag::kTr) {
      ClearStackBackTo({Tag::kTbody, Tag::kTfoot, Tag::kThead});
      InsertHtmlElement(t);
      mode_ = InsertionMode::kInRow;
      return;
    }
    if (t.tag == Tag::kTh || t.tag == Tag::kTd) {
      ClearStackBackTo({Tag::kTbody, Tag::kTfoot, Tag::kThead});
      InsertHtmlElementNamed(Tag::kTr);
      mode_ = InsertionMode::kInRow;
      return ProcessInMode(mode_, t);
    }
  }
  bool end = t.type == TokenType::kEndTag;
  if (end && IsOneOf(t.tag, Tag::kTbody, Tag::kTfoot, Tag::kThead)) {
    if (!HasInScope(t.tag, Scope::kTable)) return;
    ClearStackBackTo({Tag::kTbody, Tag::kTfoot, Tag::kThead});
    Pop();
    mode_ = InsertionMode::kInTable;
    return;
  }
  if ((t.type == TokenType::kStartTag &&
       IsOneOf(t.tag, Tag::kCaption, Tag::kCol, Tag::kColgroup, Tag::kTbody, Tag::kTfoot,
               Tag::kThead)) ||
      (end && t.tag == Tag::kTable)) {
    if (!HasInScope(Tag::kTbody, Scope::kTable) && !HasInScope(Tag::kThead, Scope::kTable) &&
        !HasInScope(Tag::kTfoot, Scope::kTable)) {
      return;
    }
    ClearStackBackTo({Tag::kTbody, Tag::kTfoot, Tag::kThead});
    Pop();
    mode_ = InsertionMode::kInTable;
    return ProcessInMode(mode_, t);
  }
  if (end && IsOneOf(t.tag, Tag::kBody, Tag::kCaption, Tag::kCol, Tag::kColgroup, Tag::kHtml,
                     Tag::kTd, Tag::kTh, Tag::kTr)) {
    return;
  }
  InTable(t);
}

void TreeBuilder::InRow(Token& t) {
  bool start = t.type == TokenType::kStartTag;
  bool end = t.type == TokenType::kEndTag;
  if (start && (t.tag == Tag::kTh || t.tag == Tag::kTd)) {
    ClearStackBackTo({Tag::kTr});
    InsertHtmlElement(t);
    mode_ = InsertionMode::kInCell;
    InsertMarker();
    return;
  }
  if (end && t.tag == Tag::kTr) {
    if (!HasInScope(Tag::kTr, Scope::kTable)) return;
    ClearStackBackTo({Tag::kTr});
    Pop();
    mode_ = InsertionMode::kInTableBody;
    return;
  }
  if ((start && IsOneOf(t.tag, Tag::kCaption, Tag::kCol, Tag::kColgroup, Tag::kTbody,
                        Tag::kTfoot, Tag::kThead, Tag::kTr)) ||
      (end && t.tag == Tag::kTable)) {
    if (!HasInScope(Tag::kTr, Scope::kTable)) return;
    ClearStackBackTo({Tag::kTr});
    Pop();
    mode_ = InsertionMode::kInTableBody;
    return ProcessInMode(mode_, t);
  }
  if (end && IsOneOf(t.tag, Tag::kTbody, Tag::kTfoot, Tag::kThead)) {
    if (!HasInScope(t.tag, Scope::kTable) || !HasInScope(Tag::kTr, Scope::kTable)) return;
    ClearStackBackTo({Tag::kTr});
    Pop();
    mode_ = InsertionMode::kInTableBody;
    return ProcessInMode(mode_, t);
  }
  if (end && IsOneOf(t.tag, Tag::kBody, Tag::kCaption, Tag::kCol, Tag::kColgroup, Tag::kHtml,
                     Tag::kTd, Tag::kTh)) {
    return;
  }
  InTable(t);
}

void TreeBuilder::CloseCell() {
  GenerateImpliedEndTags();
  PopUntilPopped([](const Node* n) { return n->Is(Tag::kTd) || n->Is(Tag::kTh); });
  ClearFormattingToLastMarker();
  mode_ = InsertionMode::kInRow;
}

void TreeBuilder::InCell(Token& t) {
  bool start = t.type == TokenType::kStartTag;
  bool end = t.type == TokenType::kEndTag;
  if (end && (t.tag == Tag::kTd || t.tag == Tag::kTh)) {
    if (!HasInScope(t.tag, Scope::kTable)) return;
    GenerateImpliedEndTags();
    PopUntilTagPopped(t.tag);
    ClearFormattingToLastMarker();
    mode_ = InsertionMode::kInRow;
    return;
  }
  if (start && IsOneOf(t.tag, Tag::kCaption, Tag::kCol, Tag::kColgroup, Tag::kTbody, Tag::kTd,
                       Tag::kTfoot, Tag::kTh, Tag::kThead, Tag::kTr)) {
    if (!HasInScope(Tag::kTd, Scope::kTable) && !HasInScope(Tag::kTh, Scope::kTable)) return;
    CloseCell();
    return ProcessInMode(mode_, t);
  }
  if (end && IsOneOf(t.tag, Tag::kBody, Tag::kCaption, Tag::kCol, Tag::kColgroup, Tag::kHtml)) {
    return;
  }
  if (end && IsOneOf(t.tag, Tag::kTable, Tag::kTbody, Tag::kTfoot, Tag::kThead, Tag::kTr)) {
    if (!HasInScope(t.tag, Scope::kTable)) return;
    CloseCell();
    return ProcessInMode(mode_, t);
  }
  InBody(t);
}

}  // namespace core::html

// The table insertion modes, with foster parenting of misplaced content.
#include "core/html/text_util.h"
#include "core/html/tree_builder.h"

namespace core::html {

// Each token kind is sent to its own handler; end of file is handled as in the body.
void TreeBuilder::InTable(Token& t) {
  switch (t.type) {
    case TokenType::kCharacters: return InTableCharacters(t);
    case TokenType::kComment:
    case TokenType::kDoctype: return InsertCommentOrIgnoreDoctype(t);
    case TokenType::kStartTag: return InTableStartTag(t);
    case TokenType::kEndTag: return InTableEndTag(t);
    case TokenType::kEndOfFile: return InBody(t);
  }
}

void TreeBuilder::InTableStartTag(Token& t) {
  switch (t.tag) {
    case Tag::kCaption:
      // The marker confines active formatting inside the caption.
      ClearStackBackTo({Tag::kTable});
      InsertMarker();
      InsertHtmlElement(t);
      mode_ = InsertionMode::kInCaption;
      return;
    // With kUnknown the token's own element is inserted and the mode set. With a tag, that element
    // is implied and the token reprocessed. Example: <td> straight in a table implies a tbody,
    // then in-table-body implies a tr, then in-row opens the cell.
    case Tag::kColgroup: return OpenTablePart(t, {Tag::kTable}, Tag::kUnknown, InsertionMode::kInColumnGroup);
    case Tag::kCol: return OpenTablePart(t, {Tag::kTable}, Tag::kColgroup, InsertionMode::kInColumnGroup);
    case Tag::kTbody:
    case Tag::kTfoot:
    case Tag::kThead: return OpenTablePart(t, {Tag::kTable}, Tag::kUnknown, InsertionMode::kInTableBody);
    case Tag::kTd:
    case Tag::kTh:
    case Tag::kTr: return OpenTablePart(t, {Tag::kTable}, Tag::kTbody, InsertionMode::kInTableBody);
    case Tag::kTable:
      // A table start tag inside a table ends the open one and starts another.
      if (CloseTable()) ProcessInMode(mode_, t);
      return;
    case Tag::kStyle:
    case Tag::kScript:
    case Tag::kTemplate: return InHead(t);
    case Tag::kInput: return InTableStartInput(t);
    case Tag::kForm: return InTableStartForm(t);
    default: return InTableAnythingElse(t);
  }
}

void TreeBuilder::InTableEndTag(Token& t) {
  switch (t.tag) {
    case Tag::kTable: CloseTable(); return;
    case Tag::kBody:
    case Tag::kCaption:
    case Tag::kCol:
    case Tag::kColgroup:
    case Tag::kHtml:
    case Tag::kTbody:
    case Tag::kTd:
    case Tag::kTfoot:
    case Tag::kTh:
    case Tag::kThead:
    // These end tags are ignored in a table.
    case Tag::kTr: return;
    case Tag::kTemplate: return InHead(t);
    default: return InTableAnythingElse(t);
  }
}

// Text where rows and cells belong is collected: white space stays where it is, anything else is
// moved in front of the table.
void TreeBuilder::InTableCharacters(Token& t) {
  Node* current = CurrentNode();
  // Text whose current node is one of these table parts is buffered in in-table-text. The current
  // mode is saved so the token after the text returns to it.
  if (current->ns == Namespace::kHtml &&
      IsOneOf(current->tag, Tag::kTable, Tag::kTbody, Tag::kTemplate, Tag::kTfoot, Tag::kThead, Tag::kTr)) {
    pending_table_text_.clear();
    pending_table_text_has_non_space_ = false;
    original_mode_ = mode_;
    mode_ = InsertionMode::kInTableText;
    return InTableText(t);
  }
  InTableAnythingElse(t);
}

// Only a hidden input may sit in a table, and only as an empty element.
void TreeBuilder::InTableStartInput(Token& t) {
  bool hidden = false;
  for (const TokenAttribute& a : t.attributes) {
    // If several type attributes appear, the last one decides; "HIDDEN" also matches.
    if (a.name == "type") hidden = EqualsIgnoringAsciiCase(a.value, "hidden");
  }
  if (!hidden) return InTableAnythingElse(t);
  InsertVoidElement(t);
}

// A form in a table holds nothing: it is inserted and closed at once.
void TreeBuilder::InTableStartForm(const Token& t) {
  // Ignored while a template is open or a form is already recorded. Otherwise form_ keeps the new
  // element.
  if (StackHas(Tag::kTemplate) || form_) return;
  form_ = InsertVoidElement(t);
}

// Anything else goes where it would in the body, but in front of the table.
void TreeBuilder::InTableAnythingElse(Token& t) {
  // The flag is set only for this one InBody call and cleared right after it.
  foster_parenting_ = true;
  InBody(t);
  foster_parenting_ = false;
}

// ClearStackBackTo runs first, so the part is opened under the nearest context element or an html
// or template element.
void TreeBuilder::OpenTablePart(Token& t, std::initializer_list<Tag> context, Tag implied, InsertionMode mode) {
  ClearStackBackTo(context);
  if (implied == Tag::kUnknown) {
    InsertHtmlElement(t);
    mode_ = mode;
    return;
  }
  InsertHtmlElementNamed(implied);
  Reprocess(mode, t);
}

// Returns false and changes nothing when no table is in table scope. Callers use the result to
// decide whether to redispatch the token.
bool TreeBuilder::CloseTable() {
  if (!HasInScope(Tag::kTable, Scope::kTable)) return false;
  PopUntilTagPopped(Tag::kTable);
  ResetInsertionMode();
  return true;
}

// Succeeds if any row group is in table scope. The stack is cleared to the nearest row group,
// which is then popped.
bool TreeBuilder::CloseRowGroup() {
  if (!HasInScope(Tag::kTbody, Scope::kTable) && !HasInScope(Tag::kThead, Scope::kTable) &&
      !HasInScope(Tag::kTfoot, Scope::kTable)) {
    return false;
  }
  ClearStackBackTo({Tag::kTbody, Tag::kTfoot, Tag::kThead});
  Pop();
  mode_ = InsertionMode::kInTable;
  return true;
}

// Returns false when no tr is in table scope; otherwise it clears to the tr, pops it and moves to
// in-table-body.
bool TreeBuilder::CloseRow() {
  if (!HasInScope(Tag::kTr, Scope::kTable)) return false;
  ClearStackBackTo({Tag::kTr});
  Pop();
  mode_ = InsertionMode::kInTableBody;
  return true;
}

// Character tokens are buffered with NULs skipped. The first other token flushes the buffer. If
// any non-space was seen, all the text goes through the body's handling with foster parenting on;
// otherwise it is inserted in place. Example: " \n" stays put, while " x " is handled whole. The
// token is then reprocessed in original_mode_.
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
  Reprocess(original_mode_, t);
}

void TreeBuilder::InCaption(Token& t) {
  bool end_caption = t.type == TokenType::kEndTag && t.tag == Tag::kCaption;
  bool closes = (t.type == TokenType::kStartTag && IsOneOf(t.tag, Tag::kCaption, Tag::kCol, Tag::kColgroup, Tag::kTbody,
                                                           Tag::kTd, Tag::kTfoot, Tag::kTh, Tag::kThead, Tag::kTr)) ||
                (t.type == TokenType::kEndTag && t.tag == Tag::kTable);
  // </caption>, a table-part start tag or </table> closes the caption if one is in table scope.
  // Only the last two are then reprocessed in in-table.
  if (end_caption || closes) {
    if (!HasInScope(Tag::kCaption, Scope::kTable)) return;
    CloseMarkedElement(Tag::kCaption);
    mode_ = InsertionMode::kInTable;
    if (closes) ProcessInMode(mode_, t);
    return;
  }
  if (t.type == TokenType::kEndTag && IsOneOf(t.tag, Tag::kBody, Tag::kCol, Tag::kColgroup, Tag::kHtml, Tag::kTbody,
                                              Tag::kTd, Tag::kTfoot, Tag::kTh, Tag::kThead, Tag::kTr)) {
    return;
  }
  InBody(t);
}

// Only col elements and head-like tokens stay in a column group. Anything else pops the colgroup
// and is reprocessed in in-table, or is dropped when the current node is not a colgroup.
void TreeBuilder::InColumnGroup(Token& t) {
  if (HandledLikeInHead(t, true)) return;
  switch (t.type) {
    case TokenType::kStartTag:
      if (t.tag == Tag::kCol) {
        InsertVoidElement(t);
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
    case TokenType::kEndOfFile: return InBody(t);
    default: break;
  }
  if (!CurrentIs(Tag::kColgroup)) return;
  Pop();
  Reprocess(InsertionMode::kInTable, t);
}

void TreeBuilder::InTableBody(Token& t) {
  bool start = t.type == TokenType::kStartTag;
  bool end = t.type == TokenType::kEndTag;
  const auto row_group = {Tag::kTbody, Tag::kTfoot, Tag::kThead};
  if (start && t.tag == Tag::kTr) {
    return OpenTablePart(t, row_group, Tag::kUnknown, InsertionMode::kInRow);
  }
  if (start && (t.tag == Tag::kTh || t.tag == Tag::kTd)) {
    return OpenTablePart(t, row_group, Tag::kTr, InsertionMode::kInRow);
  }
  if (end && IsOneOf(t.tag, Tag::kTbody, Tag::kTfoot, Tag::kThead)) {
    // The named group must be in scope; CloseRowGroup then pops whichever row group is current.
    if (HasInScope(t.tag, Scope::kTable)) CloseRowGroup();
    return;
  }
  if ((start && IsOneOf(t.tag, Tag::kCaption, Tag::kCol, Tag::kColgroup, Tag::kTbody, Tag::kTfoot, Tag::kThead)) ||
      (end && t.tag == Tag::kTable)) {
    // These tokens close the current row group and are reprocessed in in-table. They are ignored
    // if no row group is in scope.
    if (CloseRowGroup()) ProcessInMode(mode_, t);
    return;
  }
  if (end &&
      IsOneOf(t.tag, Tag::kBody, Tag::kCaption, Tag::kCol, Tag::kColgroup, Tag::kHtml, Tag::kTd, Tag::kTh, Tag::kTr)) {
    return;
  }
  InTable(t);
}

void TreeBuilder::InRow(Token& t) {
  bool start = t.type == TokenType::kStartTag;
  bool end = t.type == TokenType::kEndTag;
  if (start && (t.tag == Tag::kTh || t.tag == Tag::kTd)) {
    OpenTablePart(t, {Tag::kTr}, Tag::kUnknown, InsertionMode::kInCell);
    // The marker follows the cell element, so formatting opened inside the cell ends with it.
    InsertMarker();
    return;
  }
  if (end && t.tag == Tag::kTr) {
    CloseRow();
    return;
  }
  if ((start &&
       IsOneOf(t.tag, Tag::kCaption, Tag::kCol, Tag::kColgroup, Tag::kTbody, Tag::kTfoot, Tag::kThead, Tag::kTr)) ||
      (end && t.tag == Tag::kTable)) {
    if (CloseRow()) ProcessInMode(mode_, t);
    return;
  }
  if (end && IsOneOf(t.tag, Tag::kTbody, Tag::kTfoot, Tag::kThead)) {
    // A row-group end tag first closes the row and is then reprocessed in in-table-body to close
    // the group.
    if (HasInScope(t.tag, Scope::kTable) && CloseRow()) ProcessInMode(mode_, t);
    return;
  }
  if (end && IsOneOf(t.tag, Tag::kBody, Tag::kCaption, Tag::kCol, Tag::kColgroup, Tag::kHtml, Tag::kTd, Tag::kTh)) {
    return;
  }
  InTable(t);
}

// Pops through the nearest td or th and clears formatting back to the marker placed when the cell
// opened.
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
    CloseMarkedElement(t.tag);
    mode_ = InsertionMode::kInRow;
    return;
  }
  if (start && IsOneOf(t.tag, Tag::kCaption, Tag::kCol, Tag::kColgroup, Tag::kTbody, Tag::kTd, Tag::kTfoot, Tag::kTh,
                       Tag::kThead, Tag::kTr)) {
    // A table-part start tag closes the open cell and is reprocessed in in-row. It is ignored when
    // no cell is in table scope.
    if (!HasInScope(Tag::kTd, Scope::kTable) && !HasInScope(Tag::kTh, Scope::kTable)) return;
    CloseCell();
    return ProcessInMode(mode_, t);
  }
  if (end && IsOneOf(t.tag, Tag::kBody, Tag::kCaption, Tag::kCol, Tag::kColgroup, Tag::kHtml)) {
    return;
  }
  if (end && IsOneOf(t.tag, Tag::kTable, Tag::kTbody, Tag::kTfoot, Tag::kThead, Tag::kTr)) {
    // These end tags close the cell only if their own element is in table scope, then reprocess in
    // in-row.
    if (!HasInScope(t.tag, Scope::kTable)) return;
    CloseCell();
    return ProcessInMode(mode_, t);
  }
  InBody(t);
}

}  // namespace core::html

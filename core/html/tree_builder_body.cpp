// The "in body" insertion mode: where nearly all of a page's content is built.
#include "core/html/foreign.h"
#include "core/html/text_util.h"
#include "core/html/tree_builder.h"

namespace core::html {
namespace {

bool IsHeading(Tag tag) { return tag >= Tag::kH1 && tag <= Tag::kH6; }

}  // namespace

void TreeBuilder::InBody(Token& t) {
  switch (t.type) {
    case TokenType::kCharacters: return InBodyCharacters(t.characters);
    case TokenType::kComment:
    case TokenType::kDoctype: return InsertCommentOrIgnoreDoctype(t);
    case TokenType::kStartTag: return InBodyStartTag(t);
    case TokenType::kEndTag: return InBodyEndTag(t);
    case TokenType::kEndOfFile:
      if (!template_modes_.empty()) return InTemplate(t);
      return StopParsing();
  }
}

void TreeBuilder::InBodyCharacters(std::string_view text) {
  bool reconstructed = false;
  while (!text.empty()) {
    std::size_t nul = text.find('\0');  // NUL in body text is dropped
    std::string_view piece = text.substr(0, nul);
    if (!piece.empty()) {
      if (!reconstructed) {
        ReconstructActiveFormattingElements();
        reconstructed = true;
      }
      InsertCharacters(piece);
      if (frameset_ok_) {
        for (char c : piece) {
          if (!IsHtmlSpace(c)) {
            frameset_ok_ = false;
            break;
          }
        }
      }
    }
    if (nul == std::string_view::npos) break;
    text.remove_prefix(nul + 1);
  }
}

namespace {

// Adds the token's attributes that `element` lacks (a second <html> or <body> tag does this).
void AddMissingAttributes(Arena& arena, Node* element, const Token& t) {
  std::size_t missing = 0;
  for (const TokenAttribute& a : t.attributes) {
    if (!GetAttribute(*element, a.name)) ++missing;
  }
  if (missing == 0) return;
  Attribute* merged = arena.NewAttributes(element->attribute_count + missing);
  std::size_t n = 0;
  for (const Attribute& a : element->Attributes()) merged[n++] = a;
  for (const TokenAttribute& a : t.attributes) {
    if (GetAttribute(*element, a.name)) continue;
    merged[n].name = arena.CopyString(a.name);
    merged[n].value = arena.CopyString(a.value);
    ++n;
  }
  element->attributes = merged;
  element->attribute_count = std::uint32_t(n);
}

}  // namespace

Token TreeBuilder::SyntheticTag(TokenType type, Tag tag) {
  Token t;
  t.type = type;
  t.tag = tag;
  t.name = std::string(TagText(tag));
  return t;
}

void TreeBuilder::InBodyStartTag(Token& t) {
  if (IsHeadContentTag(t.tag)) return InHead(t);
  switch (t.tag) {
    case Tag::kHtml: return InBodyStartHtml(t);
    case Tag::kBody: return InBodyStartBody(t);
    case Tag::kFrameset: return InBodyStartFrameset(t);
    case Tag::kAddress:
    case Tag::kArticle:
    case Tag::kAside:
    case Tag::kBlockquote:
    case Tag::kCenter:
    case Tag::kDetails:
    case Tag::kDialog:
    case Tag::kDir:
    case Tag::kDiv:
    case Tag::kDl:
    case Tag::kFieldset:
    case Tag::kFigcaption:
    case Tag::kFigure:
    case Tag::kFooter:
    case Tag::kHeader:
    case Tag::kHgroup:
    case Tag::kMain:
    case Tag::kMenu:
    case Tag::kNav:
    case Tag::kOl:
    case Tag::kP:
    case Tag::kSearch:
    case Tag::kSection:
    case Tag::kSummary:
    case Tag::kUl: return InBodyStartBlock(t);
    case Tag::kH1:
    case Tag::kH2:
    case Tag::kH3:
    case Tag::kH4:
    case Tag::kH5:
    case Tag::kH6: return InBodyStartHeading(t);
    case Tag::kPre:
    case Tag::kListing: return InBodyStartPre(t);
    case Tag::kForm: return InBodyStartForm(t);
    case Tag::kLi:
    case Tag::kDd:
    case Tag::kDt: return InBodyStartListItem(t);
    case Tag::kPlaintext: return InBodyStartPlaintext(t);
    case Tag::kButton: return InBodyStartButton(t);
    case Tag::kA: return InBodyStartAnchor(t);
    case Tag::kB:
    case Tag::kBig:
    case Tag::kCode:
    case Tag::kEm:
    case Tag::kFont:
    case Tag::kI:
    case Tag::kS:
    case Tag::kSmall:
    case Tag::kStrike:
    case Tag::kStrong:
    case Tag::kTt:
    case Tag::kU: return InBodyStartFormattingElement(t);
    case Tag::kNobr: return InBodyStartNobr(t);
    case Tag::kApplet:
    case Tag::kMarquee:
    case Tag::kObject: return InBodyStartMarkedElement(t);
    case Tag::kTable: return InBodyStartTable(t);
    case Tag::kArea:
    case Tag::kBr:
    case Tag::kEmbed:
    case Tag::kImg:
    case Tag::kKeygen:
    case Tag::kWbr: return InBodyStartVoidElement(t);
    case Tag::kInput: return InBodyStartInput(t);
    case Tag::kParam:
    case Tag::kSource:
    case Tag::kTrack: InsertVoidElement(t); return;
    case Tag::kHr: return InBodyStartHr(t);
    case Tag::kImage:
      // "Don't ask."
      t.tag = Tag::kImg;
      t.name = "img";
      return InBodyStartTag(t);
    case Tag::kTextarea: return InBodyStartTextarea(t);
    case Tag::kXmp:
    case Tag::kIframe:
    case Tag::kNoembed:
    case Tag::kNoscript: return InBodyStartRawText(t);
    case Tag::kSelect: return InBodyStartSelect(t);
    case Tag::kOption:
    case Tag::kOptgroup: return InBodyStartOption(t);
    case Tag::kRb:
    case Tag::kRtc:
    case Tag::kRp:
    case Tag::kRt: return InBodyStartRubyText(t);
    case Tag::kMath:
    case Tag::kSvg: return InBodyStartForeignElement(t);
    case Tag::kCaption:
    case Tag::kCol:
    case Tag::kColgroup:
    case Tag::kFrame:
    case Tag::kHead:
    case Tag::kTbody:
    case Tag::kTd:
    case Tag::kTfoot:
    case Tag::kTh:
    case Tag::kThead:
    case Tag::kTr: return;  // table parts and frames out of place
    default: return InBodyStartOrdinaryElement(t);
  }
}

void TreeBuilder::CloseOpenParagraph() {
  if (HasInScope(Tag::kP, Scope::kButton)) ClosePElement();
}

Node* TreeBuilder::ReconstructAndInsert(const Token& t) {
  ReconstructActiveFormattingElements();
  return InsertHtmlElement(t);
}

Node* TreeBuilder::InsertVoidElement(const Token& t) {
  Node* element = InsertHtmlElement(t);
  Pop();
  return element;
}

// A second <html> or <body> tag adds its attributes to the open element.
void TreeBuilder::InBodyStartHtml(const Token& t) {
  if (!StackHas(Tag::kTemplate) && !open_elements_.empty()) {
    AddMissingAttributes(arena_, open_elements_[0], t);
  }
}

void TreeBuilder::InBodyStartBody(const Token& t) {
  if (open_elements_.size() < 2 || !open_elements_[1]->Is(Tag::kBody) || StackHas(Tag::kTemplate)) {
    return;
  }
  frameset_ok_ = false;
  AddMissingAttributes(arena_, open_elements_[1], t);
}

// A frameset replaces a body that holds nothing yet that would show.
void TreeBuilder::InBodyStartFrameset(const Token& t) {
  if (open_elements_.size() < 2 || !open_elements_[1]->Is(Tag::kBody) || !frameset_ok_) return;
  Node* body = open_elements_[1];
  indexed_in_order_ = false;  // the body and its elements leave the tree
  if (Node* parent = body->parent) {
    if (body->prev_sibling) {
      body->prev_sibling->next_sibling = body->next_sibling;
    } else {
      parent->first_child = body->next_sibling;
    }
    if (body->next_sibling) {
      body->next_sibling->prev_sibling = body->prev_sibling;
    } else {
      parent->last_child = body->prev_sibling;
    }
    body->parent = body->prev_sibling = body->next_sibling = nullptr;
  }
  while (open_elements_.size() > 1) Pop();
  InsertHtmlElement(t);
  mode_ = InsertionMode::kInFrameset;
}

// Block elements end an open paragraph.
void TreeBuilder::InBodyStartBlock(const Token& t) {
  CloseOpenParagraph();
  InsertHtmlElement(t);
}

// A heading closes a heading that is the current node: headings do not nest.
void TreeBuilder::InBodyStartHeading(const Token& t) {
  CloseOpenParagraph();
  if (CurrentNode()->ns == Namespace::kHtml && IsHeading(CurrentNode()->tag)) Pop();
  InsertHtmlElement(t);
}

void TreeBuilder::InBodyStartPre(const Token& t) {
  CloseOpenParagraph();
  InsertHtmlElement(t);
  ignore_next_line_feed_ = true;  // a newline right after <pre> is not content
  frameset_ok_ = false;
}

// Outside templates a form inside a form is ignored.
void TreeBuilder::InBodyStartForm(const Token& t) {
  bool in_template = StackHas(Tag::kTemplate);
  if (form_ && !in_template) return;
  CloseOpenParagraph();
  Node* form = InsertHtmlElement(t);
  if (!in_template) form_ = form;
}

// A list item closes the open item of its kind (li, or dd and dt) unless a special element
// other than address, div and p stands between them.
void TreeBuilder::InBodyStartListItem(const Token& t) {
  frameset_ok_ = false;
  for (int i = int(open_elements_.size()) - 1; i >= 0; --i) {
    Node* node = open_elements_[i];
    bool closes = t.tag == Tag::kLi ? node->Is(Tag::kLi) : (node->Is(Tag::kDd) || node->Is(Tag::kDt));
    if (closes) {
      Tag closing = node->tag;
      GenerateImpliedEndTags(closing);
      PopUntilTagPopped(closing);
      break;
    }
    if (IsSpecialElement(node) && !node->Is(Tag::kAddress) && !node->Is(Tag::kDiv) && !node->Is(Tag::kP)) {
      break;
    }
  }
  CloseOpenParagraph();
  InsertHtmlElement(t);
}

// Everything after <plaintext> is its text: no end tag is recognised.
void TreeBuilder::InBodyStartPlaintext(const Token& t) {
  CloseOpenParagraph();
  InsertHtmlElement(t);
  tokenizer_.SetState(TokenizerState::kPlaintext);
}

void TreeBuilder::InBodyStartButton(const Token& t) {
  if (HasInScope(Tag::kButton)) {
    GenerateImpliedEndTags();
    PopUntilTagPopped(Tag::kButton);
  }
  ReconstructAndInsert(t);
  frameset_ok_ = false;
}

// An <a> inside an open <a> first closes the outer one, as its end tag would.
void TreeBuilder::InBodyStartAnchor(const Token& t) {
  for (int i = int(formatting_.size()) - 1; i >= 0 && formatting_[i]; --i) {
    if (formatting_[i]->Is(Tag::kA)) {
      Node* open_a = formatting_[i];
      Token end = SyntheticTag(TokenType::kEndTag, Tag::kA);
      AdoptionAgency(end);
      int index = FindFormatting(open_a);
      if (index >= 0) EraseFormatting(std::size_t(index));
      if (open_a->on_open_stack) RemoveFromStack(open_a);
      break;
    }
  }
  InBodyStartFormattingElement(t);
}

void TreeBuilder::InBodyStartFormattingElement(const Token& t) { PushFormatting(ReconstructAndInsert(t)); }

// <nobr> inside an open <nobr> first closes it, as its end tag would.
void TreeBuilder::InBodyStartNobr(const Token& t) {
  ReconstructActiveFormattingElements();
  if (HasInScope(Tag::kNobr)) {
    Token end = SyntheticTag(TokenType::kEndTag, Tag::kNobr);
    AdoptionAgency(end);
    ReconstructActiveFormattingElements();
  }
  PushFormatting(InsertHtmlElement(t));
}

// Applet, marquee and object keep the formatting elements outside from reaching in.
void TreeBuilder::InBodyStartMarkedElement(const Token& t) {
  ReconstructAndInsert(t);
  InsertMarker();
  frameset_ok_ = false;
}

void TreeBuilder::InBodyStartTable(const Token& t) {
  if (!document_.quirks_) CloseOpenParagraph();
  InsertHtmlElement(t);
  frameset_ok_ = false;
  mode_ = InsertionMode::kInTable;
}

// Elements without content (inserted and popped at once) that end a frameset's chance.
void TreeBuilder::InBodyStartVoidElement(const Token& t) {
  ReconstructActiveFormattingElements();
  InsertVoidElement(t);
  frameset_ok_ = false;
}

void TreeBuilder::InBodyStartInput(const Token& t) {
  // An input still closes an open select: pages that leave a select open before a text field
  // rely on that.
  if (HasInScope(Tag::kSelect)) PopUntilTagPopped(Tag::kSelect);
  ReconstructActiveFormattingElements();
  Node* input = InsertVoidElement(t);
  auto type = GetAttribute(*input, "type");
  if (!type || !EqualsIgnoringAsciiCase(*type, "hidden")) frameset_ok_ = false;
}

void TreeBuilder::InBodyStartHr(const Token& t) {
  CloseOpenParagraph();
  // A separator in a select ends the open option and option group.
  if (HasInScope(Tag::kSelect)) GenerateImpliedEndTags();
  InsertVoidElement(t);
  frameset_ok_ = false;
}

void TreeBuilder::InBodyStartTextarea(const Token& t) {
  InsertHtmlElement(t);
  ignore_next_line_feed_ = true;
  tokenizer_.SetState(TokenizerState::kRcdata);
  original_mode_ = mode_;
  frameset_ok_ = false;
  mode_ = InsertionMode::kText;
}

// Elements whose content is text, not markup: xmp, iframe, noembed, and noscript when scripts
// would run.
void TreeBuilder::InBodyStartRawText(Token& t) {
  switch (t.tag) {
    case Tag::kXmp:
      CloseOpenParagraph();
      ReconstructActiveFormattingElements();
      frameset_ok_ = false;
      break;
    case Tag::kIframe: frameset_ok_ = false; break;
    case Tag::kNoscript:
      if (!options_.scripting) return InBodyStartOrdinaryElement(t);
      break;
    default: break;
  }
  ParseGenericText(t, TokenizerState::kRawtext);
}

void TreeBuilder::InBodyStartSelect(const Token& t) {
  // A select inside a select closes the outer one instead of nesting in it. Its contents are
  // parsed like the body's, so buttons, lists and SVG stay inside it.
  if (HasInScope(Tag::kSelect)) {
    PopUntilTagPopped(Tag::kSelect);
    return;
  }
  ReconstructAndInsert(t);
  frameset_ok_ = false;
}

// Inside a select an option or option group ends the elements whose end tags are implied, though
// an option leaves an open option group open; elsewhere it ends only an option that is the
// current node.
void TreeBuilder::InBodyStartOption(const Token& t) {
  if (HasInScope(Tag::kSelect)) {
    GenerateImpliedEndTags(t.tag == Tag::kOption ? Tag::kOptgroup : Tag::kUnknown);
  } else if (CurrentIs(Tag::kOption)) {
    Pop();
  }
  ReconstructAndInsert(t);
}

// Ruby annotations end the open ones inside a ruby (rp and rt leave an open rtc open).
void TreeBuilder::InBodyStartRubyText(const Token& t) {
  if (HasInScope(Tag::kRuby)) {
    GenerateImpliedEndTags(t.tag == Tag::kRp || t.tag == Tag::kRt ? Tag::kRtc : Tag::kUnknown);
  }
  InsertHtmlElement(t);
}

void TreeBuilder::InBodyStartForeignElement(const Token& t) {
  ReconstructActiveFormattingElements();
  InsertForeignElement(t, t.tag == Tag::kMath ? Namespace::kMathMl : Namespace::kSvg);
  if (t.self_closing) Pop();
}

void TreeBuilder::InBodyStartOrdinaryElement(const Token& t) { ReconstructAndInsert(t); }

void TreeBuilder::CloseMarkedElement(Tag tag) {
  GenerateImpliedEndTags();
  PopUntilTagPopped(tag);
  ClearFormattingToLastMarker();
}

void TreeBuilder::InBodyEndTag(Token& t) {
  switch (t.tag) {
    case Tag::kTemplate: return InHead(t);
    case Tag::kBody:
      if (HasInScope(Tag::kBody)) mode_ = InsertionMode::kAfterBody;
      return;
    case Tag::kHtml:
      if (!HasInScope(Tag::kBody)) return;
      mode_ = InsertionMode::kAfterBody;
      ProcessInMode(mode_, t);
      return;
    case Tag::kAddress:
    case Tag::kArticle:
    case Tag::kAside:
    case Tag::kBlockquote:
    case Tag::kButton:
    case Tag::kCenter:
    case Tag::kDetails:
    case Tag::kDialog:
    case Tag::kDir:
    case Tag::kDiv:
    case Tag::kDl:
    case Tag::kFieldset:
    case Tag::kFigcaption:
    case Tag::kFigure:
    case Tag::kFooter:
    case Tag::kHeader:
    case Tag::kHgroup:
    case Tag::kListing:
    case Tag::kMain:
    case Tag::kMenu:
    case Tag::kNav:
    case Tag::kOl:
    case Tag::kPre:
    case Tag::kSearch:
    case Tag::kSection:
    case Tag::kSummary:
    case Tag::kUl:
      if (!HasInScope(t.tag)) return;
      GenerateImpliedEndTags();
      PopUntilTagPopped(t.tag);
      return;
    case Tag::kSelect:
      if (HasInScope(Tag::kSelect)) PopUntilTagPopped(Tag::kSelect);
      return;
    case Tag::kForm:
      if (!StackHas(Tag::kTemplate)) {
        Node* form = form_;
        form_ = nullptr;
        if (!form || !HasElementInScope(form)) return;
        GenerateImpliedEndTags();
        RemoveFromStack(form);
      } else {
        if (!HasInScope(Tag::kForm)) return;
        GenerateImpliedEndTags();
        PopUntilTagPopped(Tag::kForm);
      }
      return;
    case Tag::kP:
      if (!HasInScope(Tag::kP, Scope::kButton)) InsertHtmlElementNamed(Tag::kP);
      ClosePElement();
      return;
    case Tag::kLi:
      if (!HasInScope(Tag::kLi, Scope::kListItem)) return;
      GenerateImpliedEndTags(Tag::kLi);
      PopUntilTagPopped(Tag::kLi);
      return;
    case Tag::kDd:
    case Tag::kDt:
      if (!HasInScope(t.tag)) return;
      GenerateImpliedEndTags(t.tag);
      PopUntilTagPopped(t.tag);
      return;
    case Tag::kH1:
    case Tag::kH2:
    case Tag::kH3:
    case Tag::kH4:
    case Tag::kH5:
    case Tag::kH6:
      if (!HasHeadingInScope()) return;
      GenerateImpliedEndTags();
      PopUntilPopped([](const Node* n) { return n->ns == Namespace::kHtml && IsHeading(n->tag); });
      return;
    case Tag::kA:
    case Tag::kB:
    case Tag::kBig:
    case Tag::kCode:
    case Tag::kEm:
    case Tag::kFont:
    case Tag::kI:
    case Tag::kNobr:
    case Tag::kS:
    case Tag::kSmall:
    case Tag::kStrike:
    case Tag::kStrong:
    case Tag::kTt:
    case Tag::kU:
      if (!AdoptionAgency(t)) AnyOtherEndTagInBody(t);
      return;
    case Tag::kApplet:
    case Tag::kMarquee:
    case Tag::kObject:
      if (HasInScope(t.tag)) CloseMarkedElement(t.tag);
      return;
    case Tag::kBr: return InBodyStartVoidElement(SyntheticTag(TokenType::kStartTag, Tag::kBr));  // as <br>
    default: return AnyOtherEndTagInBody(t);
  }
}

}  // namespace core::html

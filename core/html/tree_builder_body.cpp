// The "in body" insertion mode: where nearly all of a page's content is built.
#include "core/html/foreign.h"
#include "core/html/text_util.h"
#include "core/html/tree_builder.h"

namespace core::html {
namespace {

template <class T, class... Ts>
bool IsOneOf(T value, Ts... candidates) {
  return ((value == candidates) || ...);
}

bool IsHeading(Tag tag) { return tag >= Tag::kH1 && tag <= Tag::kH6; }

}  // namespace

void TreeBuilder::InBody(Token& t) {
  switch (t.type) {
    case TokenType::kCharacters:
      return InBodyCharacters(t.characters);
    case TokenType::kComment:
      InsertComment(t);
      return;
    case TokenType::kDoctype:
      return;
    case TokenType::kStartTag:
      return InBodyStartTag(t);
    case TokenType::kEndTag:
      return InBodyEndTag(t);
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

void TreeBuilder::InBodyStartTag(Token& t) {
  switch (t.tag) {
    case Tag::kHtml:
      if (!StackHas(Tag::kTemplate) && !open_elements_.empty()) {
        AddMissingAttributes(arena_, open_elements_[0], t);
      }
      return;
    case Tag::kBase: case Tag::kBasefont: case Tag::kBgsound: case Tag::kLink: case Tag::kMeta:
    case Tag::kNoframes: case Tag::kScript: case Tag::kStyle: case Tag::kTemplate: case Tag::kTitle:
      return InHead(t);
    case Tag::kBody:
      if (open_elements_.size() < 2 || !open_elements_[1]->Is(Tag::kBody) || StackHas(Tag::kTemplate)) {
        return;
      }
      frameset_ok_ = false;
      AddMissingAttributes(arena_, open_elements_[1], t);
      return;
    case Tag::kFrameset: {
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
      return;
    }
    case Tag::kAddress: case Tag::kArticle: case Tag::kAside: case Tag::kBlockquote:
    case Tag::kCenter: case Tag::kDetails: case Tag::kDialog: case Tag::kDir: case Tag::kDiv:
    case Tag::kDl: case Tag::kFieldset: case Tag::kFigcaption: case Tag::kFigure:
    case Tag::kFooter: case Tag::kHeader: case Tag::kHgroup: case Tag::kMain: case Tag::kMenu:
    case Tag::kNav: case Tag::kOl: case Tag::kP: case Tag::kSearch: case Tag::kSection:
    case Tag::kSummary: case Tag::kUl:
      if (HasInScope(Tag::kP, Scope::kButton)) ClosePElement();
      InsertHtmlElement(t);
      return;
    case Tag::kH1: case Tag::kH2: case Tag::kH3: case Tag::kH4: case Tag::kH5: case Tag::kH6:
      if (HasInScope(Tag::kP, Scope::kButton)) ClosePElement();
      if (CurrentNode()->ns == Namespace::kHtml && IsHeading(CurrentNode()->tag)) Pop();
      InsertHtmlElement(t);
      return;
    case Tag::kPre: case Tag::kListing:
      if (HasInScope(Tag::kP, Scope::kButton)) ClosePElement();
      InsertHtmlElement(t);
      ignore_next_line_feed_ = true;  // a newline right after <pre> is not content
      frameset_ok_ = false;
      return;
    case Tag::kForm: {
      bool in_template = StackHas(Tag::kTemplate);
      if (form_ && !in_template) return;
      if (HasInScope(Tag::kP, Scope::kButton)) ClosePElement();
      Node* form = InsertHtmlElement(t);
      if (!in_template) form_ = form;
      return;
    }
    case Tag::kLi: case Tag::kDd: case Tag::kDt: {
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
        if (IsSpecialElement(node) && !node->Is(Tag::kAddress) && !node->Is(Tag::kDiv) &&
            !node->Is(Tag::kP)) {
          break;
        }
      }
      if (HasInScope(Tag::kP, Scope::kButton)) ClosePElement();
      InsertHtmlElement(t);
      return;
    }
    case Tag::kPlaintext:
      if (HasInScope(Tag::kP, Scope::kButton)) ClosePElement();
      InsertHtmlElement(t);
      tokenizer_.SetState(TokenizerState::kPlaintext);
      return;
    case Tag::kButton:
      if (HasInScope(Tag::kButton)) {
        GenerateImpliedEndTags();
        PopUntilTagPopped(Tag::kButton);
      }
      ReconstructActiveFormattingElements();
      InsertHtmlElement(t);
      frameset_ok_ = false;
      return;
    case Tag::kA:
      for (int i = int(formatting_.size()) - 1; i >= 0 && formatting_[i]; --i) {
        if (formatting_[i]->Is(Tag::kA)) {
          Node* open_a = formatting_[i];
          Token end;
          end.type = TokenType::kEndTag;
          end.tag = Tag::kA;
          end.name = "a";
          AdoptionAgency(end);
          int index = FindFormatting(open_a);
          if (index >= 0) EraseFormatting(std::size_t(index));
          if (open_a->on_open_stack) RemoveFromStack(open_a);
          break;
        }
      }
      ReconstructActiveFormattingElements();
      PushFormatting(InsertHtmlElement(t));
      return;
    case Tag::kB: case Tag::kBig: case Tag::kCode: case Tag::kEm: case Tag::kFont: case Tag::kI:
    case Tag::kS: case Tag::kSmall: case Tag::kStrike: case Tag::kStrong: case Tag::kTt: case Tag::kU:
      ReconstructActiveFormattingElements();
      PushFormatting(InsertHtmlElement(t));
      return;
    case Tag::kNobr:
      ReconstructActiveFormattingElements();
      if (HasInScope(Tag::kNobr)) {
        Token end;
        end.type = TokenType::kEndTag;
        end.tag = Tag::kNobr;
        end.name = "nobr";
        AdoptionAgency(end);
        ReconstructActiveFormattingElements();
      }
      PushFormatting(InsertHtmlElement(t));
      return;
    case Tag::kApplet: case Tag::kMarquee: case Tag::kObject:
      ReconstructActiveFormattingElements();
      InsertHtmlElement(t);
      InsertMarker();
      frameset_ok_ = false;
      return;
    case Tag::kTable:
      if (!document_.quirks_ && HasInScope(Tag::kP, Scope::kButton)) ClosePElement();
      InsertHtmlElement(t);
      frameset_ok_ = false;
      mode_ = InsertionMode::kInTable;
      return;
    case Tag::kArea: case Tag::kBr: case Tag::kEmbed: case Tag::kImg: case Tag::kKeygen:
    case Tag::kWbr:
      ReconstructActiveFormattingElements();
      InsertHtmlElement(t);
      Pop();
      frameset_ok_ = false;
      return;
    case Tag::kInput: {
      // An input still closes an open select: pages that leave a select open before a text field
      // rely on that.
      if (HasInScope(Tag::kSelect)) PopUntilTagPopped(Tag::kSelect);
      ReconstructActiveFormattingElements();
      Node* input = InsertHtmlElement(t);
      Pop();
      auto type = GetAttribute(*input, "type");
      if (!type || !EqualsIgnoringAsciiCase(*type, "hidden")) frameset_ok_ = false;
      return;
    }
    case Tag::kParam: case Tag::kSource: case Tag::kTrack:
      InsertHtmlElement(t);
      Pop();
      return;
    case Tag::kHr:
      if (HasInScope(Tag::kP, Scope::kButton)) ClosePElement();
      // A separator in a select ends the open option and option group.
      if (HasInScope(Tag::kSelect)) GenerateImpliedEndTags();
      InsertHtmlElement(t);
      Pop();
      frameset_ok_ = false;
      return;
    case Tag::kImage:
      // "Don't ask."
      t.tag = Tag::kImg;
      t.name = "img";
      return InBodyStartTag(t);
    case Tag::kTextarea:
      InsertHtmlElement(t);
      ignore_next_line_feed_ = true;
      tokenizer_.SetState(TokenizerState::kRcdata);
      original_mode_ = mode_;
      frameset_ok_ = false;
      mode_ = InsertionMode::kText;
      return;
    case Tag::kXmp:
      if (HasInScope(Tag::kP, Scope::kButton)) ClosePElement();
      ReconstructActiveFormattingElements();
      frameset_ok_ = false;
      return ParseGenericText(t, TokenizerState::kRawtext);
    case Tag::kIframe:
      frameset_ok_ = false;
      return ParseGenericText(t, TokenizerState::kRawtext);
    case Tag::kNoembed:
      return ParseGenericText(t, TokenizerState::kRawtext);
    case Tag::kNoscript:
      if (options_.scripting) return ParseGenericText(t, TokenizerState::kRawtext);
      break;
    case Tag::kSelect:
      // A select inside a select closes the outer one instead of nesting in it. Its contents are
      // parsed like the body's, so buttons, lists and SVG stay inside it.
      if (HasInScope(Tag::kSelect)) {
        PopUntilTagPopped(Tag::kSelect);
        return;
      }
      ReconstructActiveFormattingElements();
      InsertHtmlElement(t);
      frameset_ok_ = false;
      return;
    case Tag::kOption:
      if (HasInScope(Tag::kSelect)) {
        GenerateImpliedEndTags(Tag::kOptgroup);
      } else if (CurrentIs(Tag::kOption)) {
        Pop();
      }
      ReconstructActiveFormattingElements();
      InsertHtmlElement(t);
      return;
    case Tag::kOptgroup:
      if (HasInScope(Tag::kSelect)) {
        GenerateImpliedEndTags();
      } else if (CurrentIs(Tag::kOption)) {
        Pop();
      }
      ReconstructActiveFormattingElements();
      InsertHtmlElement(t);
      return;
    case Tag::kRb: case Tag::kRtc:
      if (HasInScope(Tag::kRuby)) GenerateImpliedEndTags();
      InsertHtmlElement(t);
      return;
    case Tag::kRp: case Tag::kRt:
      if (HasInScope(Tag::kRuby)) GenerateImpliedEndTags(Tag::kRtc);
      InsertHtmlElement(t);
      return;
    case Tag::kMath: case Tag::kSvg:
      ReconstructActiveFormattingElements();
      InsertForeignElement(t, t.tag == Tag::kMath ? Namespace::kMathMl : Namespace::kSvg);
      if (t.self_closing) Pop();
      return;
    case Tag::kCaption: case Tag::kCol: case Tag::kColgroup: case Tag::kFrame: case Tag::kHead:
    case Tag::kTbody: case Tag::kTd: case Tag::kTfoot: case Tag::kTh: case Tag::kThead:
    case Tag::kTr:
      return;
    default:
      break;
  }
  ReconstructActiveFormattingElements();
  InsertHtmlElement(t);
}

void TreeBuilder::InBodyEndTag(Token& t) {
  switch (t.tag) {
    case Tag::kTemplate:
      return InHead(t);
    case Tag::kBody:
      if (HasInScope(Tag::kBody)) mode_ = InsertionMode::kAfterBody;
      return;
    case Tag::kHtml:
      if (!HasInScope(Tag::kBody)) return;
      mode_ = InsertionMode::kAfterBody;
      ProcessInMode(mode_, t);
      return;
    case Tag::kAddress: case Tag::kArticle: case Tag::kAside: case Tag::kBlockquote:
    case Tag::kButton: case Tag::kCenter: case Tag::kDetails: case Tag::kDialog: case Tag::kDir:
    case Tag::kDiv: case Tag::kDl: case Tag::kFieldset: case Tag::kFigcaption: case Tag::kFigure:
    case Tag::kFooter: case Tag::kHeader: case Tag::kHgroup: case Tag::kListing: case Tag::kMain:
    case Tag::kMenu: case Tag::kNav: case Tag::kOl: case Tag::kPre: case Tag::kSearch:
    case Tag::kSection: case Tag::kSummary: case Tag::kUl:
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
    case Tag::kDd: case Tag::kDt:
      if (!HasInScope(t.tag)) return;
      GenerateImpliedEndTags(t.tag);
      PopUntilTagPopped(t.tag);
      return;
    case Tag::kH1: case Tag::kH2: case Tag::kH3: case Tag::kH4: case Tag::kH5: case Tag::kH6:
      if (!HasHeadingInScope()) return;
      GenerateImpliedEndTags();
      PopUntilPopped([](const Node* n) { return n->ns == Namespace::kHtml && IsHeading(n->tag); });
      return;
    case Tag::kA: case Tag::kB: case Tag::kBig: case Tag::kCode: case Tag::kEm: case Tag::kFont:
    case Tag::kI: case Tag::kNobr: case Tag::kS: case Tag::kSmall: case Tag::kStrike:
    case Tag::kStrong: case Tag::kTt: case Tag::kU:
      if (!AdoptionAgency(t)) AnyOtherEndTagInBody(t);
      return;
    case Tag::kApplet: case Tag::kMarquee: case Tag::kObject:
      if (!HasInScope(t.tag)) return;
      GenerateImpliedEndTags();
      PopUntilTagPopped(t.tag);
      ClearFormattingToLastMarker();
      return;
    case Tag::kBr: {
      Token br;
      br.type = TokenType::kStartTag;
      br.tag = Tag::kBr;
      br.name = "br";
      ReconstructActiveFormattingElements();
      InsertHtmlElement(br);
      Pop();
      frameset_ok_ = false;
      return;
    }
    default:
      return AnyOtherEndTagInBody(t);
  }
}

}  // namespace core::html

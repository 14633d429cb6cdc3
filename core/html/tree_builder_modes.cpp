// Insertion modes around the body: document start, head, text, frameset, template, and the modes
// after the body.
#include <algorithm>
#include <iterator>

#include "core/html/text_util.h"
#include "core/html/tree_builder.h"

namespace core::html {
namespace {


template <class T, class... Ts>
bool IsOneOf(T value, Ts... candidates) {
  return ((value == candidates) || ...);
}

// Splits the leading white space off a character run.
std::string_view TakeLeadingSpace(std::string_view& text) {
  std::size_t n = 0;
  while (n < text.size() && IsHtmlSpace(text[n])) ++n;
  std::string_view space = text.substr(0, n);
  text.remove_prefix(n);
  return space;
}

std::string OnlySpace(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (IsHtmlSpace(c)) out.push_back(c);
  }
  return out;
}

constexpr std::string_view kQuirkyPublicPrefixes[] = {
    "+//silmaril//dtd html pro v0r11 19970101//", "-//as//dtd html 3.0 aswedit + extensions//",
    "-//advasoft ltd//dtd html 3.0 aswedit + extensions//", "-//ietf//dtd html 2.0 level 1//",
    "-//ietf//dtd html 2.0 level 2//", "-//ietf//dtd html 2.0 strict level 1//",
    "-//ietf//dtd html 2.0 strict level 2//", "-//ietf//dtd html 2.0 strict//",
    "-//ietf//dtd html 2.0//", "-//ietf//dtd html 2.1e//", "-//ietf//dtd html 3.0//",
    "-//ietf//dtd html 3.2 final//", "-//ietf//dtd html 3.2//", "-//ietf//dtd html 3//",
    "-//ietf//dtd html level 0//", "-//ietf//dtd html level 1//", "-//ietf//dtd html level 2//",
    "-//ietf//dtd html level 3//", "-//ietf//dtd html strict level 0//",
    "-//ietf//dtd html strict level 1//", "-//ietf//dtd html strict level 2//",
    "-//ietf//dtd html strict level 3//", "-//ietf//dtd html strict//", "-//ietf//dtd html//",
    "-//metrius//dtd metrius presentational//",
    "-//microsoft//dtd internet explorer 2.0 html strict//",
    "-//microsoft//dtd internet explorer 2.0 html//",
    "-//microsoft//dtd internet explorer 2.0 tables//",
    "-//microsoft//dtd internet explorer 3.0 html strict//",
    "-//microsoft//dtd internet explorer 3.0 html//",
    "-//microsoft//dtd internet explorer 3.0 tables//", "-//netscape comm. corp.//dtd html//",
    "-//netscape comm. corp.//dtd strict html//", "-//o'reilly and associates//dtd html 2.0//",
    "-//o'reilly and associates//dtd html extended 1.0//",
    "-//o'reilly and associates//dtd html extended relaxed 1.0//",
    "-//sq//dtd html 2.0 hotmetal + extensions//",
    "-//softquad software//dtd hotmetal pro 6.0::19990601::extensions to html 4.0//",
    "-//softquad//dtd hotmetal pro 4.0::19971010::extensions to html 4.0//",
    "-//spyglass//dtd html 2.0 extended//", "-//sun microsystems corp.//dtd hotjava html//",
    "-//sun microsystems corp.//dtd hotjava strict html//", "-//w3c//dtd html 3 1995-03-24//",
    "-//w3c//dtd html 3.2 draft//", "-//w3c//dtd html 3.2 final//", "-//w3c//dtd html 3.2//",
    "-//w3c//dtd html 3.2s draft//", "-//w3c//dtd html 4.0 frameset//",
    "-//w3c//dtd html 4.0 transitional//", "-//w3c//dtd html experimental 19960712//",
    "-//w3c//dtd html experimental 970421//", "-//w3c//dtd w3 html//",
    "-//w3o//dtd w3 html 3.0//", "-//webtechs//dtd mozilla html 2.0//",
    "-//webtechs//dtd mozilla html//",
};

bool DoctypeMeansQuirks(const Token& t) {
  if (t.force_quirks || t.name != "html") return true;
  std::string public_id = AsciiLower(t.public_id);
  std::string system_id = AsciiLower(t.system_id);
  if (public_id == "-//w3o//dtd w3 html strict 3.0//en//" ||
      public_id == "-/w3c/dtd html 4.0 transitional/en" || public_id == "html") {
    return true;
  }
  if (system_id == "http://www.ibm.com/data/dtd/v11/ibmxhtml1-transitional.dtd") return true;
  for (std::string_view prefix : kQuirkyPublicPrefixes) {
    if (public_id.starts_with(prefix)) return true;
  }
  if (!t.has_system_id && (public_id.starts_with("-//w3c//dtd html 4.01 frameset//") ||
                           public_id.starts_with("-//w3c//dtd html 4.01 transitional//"))) {
    return true;
  }
  return false;
}

}  // namespace

void TreeBuilder::StopParsing() {
  done_ = true;
  while (!open_elements_.empty()) Pop();
}

void TreeBuilder::Initial(Token& t) {
  switch (t.type) {
    case TokenType::kCharacters:
      TakeLeadingSpace(t.characters);
      if (t.characters.empty()) return;
      break;
    case TokenType::kComment:
      InsertComment(t, document_.root_);
      return;
    case TokenType::kDoctype: {
      Node* doctype = arena_.NewNode();
      doctype->type = NodeType::kDoctype;
      doctype->name = arena_.CopyString(t.name);
      doctype->data = arena_.CopyString(t.public_id);
      doctype->system_id = arena_.CopyString(t.system_id);
      doctype->has_public_id = t.has_public_id;
      doctype->has_system_id = t.has_system_id;
      InsertAt({document_.root_, nullptr}, doctype);
      document_.quirks_ = DoctypeMeansQuirks(t);
      mode_ = InsertionMode::kBeforeHtml;
      return;
    }
    default:
      break;
  }
  document_.quirks_ = true;
  mode_ = InsertionMode::kBeforeHtml;
  ProcessInMode(mode_, t);
}

void TreeBuilder::BeforeHtml(Token& t) {
  switch (t.type) {
    case TokenType::kDoctype:
      return;
    case TokenType::kComment:
      InsertComment(t, document_.root_);
      return;
    case TokenType::kCharacters:
      TakeLeadingSpace(t.characters);
      if (t.characters.empty()) return;
      break;
    case TokenType::kStartTag:
      if (t.tag == Tag::kHtml) {
        Node* html = CreateElement(t, Namespace::kHtml);
        InsertAt({document_.root_, nullptr}, html);
        Push(html);
        mode_ = InsertionMode::kBeforeHead;
        return;
      }
      break;
    case TokenType::kEndTag:
      if (!IsOneOf(t.tag, Tag::kHead, Tag::kBody, Tag::kHtml, Tag::kBr)) return;
      break;
    case TokenType::kEndOfFile:
      break;
  }
  Token html_token;
  html_token.type = TokenType::kStartTag;
  html_token.tag = Tag::kHtml;
  html_token.name = "html";
  Node* html = CreateElement(html_token, Namespace::kHtml);
  InsertAt({document_.root_, nullptr}, html);
  Push(html);
  mode_ = InsertionMode::kBeforeHead;
  ProcessInMode(mode_, t);
}

void TreeBuilder::BeforeHead(Token& t) {
  switch (t.type) {
    case TokenType::kCharacters:
      TakeLeadingSpace(t.characters);
      if (t.characters.empty()) return;
      break;
    case TokenType::kComment:
      InsertComment(t);
      return;
    case TokenType::kDoctype:
      return;
    case TokenType::kStartTag:
      if (t.tag == Tag::kHtml) return InBody(t);
      if (t.tag == Tag::kHead) {
        head_ = InsertHtmlElement(t);
        mode_ = InsertionMode::kInHead;
        return;
      }
      break;
    case TokenType::kEndTag:
      if (!IsOneOf(t.tag, Tag::kHead, Tag::kBody, Tag::kHtml, Tag::kBr)) return;
      break;
    case TokenType::kEndOfFile:
      break;
  }
  head_ = InsertHtmlElementNamed(Tag::kHead);
  mode_ = InsertionMode::kInHead;
  ProcessInMode(mode_, t);
}

void TreeBuilder::InHead(Token& t) {
  switch (t.type) {
    case TokenType::kCharacters:
      InsertCharacters(TakeLeadingSpace(t.characters));
      if (t.characters.empty()) return;
      break;
    case TokenType::kComment:
      InsertComment(t);
      return;
    case TokenType::kDoctype:
      return;
    case TokenType::kStartTag:
      switch (t.tag) {
        case Tag::kHtml:
          return InBody(t);
        case Tag::kBase: case Tag::kBasefont: case Tag::kBgsound: case Tag::kLink: case Tag::kMeta:
          InsertHtmlElement(t);
          Pop();
          return;
        case Tag::kTitle:
          return ParseGenericText(t, TokenizerState::kRcdata);
        case Tag::kNoscript:
          if (!options_.scripting) {
            InsertHtmlElement(t);
            mode_ = InsertionMode::kInHeadNoscript;
            return;
          }
          return ParseGenericText(t, TokenizerState::kRawtext);
        case Tag::kNoframes: case Tag::kStyle:
          return ParseGenericText(t, TokenizerState::kRawtext);
        case Tag::kScript:
          return ParseGenericText(t, TokenizerState::kScriptData);
        case Tag::kTemplate:
          InsertHtmlElement(t);
          InsertMarker();
          frameset_ok_ = false;
          mode_ = InsertionMode::kInTemplate;
          template_modes_.push_back(InsertionMode::kInTemplate);
          return;
        case Tag::kHead:
          return;
        default:
          break;
      }
      break;
    case TokenType::kEndTag:
      if (t.tag == Tag::kHead) {
        Pop();
        mode_ = InsertionMode::kAfterHead;
        return;
      }
      if (t.tag == Tag::kTemplate) {
        if (!StackHas(Tag::kTemplate)) return;
        GenerateAllImpliedEndTagsThoroughly();
        PopUntilTagPopped(Tag::kTemplate);
        ClearFormattingToLastMarker();
        if (!template_modes_.empty()) template_modes_.pop_back();
        ResetInsertionMode();
        return;
      }
      if (!IsOneOf(t.tag, Tag::kBody, Tag::kHtml, Tag::kBr)) return;
      break;
    case TokenType::kEndOfFile:
      break;
  }
  Pop();  // the head
  mode_ = InsertionMode::kAfterHead;
  ProcessInMode(mode_, t);
}

void TreeBuilder::InHeadNoscript(Token& t) {
  switch (t.type) {
    case TokenType::kDoctype:
      return;
    case TokenType::kCharacters: {
      std::string_view space = TakeLeadingSpace(t.characters);
      InsertCharacters(space);
      if (t.characters.empty()) return;
      break;
    }
    case TokenType::kComment:
      return InHead(t);
    case TokenType::kStartTag:
      if (t.tag == Tag::kHtml) return InBody(t);
      if (IsOneOf(t.tag, Tag::kBasefont, Tag::kBgsound, Tag::kLink, Tag::kMeta, Tag::kNoframes,
                  Tag::kStyle)) {
        return InHead(t);
      }
      if (IsOneOf(t.tag, Tag::kHead, Tag::kNoscript)) return;
      break;
    case TokenType::kEndTag:
      if (t.tag == Tag::kNoscript) {
        Pop();
        mode_ = InsertionMode::kInHead;
        return;
      }
      if (t.tag != Tag::kBr) return;
      break;
    case TokenType::kEndOfFile:
      break;
  }
  Pop();  // the noscript
  mode_ = InsertionMode::kInHead;
  ProcessInMode(mode_, t);
}

void TreeBuilder::AfterHead(Token& t) {
  switch (t.type) {
    case TokenType::kCharacters:
      InsertCharacters(TakeLeadingSpace(t.characters));
      if (t.characters.empty()) return;
      break;
    case TokenType::kComment:
      InsertComment(t);
      return;
    case TokenType::kDoctype:
      return;
    case TokenType::kStartTag:
      switch (t.tag) {
        case Tag::kHtml:
          return InBody(t);
        case Tag::kBody:
          InsertHtmlElement(t);
          frameset_ok_ = false;
          mode_ = InsertionMode::kInBody;
          return;
        case Tag::kFrameset:
          InsertHtmlElement(t);
          mode_ = InsertionMode::kInFrameset;
          return;
        case Tag::kBase: case Tag::kBasefont: case Tag::kBgsound: case Tag::kLink: case Tag::kMeta:
        case Tag::kNoframes: case Tag::kScript: case Tag::kStyle: case Tag::kTemplate:
        case Tag::kTitle:
          // Late head content still goes into the head.
          Push(head_);
          InHead(t);
          RemoveFromStack(head_);
          return;
        case Tag::kHead:
          return;
        default:
          break;
      }
      break;
    case TokenType::kEndTag:
      if (t.tag == Tag::kTemplate) return InHead(t);
      if (!IsOneOf(t.tag, Tag::kBody, Tag::kHtml, Tag::kBr)) return;
      break;
    case TokenType::kEndOfFile:
      break;
  }
  InsertHtmlElementNamed(Tag::kBody);
  mode_ = InsertionMode::kInBody;
  ProcessInMode(mode_, t);
}

void TreeBuilder::Text(Token& t) {
  switch (t.type) {
    case TokenType::kCharacters:
      InsertCharacters(t.characters);
      return;
    case TokenType::kEndOfFile:
      Pop();
      mode_ = original_mode_;
      ProcessInMode(mode_, t);
      return;
    case TokenType::kEndTag:
      Pop();
      mode_ = original_mode_;
      return;
    default:
      return;
  }
}

void TreeBuilder::InTemplate(Token& t) {
  switch (t.type) {
    case TokenType::kCharacters: case TokenType::kComment: case TokenType::kDoctype:
      return InBody(t);
    case TokenType::kStartTag: {
      InsertionMode next;
      switch (t.tag) {
        case Tag::kBase: case Tag::kBasefont: case Tag::kBgsound: case Tag::kLink: case Tag::kMeta:
        case Tag::kNoframes: case Tag::kScript: case Tag::kStyle: case Tag::kTemplate:
        case Tag::kTitle:
          return InHead(t);
        case Tag::kCaption: case Tag::kColgroup: case Tag::kTbody: case Tag::kTfoot: case Tag::kThead:
          next = InsertionMode::kInTable;
          break;
        case Tag::kCol:
          next = InsertionMode::kInColumnGroup;
          break;
        case Tag::kTr:
          next = InsertionMode::kInTableBody;
          break;
        case Tag::kTd: case Tag::kTh:
          next = InsertionMode::kInRow;
          break;
        default:
          next = InsertionMode::kInBody;
          break;
      }
      if (!template_modes_.empty()) template_modes_.pop_back();
      template_modes_.push_back(next);
      mode_ = next;
      ProcessInMode(mode_, t);
      return;
    }
    case TokenType::kEndTag:
      if (t.tag == Tag::kTemplate) InHead(t);
      return;
    case TokenType::kEndOfFile:
      if (!StackHas(Tag::kTemplate)) return StopParsing();
      PopUntilTagPopped(Tag::kTemplate);
      ClearFormattingToLastMarker();
      if (!template_modes_.empty()) template_modes_.pop_back();
      ResetInsertionMode();
      ProcessInMode(mode_, t);
      return;
  }
}

void TreeBuilder::AfterBody(Token& t) {
  switch (t.type) {
    case TokenType::kCharacters: {
      std::string_view space = TakeLeadingSpace(t.characters);
      if (!space.empty()) {
        Token ws;
        ws.type = TokenType::kCharacters;
        ws.characters = space;
        InBody(ws);
      }
      if (t.characters.empty()) return;
      break;
    }
    case TokenType::kComment:
      InsertComment(t, open_elements_.empty() ? document_.root_ : open_elements_[0]);
      return;
    case TokenType::kDoctype:
      return;
    case TokenType::kStartTag:
      if (t.tag == Tag::kHtml) return InBody(t);
      break;
    case TokenType::kEndTag:
      if (t.tag == Tag::kHtml) {
        mode_ = InsertionMode::kAfterAfterBody;
        return;
      }
      break;
    case TokenType::kEndOfFile:
      return StopParsing();
  }
  mode_ = InsertionMode::kInBody;
  ProcessInMode(mode_, t);
}

void TreeBuilder::InFrameset(Token& t) {
  switch (t.type) {
    case TokenType::kCharacters:
      InsertCharacters(OnlySpace(t.characters));
      return;
    case TokenType::kComment:
      InsertComment(t);
      return;
    case TokenType::kStartTag:
      if (t.tag == Tag::kHtml) return InBody(t);
      if (t.tag == Tag::kFrameset) {
        InsertHtmlElement(t);
      } else if (t.tag == Tag::kFrame) {
        InsertHtmlElement(t);
        Pop();
      } else if (t.tag == Tag::kNoframes) {
        InHead(t);
      }
      return;
    case TokenType::kEndTag:
      if (t.tag == Tag::kFrameset && open_elements_.size() > 1) {
        Pop();
        if (!CurrentIs(Tag::kFrameset)) mode_ = InsertionMode::kAfterFrameset;
      }
      return;
    case TokenType::kEndOfFile:
      return StopParsing();
    default:
      return;
  }
}

void TreeBuilder::AfterFrameset(Token& t) {
  switch (t.type) {
    case TokenType::kCharacters:
      InsertCharacters(OnlySpace(t.characters));
      return;
    case TokenType::kComment:
      InsertComment(t);
      return;
    case TokenType::kStartTag:
      if (t.tag == Tag::kHtml) return InBody(t);
      if (t.tag == Tag::kNoframes) return InHead(t);
      return;
    case TokenType::kEndTag:
      if (t.tag == Tag::kHtml) mode_ = InsertionMode::kAfterAfterFrameset;
      return;
    case TokenType::kEndOfFile:
      return StopParsing();
    default:
      return;
  }
}

void TreeBuilder::AfterAfterBody(Token& t) {
  switch (t.type) {
    case TokenType::kComment:
      InsertComment(t, document_.root_);
      return;
    case TokenType::kDoctype:
      return InBody(t);
    case TokenType::kCharacters: {
      std::string_view space = TakeLeadingSpace(t.characters);
      if (!space.empty()) {
        Token ws;
        ws.type = TokenType::kCharacters;
        ws.characters = space;
        InBody(ws);
      }
      if (t.characters.empty()) return;
      break;
    }
    case TokenType::kStartTag:
      if (t.tag == Tag::kHtml) return InBody(t);
      break;
    case TokenType::kEndOfFile:
      return StopParsing();
    default:
      break;
  }
  mode_ = InsertionMode::kInBody;
  ProcessInMode(mode_, t);
}

void TreeBuilder::AfterAfterFrameset(Token& t) {
  switch (t.type) {
    case TokenType::kComment:
      InsertComment(t, document_.root_);
      return;
    case TokenType::kCharacters: {
      Token ws;
      ws.type = TokenType::kCharacters;
      std::string space = OnlySpace(t.characters);
      ws.characters = space;
      if (!space.empty()) InBody(ws);
      return;
    }
    case TokenType::kStartTag:
      if (t.tag == Tag::kHtml) return InBody(t);
      if (t.tag == Tag::kNoframes) return InHead(t);
      return;
    case TokenType::kEndOfFile:
      return StopParsing();
    default:
      return;
  }
}

}  // namespace core::html

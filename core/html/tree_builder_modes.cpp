// Insertion modes around the body: document start, head, text, frameset, template, and the modes
// after the body.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "core/html/text_util.h"
#include "core/html/tree_builder.h"

namespace core::html {
namespace {

// Splits the leading white space off a character run.
std::string_view TakeLeadingSpace(std::string_view& text) {
  // Counts the leading HTML white space and advances the caller's view past it, so the token keeps
  // only the rest. Example: "  \nab" gives n = 3, returns "  \n" and leaves "ab".
  std::size_t n = 0;
  while (n < text.size() && IsHtmlSpace(text[n])) ++n;
  std::string_view space = text.substr(0, n);
  text.remove_prefix(n);
  return space;
}

// Keeps only the white-space characters of a run and drops the rest wherever it stands. It serves
// modes that ignore text but still insert its spaces. Example: "a b\tc" gives " \t".
std::string OnlySpace(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (IsHtmlSpace(c)) out.push_back(c);
  }
  return out;
}

// Public-identifier prefixes that put the document in quirks mode. They are matched against the
// lowercased public id, so each entry is written in lower case.
constexpr std::string_view kQuirkyPublicPrefixes[] = {
    "+//silmaril//dtd html pro v0r11 19970101//",
    "-//as//dtd html 3.0 aswedit + extensions//",
    "-//advasoft ltd//dtd html 3.0 aswedit + extensions//",
    "-//ietf//dtd html 2.0 level 1//",
    "-//ietf//dtd html 2.0 level 2//",
    "-//ietf//dtd html 2.0 strict level 1//",
    "-//ietf//dtd html 2.0 strict level 2//",
    "-//ietf//dtd html 2.0 strict//",
    "-//ietf//dtd html 2.0//",
    "-//ietf//dtd html 2.1e//",
    "-//ietf//dtd html 3.0//",
    "-//ietf//dtd html 3.2 final//",
    "-//ietf//dtd html 3.2//",
    "-//ietf//dtd html 3//",
    "-//ietf//dtd html level 0//",
    "-//ietf//dtd html level 1//",
    "-//ietf//dtd html level 2//",
    "-//ietf//dtd html level 3//",
    "-//ietf//dtd html strict level 0//",
    "-//ietf//dtd html strict level 1//",
    "-//ietf//dtd html strict level 2//",
    "-//ietf//dtd html strict level 3//",
    "-//ietf//dtd html strict//",
    "-//ietf//dtd html//",
    "-//metrius//dtd metrius presentational//",
    "-//microsoft//dtd internet explorer 2.0 html strict//",
    "-//microsoft//dtd internet explorer 2.0 html//",
    "-//microsoft//dtd internet explorer 2.0 tables//",
    "-//microsoft//dtd internet explorer 3.0 html strict//",
    "-//microsoft//dtd internet explorer 3.0 html//",
    "-//microsoft//dtd internet explorer 3.0 tables//",
    "-//netscape comm. corp.//dtd html//",
    "-//netscape comm. corp.//dtd strict html//",
    "-//o'reilly and associates//dtd html 2.0//",
    "-//o'reilly and associates//dtd html extended 1.0//",
    "-//o'reilly and associates//dtd html extended relaxed 1.0//",
    "-//sq//dtd html 2.0 hotmetal + extensions//",
    "-//softquad software//dtd hotmetal pro 6.0::19990601::extensions to html 4.0//",
    "-//softquad//dtd hotmetal pro 4.0::19971010::extensions to html 4.0//",
    "-//spyglass//dtd html 2.0 extended//",
    "-//sun microsystems corp.//dtd hotjava html//",
    "-//sun microsystems corp.//dtd hotjava strict html//",
    "-//w3c//dtd html 3 1995-03-24//",
    "-//w3c//dtd html 3.2 draft//",
    "-//w3c//dtd html 3.2 final//",
    "-//w3c//dtd html 3.2//",
    "-//w3c//dtd html 3.2s draft//",
    "-//w3c//dtd html 4.0 frameset//",
    "-//w3c//dtd html 4.0 transitional//",
    "-//w3c//dtd html experimental 19960712//",
    "-//w3c//dtd html experimental 970421//",
    "-//w3c//dtd w3 html//",
    "-//w3o//dtd w3 html 3.0//",
    "-//webtechs//dtd mozilla html 2.0//",
    "-//webtechs//dtd mozilla html//",
};

// Decides quirks mode for a doctype token. Forced quirks or a name other than "html" settle it at
// once. Otherwise the lowercased ids are compared with three exact public ids, one exact system id
// and the prefix table. Last come two prefixes that count only when no system id was given. Any
// match returns true; no match means no quirks.
bool DoctypeMeansQuirks(const Token& t) {
  if (t.force_quirks || t.name != "html") return true;
  // Both ids are compared through lowercased copies, so every comparison below ignores ASCII case
  // while the token keeps its own text.
  std::string public_id = AsciiLower(t.public_id);
  std::string system_id = AsciiLower(t.system_id);
  if (public_id == "-//w3o//dtd w3 html strict 3.0//en//" || public_id == "-/w3c/dtd html 4.0 transitional/en" ||
      public_id == "html") {
    return true;
  }
  if (system_id == "http://www.ibm.com/data/dtd/v11/ibmxhtml1-transitional.dtd") return true;
  for (std::string_view prefix : kQuirkyPublicPrefixes) {
    if (public_id.starts_with(prefix)) return true;
  }
  // This tests has_system_id, not emptiness. A system id that is present but empty still counts as
  // given, so it keeps these two prefixes from causing quirks.
  if (!t.has_system_id && (public_id.starts_with("-//w3c//dtd html 4.01 frameset//") ||
                           public_id.starts_with("-//w3c//dtd html 4.01 transitional//"))) {
    return true;
  }
  return false;
}

}  // namespace

// Marks parsing done and pops every element through Pop. The stack's indexes (counts, tag
// positions, floors, name lists) are emptied together with the stack.
void TreeBuilder::StopParsing() {
  done_ = true;
  while (!open_elements_.empty()) Pop();
}

// The mode is switched before the token is handed over. The token is then handled as if it had
// arrived in that mode, and the new mode stays in force afterwards.
void TreeBuilder::Reprocess(InsertionMode mode, Token& t) {
  mode_ = mode;
  ProcessInMode(mode_, t);
}

// Used by modes that keep comments but drop doctypes; a doctype token ends here without effect.
void TreeBuilder::InsertCommentOrIgnoreDoctype(const Token& t) {
  if (t.type == TokenType::kComment) InsertComment(t);
}

// Inserts the token's leading white space at the current insertion point. Returns true when
// nothing else was left. Otherwise the token is shortened to its non-space rest for the caller to
// handle.
bool TreeBuilder::InsertLeadingSpace(Token& t) {
  InsertCharacters(TakeLeadingSpace(t.characters));
  return t.characters.empty();
}

// Like InsertLeadingSpace, but the white space goes through the body's character handling instead
// of plain insertion.
bool TreeBuilder::InsertLeadingSpaceInBody(Token& t) {
  InBodyCharacters(TakeLeadingSpace(t.characters));
  return t.characters.empty();
}

// Discards the leading white space. Returns true when the token was all white space; otherwise the
// token keeps only its non-space rest.
bool TreeBuilder::DropLeadingSpace(Token& t) {
  TakeLeadingSpace(t.characters);
  return t.characters.empty();
}

// Handles the token kinds that several modes around the head treat alike, and returns true when
// the token is fully consumed. insert_space chooses between keeping and dropping leading white
// space. A false return leaves the token to the caller; for characters that is then only the
// non-space rest. An <html> start tag is passed to the body mode.
bool TreeBuilder::HandledLikeInHead(Token& t, bool insert_space) {
  switch (t.type) {
    case TokenType::kCharacters: return insert_space ? InsertLeadingSpace(t) : DropLeadingSpace(t);
    case TokenType::kComment:
    case TokenType::kDoctype: InsertCommentOrIgnoreDoctype(t); return true;
    case TokenType::kStartTag:
      if (t.tag != Tag::kHtml) return false;
      InBody(t);
      return true;
    default: return false;
  }
}

// Pops up to and including the template and clears active formatting back to its marker. It then
// drops the template's entry from template_modes_ and picks the mode from what remains.
// ResetInsertionMode must run last because it reads both the stack and template_modes_.
void TreeBuilder::CloseTemplate() {
  PopUntilTagPopped(Tag::kTemplate);
  ClearFormattingToLastMarker();
  if (!template_modes_.empty()) template_modes_.pop_back();
  ResetInsertionMode();
}

// The first mode. Leading white space is dropped, and comments go straight under the document. A
// doctype creates the doctype node, sets quirks and moves to before-html. Anything else falls out
// of the switch.
void TreeBuilder::Initial(Token& t) {
  switch (t.type) {
    case TokenType::kCharacters:
      if (DropLeadingSpace(t)) return;
      break;
    case TokenType::kComment: InsertComment(t, document_.root_); return;
    case TokenType::kDoctype: {
      Node* doctype = arena_.NewNode();
      doctype->type = NodeType::kDoctype;
      doctype->name = arena_.CopyString(t.name);
      // The system identifier goes right after the public one (see Node::SystemId).
      char* ids = arena_.NewChars(t.public_id.size() + t.system_id.size());
      std::memcpy(ids, t.public_id.data(), t.public_id.size());
      std::memcpy(ids + t.public_id.size(), t.system_id.data(), t.system_id.size());
      // data spans only the public id, and data_capacity holds the system id's length. Example:
      // public id "ab" and system id "xyz" fill five chars; data is "ab" and data_capacity is 3.
      doctype->data = std::string_view(ids, t.public_id.size());
      doctype->data_capacity = std::uint32_t(t.system_id.size());
      doctype->has_public_id = t.has_public_id;
      doctype->has_system_id = t.has_system_id;
      InsertAt({document_.root_, nullptr}, doctype);
      document_.quirks_ = DoctypeMeansQuirks(t);
      mode_ = InsertionMode::kBeforeHtml;
      return;
    }
    default: break;
  }
  // Reached by non-space text, any tag and end of file. With no doctype seen, the document is in
  // quirks mode.
  document_.quirks_ = true;
  Reprocess(InsertionMode::kBeforeHtml, t);
}

// The lambda inserts html under the document, pushes it and moves to before-head. An explicit
// <html> start tag is used with its own attributes. Every other token that is not ignored gets a
// synthetic tag instead and is then redispatched.
void TreeBuilder::BeforeHtml(Token& t) {
  auto insert_html = [this](const Token& html_tag) {
    Node* html = CreateElement(html_tag, Namespace::kHtml);
    InsertAt({document_.root_, nullptr}, html);
    Push(html);
    mode_ = InsertionMode::kBeforeHead;
  };
  switch (t.type) {
    case TokenType::kDoctype: return;
    case TokenType::kComment: InsertComment(t, document_.root_); return;
    case TokenType::kCharacters:
      if (DropLeadingSpace(t)) return;
      break;
    case TokenType::kStartTag:
      if (t.tag == Tag::kHtml) return insert_html(t);
      break;
    case TokenType::kEndTag:
      // Only head, body, html and br end tags fall through and imply the html element; all other
      // end tags are ignored.
      if (!IsOneOf(t.tag, Tag::kHead, Tag::kBody, Tag::kHtml, Tag::kBr)) return;
      break;
    case TokenType::kEndOfFile: break;
  }
  insert_html(SyntheticTag(TokenType::kStartTag, Tag::kHtml));
  // insert_html has already set mode_ to before-head, so the token is redispatched there.
  ProcessInMode(mode_, t);
}

// White space before the head is dropped. A <head> start tag creates the head. Ignored end tags
// return. Anything else implies a head element and is reprocessed in in-head.
void TreeBuilder::BeforeHead(Token& t) {
  if (HandledLikeInHead(t, false)) return;
  if (t.type == TokenType::kStartTag && t.tag == Tag::kHead) {
    // head_ is read later by AfterHead, which reopens the head, and by ResetInsertionMode, which
    // chooses between before-head and after-head.
    head_ = InsertHtmlElement(t);
    mode_ = InsertionMode::kInHead;
    return;
  }
  if (t.type == TokenType::kEndTag && !IsOneOf(t.tag, Tag::kHead, Tag::kBody, Tag::kHtml, Tag::kBr)) {
    return;
  }
  head_ = InsertHtmlElementNamed(Tag::kHead);
  Reprocess(InsertionMode::kInHead, t);
}

// Metadata elements are inserted empty. title, style, noframes, script and noscript (with
// scripting on) go through ParseGenericText with a tokenizer state. A template opens its own mode.
// Tokens that fall out of the switch pop the head and are reprocessed in after-head.
void TreeBuilder::InHead(Token& t) {
  if (HandledLikeInHead(t, true)) return;
  switch (t.type) {
    case TokenType::kStartTag:
      switch (t.tag) {
        case Tag::kBase:
        case Tag::kBasefont:
        case Tag::kBgsound:
        case Tag::kLink:
        case Tag::kMeta: InsertVoidElement(t); return;
        case Tag::kTitle: return ParseGenericText(t, TokenizerState::kRcdata);
        case Tag::kNoscript:
          // With scripting off, noscript content is parsed as markup in its own mode; with
          // scripting on, it is raw text.
          if (!options_.scripting) {
            InsertHtmlElement(t);
            mode_ = InsertionMode::kInHeadNoscript;
            return;
          }
          return ParseGenericText(t, TokenizerState::kRawtext);
        case Tag::kNoframes:
        case Tag::kStyle: return ParseGenericText(t, TokenizerState::kRawtext);
        case Tag::kScript: return ParseGenericText(t, TokenizerState::kScriptData);
        case Tag::kTemplate:
          // The marker confines active formatting to the template. The entry on template_modes_ is
          // what ResetInsertionMode and CloseTemplate read later.
          InsertHtmlElement(t);
          InsertMarker();
          frameset_ok_ = false;
          mode_ = InsertionMode::kInTemplate;
          template_modes_.push_back(InsertionMode::kInTemplate);
          return;
        case Tag::kHead: return;
        default: break;
      }
      break;
    case TokenType::kEndTag:
      if (t.tag == Tag::kHead) {
        // The current node is popped as the head, and after-head follows.
        Pop();
        mode_ = InsertionMode::kAfterHead;
        return;
      }
      if (t.tag == Tag::kTemplate) {
        // A </template> with no template open is ignored. Otherwise implied end tags, including
        // open table parts, are closed before the template itself.
        if (!StackHas(Tag::kTemplate)) return;
        GenerateAllImpliedEndTagsThoroughly();
        CloseTemplate();
        return;
      }
      if (!IsOneOf(t.tag, Tag::kBody, Tag::kHtml, Tag::kBr)) return;
      break;
    default: break;
  }
  Pop();  // the head
  Reprocess(InsertionMode::kAfterHead, t);
}

// Used for a noscript in the head while scripting is off. Some metadata tags are handled as in the
// head. </noscript> returns to in-head. Other tokens that are not ignored pop the noscript and are
// reprocessed in in-head.
void TreeBuilder::InHeadNoscript(Token& t) {
  if (HandledLikeInHead(t, true)) return;
  if (t.type == TokenType::kStartTag) {
    if (IsOneOf(t.tag, Tag::kBasefont, Tag::kBgsound, Tag::kLink, Tag::kMeta, Tag::kNoframes, Tag::kStyle)) {
      return InHead(t);
    }
    if (IsOneOf(t.tag, Tag::kHead, Tag::kNoscript)) return;
  } else if (t.type == TokenType::kEndTag) {
    if (t.tag == Tag::kNoscript) {
      Pop();
      mode_ = InsertionMode::kInHead;
      return;
    }
    // </br> is the only other end tag that closes the noscript; every other end tag is dropped.
    if (t.tag != Tag::kBr) return;
  }
  Pop();  // the noscript
  Reprocess(InsertionMode::kInHead, t);
}

// Runs between the head and the body. Head-content start tags are handled with the head pushed
// back on. body and frameset open their element. Other tokens that are not ignored imply a body
// and are reprocessed in in-body.
void TreeBuilder::AfterHead(Token& t) {
  if (HandledLikeInHead(t, true)) return;
  switch (t.type) {
    case TokenType::kStartTag:
      if (IsHeadContentTag(t.tag)) {
        // Late head content still goes into the head.
        Push(head_);
        InHead(t);
        // InHead may have pushed elements above the head, such as a template. Removing the head by
        // identity, instead of popping, keeps those elements open.
        RemoveFromStack(head_);
        return;
      }
      switch (t.tag) {
        case Tag::kBody:
          InsertHtmlElement(t);
          // frameset_ok_ is cleared for an explicit <body> only; the implied body below leaves it
          // as it was.
          frameset_ok_ = false;
          mode_ = InsertionMode::kInBody;
          return;
        case Tag::kFrameset:
          InsertHtmlElement(t);
          mode_ = InsertionMode::kInFrameset;
          return;
        case Tag::kHead: return;
        default: break;
      }
      break;
    case TokenType::kEndTag:
      // </template> takes the head mode's template handling even after the head has closed.
      if (t.tag == Tag::kTemplate) return InHead(t);
      if (!IsOneOf(t.tag, Tag::kBody, Tag::kHtml, Tag::kBr)) return;
      break;
    default: break;
  }
  InsertHtmlElementNamed(Tag::kBody);
  Reprocess(InsertionMode::kInBody, t);
}

// Used while the tokenizer reads raw text, RCDATA or script data, with original_mode_ set before
// the switch. Characters go in unchanged. Any end tag, or end of file, pops the current element
// and returns to original_mode_. An end tag is consumed there; end of file is reprocessed.
void TreeBuilder::Text(Token& t) {
  switch (t.type) {
    case TokenType::kCharacters: InsertCharacters(t.characters); return;
    case TokenType::kEndOfFile:
      Pop();
      Reprocess(original_mode_, t);
      return;
    case TokenType::kEndTag:
      Pop();
      mode_ = original_mode_;
      return;
    default: return;
  }
}

// Character, comment and doctype tokens are handled as in the body, and head-content tags as in
// the head. Any other start tag picks the mode for the template's contents. That mode replaces the
// top of template_modes_, so later resets return to it. Example: <tr> gives in-table-body, <td>
// gives in-row, and an unlisted tag gives in-body.
void TreeBuilder::InTemplate(Token& t) {
  switch (t.type) {
    case TokenType::kCharacters:
    case TokenType::kComment:
    case TokenType::kDoctype: return InBody(t);
    case TokenType::kStartTag: {
      if (IsHeadContentTag(t.tag)) return InHead(t);
      InsertionMode next;
      switch (t.tag) {
        case Tag::kCaption:
        case Tag::kColgroup:
        case Tag::kTbody:
        case Tag::kTfoot:
        case Tag::kThead: next = InsertionMode::kInTable; break;
        case Tag::kCol: next = InsertionMode::kInColumnGroup; break;
        case Tag::kTr: next = InsertionMode::kInTableBody; break;
        case Tag::kTd:
        case Tag::kTh: next = InsertionMode::kInRow; break;
        default: next = InsertionMode::kInBody; break;
      }
      if (!template_modes_.empty()) template_modes_.pop_back();
      template_modes_.push_back(next);
      Reprocess(next, t);
      return;
    }
    case TokenType::kEndTag:
      // Only </template> is acted on, through the head mode; every other end tag is ignored.
      if (t.tag == Tag::kTemplate) InHead(t);
      return;
    case TokenType::kEndOfFile:
      // At end of file each open template is closed in turn and the token is redispatched in the
      // mode that results. Once no template is open, parsing stops.
      if (!StackHas(Tag::kTemplate)) return StopParsing();
      CloseTemplate();
      ProcessInMode(mode_, t);
      return;
  }
}

// Runs after </body>. White space is handled as body text. Comments attach to the bottom of the
// stack, or to the document when the stack is empty. </html> moves to after-after-body. End of
// file stops parsing. Other tokens, including non-space text, go back to in-body.
void TreeBuilder::AfterBody(Token& t) {
  switch (t.type) {
    case TokenType::kCharacters:
      if (InsertLeadingSpaceInBody(t)) return;
      break;
    case TokenType::kComment: InsertComment(t, open_elements_.empty() ? document_.root_ : open_elements_[0]); return;
    case TokenType::kDoctype: return;
    case TokenType::kStartTag:
      if (t.tag == Tag::kHtml) return InBody(t);
      break;
    case TokenType::kEndTag:
      if (t.tag == Tag::kHtml) {
        mode_ = InsertionMode::kAfterAfterBody;
        return;
      }
      break;
    case TokenType::kEndOfFile: return StopParsing();
  }
  Reprocess(InsertionMode::kInBody, t);
}

void TreeBuilder::InFrameset(Token& t) { InOrAfterFrameset(t, false); }

void TreeBuilder::AfterFrameset(Token& t) { InOrAfterFrameset(t, true); }

// In a frameset only white space, comments, frames and <noframes> count; once the outermost
// frameset has ended, only its </html> is left to come.
void TreeBuilder::InOrAfterFrameset(Token& t, bool after) {
  switch (t.type) {
    // Non-space characters are dropped and only white space is inserted. Example: "a \nb" inserts
    // " \n".
    case TokenType::kCharacters: InsertCharacters(OnlySpace(t.characters)); return;
    case TokenType::kComment:
    case TokenType::kDoctype: return InsertCommentOrIgnoreDoctype(t);
    case TokenType::kStartTag:
      if (t.tag == Tag::kHtml) return InBody(t);
      if (t.tag == Tag::kNoframes) return InHead(t);
      // Once the frameset has ended, other start tags are ignored. Inside it, only frameset and
      // frame create elements; frame is closed at once and any other tag is dropped.
      if (after) return;
      if (t.tag == Tag::kFrameset) {
        InsertHtmlElement(t);
      } else if (t.tag == Tag::kFrame) {
        InsertVoidElement(t);
      }
      return;
    case TokenType::kEndTag:
      if (after) {
        if (t.tag == Tag::kHtml) mode_ = InsertionMode::kAfterAfterFrameset;
      } else if (t.tag == Tag::kFrameset && open_elements_.size() > 1) {
        Pop();
        if (!CurrentIs(Tag::kFrameset)) mode_ = InsertionMode::kAfterFrameset;
      }
      return;
    case TokenType::kEndOfFile: return StopParsing();
  }
}

// Runs after </html>. Comments go to the document, white space is handled as body text, and end of
// file stops parsing. Anything else is reprocessed in in-body.
void TreeBuilder::AfterAfterBody(Token& t) {
  switch (t.type) {
    case TokenType::kComment: InsertComment(t, document_.root_); return;
    case TokenType::kDoctype: return;
    case TokenType::kCharacters:
      if (InsertLeadingSpaceInBody(t)) return;
      break;
    case TokenType::kStartTag:
      if (t.tag == Tag::kHtml) return InBody(t);
      break;
    case TokenType::kEndOfFile: return StopParsing();
    default: break;
  }
  Reprocess(InsertionMode::kInBody, t);
}

// Only comments, white space, <html>, <noframes> and end of file have an effect here. Other tags,
// doctypes and the non-space part of text are dropped.
void TreeBuilder::AfterAfterFrameset(Token& t) {
  switch (t.type) {
    case TokenType::kComment: InsertComment(t, document_.root_); return;
    case TokenType::kCharacters: InBodyCharacters(OnlySpace(t.characters)); return;
    case TokenType::kStartTag:
      if (t.tag == Tag::kHtml) return InBody(t);
      if (t.tag == Tag::kNoframes) return InHead(t);
      return;
    case TokenType::kEndOfFile: return StopParsing();
    default: return;
  }
}

}  // namespace core::html

#pragma once
// The HTML tokenizer: one function per state of the standard's state machine. It works on the
// whole preprocessed input at once (newlines normalised, invalid UTF-8 replaced), which lets the
// end-tag and character-reference states look ahead instead of buffering.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/html/tags.h"

namespace core::html {

enum class TokenType : std::uint8_t { kDoctype, kStartTag, kEndTag, kComment, kCharacters, kEndOfFile };

struct TokenAttribute {
  std::string name;
  std::string value;
};

struct Token {
  TokenType type = TokenType::kEndOfFile;
  std::string name;  // tag name (lower case) or doctype name
  Tag tag = Tag::kUnknown;
  bool self_closing = false;
  std::span<TokenAttribute> attributes;
  std::string data;             // comment data
  std::string_view characters;  // valid until the next call of Tokenizer::Next
  // Doctype fields.
  bool force_quirks = false;
  bool has_name = false;
  bool has_public_id = false;
  bool has_system_id = false;
  std::string public_id;
  std::string system_id;
};

enum class TokenizerState : std::uint8_t {
  kData,
  kRcdata,
  kRawtext,
  kScriptData,
  kPlaintext,
  kTagOpen,
  kEndTagOpen,
  kTagName,
  kRcdataLessThanSign,
  kRawtextLessThanSign,
  kScriptDataLessThanSign,
  kScriptDataEscapeStart,
  kScriptDataEscapeStartDash,
  kScriptDataEscaped,
  kScriptDataEscapedDash,
  kScriptDataEscapedDashDash,
  kScriptDataEscapedLessThanSign,
  kScriptDataDoubleEscapeStart,
  kScriptDataDoubleEscaped,
  kScriptDataDoubleEscapedDash,
  kScriptDataDoubleEscapedDashDash,
  kScriptDataDoubleEscapedLessThanSign,
  kScriptDataDoubleEscapeEnd,
  kBeforeAttributeName,
  kAttributeName,
  kAfterAttributeName,
  kBeforeAttributeValue,
  kAttributeValueDoubleQuoted,
  kAttributeValueSingleQuoted,
  kAttributeValueUnquoted,
  kAfterAttributeValueQuoted,
  kSelfClosingStartTag,
  kBogusComment,
  kMarkupDeclarationOpen,
  kCommentStart,
  kCommentStartDash,
  kComment,
  kCommentLessThanSign,
  kCommentLessThanSignBang,
  kCommentLessThanSignBangDash,
  kCommentLessThanSignBangDashDash,
  kCommentEndDash,
  kCommentEnd,
  kCommentEndBang,
  kDoctype,
  kBeforeDoctypeName,
  kDoctypeName,
  kAfterDoctypeName,
  kAfterDoctypePublicKeyword,
  kBeforeDoctypePublicIdentifier,
  kDoctypePublicIdentifierDoubleQuoted,
  kDoctypePublicIdentifierSingleQuoted,
  kAfterDoctypePublicIdentifier,
  kBetweenDoctypePublicAndSystemIdentifiers,
  kAfterDoctypeSystemKeyword,
  kBeforeDoctypeSystemIdentifier,
  kDoctypeSystemIdentifierDoubleQuoted,
  kDoctypeSystemIdentifierSingleQuoted,
  kAfterDoctypeSystemIdentifier,
  kBogusDoctype,
  kCdataSection,
};

// Newline normalisation (CR LF and CR become LF), replacement of invalid UTF-8 by U+FFFD and
// removal of a leading BOM. Returns a view of `utf8` itself when nothing changes, else of
// `storage`, which then holds the changed copy.
std::string_view PreprocessInput(std::string_view utf8, std::string& storage);

class Tokenizer {
 public:
  // `input` must be preprocessed and outlive the tokenizer.
  explicit Tokenizer(std::string_view input);

  // Fills `token` with the next token; after kEndOfFile it keeps returning kEndOfFile.
  void Next(Token& token);

  // Bytes of the input read so far.
  std::size_t Consumed() const { return pos_; }
  // The tree builder switches states after some start tags (title, script, plaintext...).
  void SetState(TokenizerState state) { state_ = state; }
  // Whether the adjusted current node is a foreign element: then "<![CDATA[" opens a section.
  void SetForeignContent(bool foreign) { foreign_content_ = foreign; }

 private:
  using Size = std::size_t;
  bool AtEnd() const { return pos_ >= input_.size(); }
  char Peek(Size ahead = 0) const { return pos_ + ahead < input_.size() ? input_[pos_ + ahead] : '\0'; }

  // Character output: runs of input stay views into the input until they must be joined.
  void EmitInput(Size begin, Size end);
  void EmitText(std::string_view text);
  void EmitCodePoint(char32_t c);
  bool HaveCharacters() const { return chars_in_buffer_ || chars_end_ > chars_begin_; }
  void TakeCharacters(Token& token);

  // Tag and other tokens under construction.
  void StartTag(TokenType type);
  void StartAttribute();
  void FinishAttributeName();
  void EmitCurrentTag();
  void EmitComment();
  void EmitDoctype();
  void EmitQuirkyDoctype();
  // A byte of a tag, attribute or doctype name (lowered), or of an attribute value, comment or
  // doctype identifier; NUL becomes U+FFFD in all of them.
  static void AppendNameCharacter(std::string& name, char c);
  static void AppendValueCharacter(std::string& value, char c);
  // Appends the bytes from `pos` that need no change in a name; returns where they end.
  Size AppendPlainNameRun(std::string& name, Size pos) const;
  void SkipSpace();
  bool ConsumedTagEnd();  // the input must not be at its end
  TokenAttribute& CurrentAttribute() { return attributes_[attribute_count_ - 1]; }

  // Character references: consumes after the '&' and appends to `out` or the character output.
  void ConsumeCharacterReference(bool in_attribute);
  bool IsAppropriateEndTagAhead(Size name_begin, Size* name_end) const;
  void HandleRawEndTag(TokenizerState text_state);

  // Emits the next byte as text and moves to `then` when it is `expected`, else moves to
  // `otherwise` without consuming it.
  void EmitIfNext(char expected, TokenizerState then, TokenizerState otherwise);
  // The same without emitting; returns whether the byte was `expected`.
  bool ConsumeIfNext(char expected, TokenizerState then, TokenizerState otherwise);
  void EmitEndOfFile();

  // States that share their shape take what differs as arguments (RunState maps each state).
  template <char kLessThanSign, char kAmpersand, TokenizerState kLessThanSignState, bool kReplaceNul>
  void TextState();
  void TagOpenState();
  void EndTagOpenState();
  void TagNameState();
  void RawLessThanSignState(TokenizerState text_state);
  void ScriptDataEscapedLessThan(bool double_escaped);
  void ScriptDataEscapedState(bool double_escaped);
  void ScriptDataEscapedDashState(bool double_escaped, int dashes);
  void ScriptDataEscapedLessThanSignState();
  void ScriptDataDoubleEscapeSwitchState(bool double_escaped);
  void BeforeAttributeNameState();
  void AttributeNameState();
  void AfterAttributeNameState();
  void BeforeAttributeValueState();
  void AttributeValueQuotedState(char quote);
  void AttributeValueUnquotedState();
  void AfterAttributeValueQuotedState();
  void SelfClosingStartTagState();
  void BogusCommentState();
  void MarkupDeclarationOpenState();
  void CommentStartState(int dashes);
  void CommentState();
  void CommentLessThanSignState();
  void CommentEndDashState();
  void CommentEndState(bool bang);
  void DoctypeState();
  void BeforeDoctypeNameState();
  void DoctypeNameState();
  void AfterDoctypeNameState();
  void BeforeDoctypeIdentifierState(bool system, bool optional);
  void DoctypeIdentifierQuotedState(bool system, char quote);
  void AfterDoctypeSystemIdentifierState();
  void BogusDoctypeState();
  void CdataSectionState();
  void RunState();

  std::string_view input_;
  Size pos_ = 0;
  TokenizerState state_ = TokenizerState::kData;
  bool foreign_content_ = false;

  // Pending characters: either the input range [chars_begin_, chars_end_) or chars_buffer_.
  Size chars_begin_ = 0;
  Size chars_end_ = 0;
  bool chars_in_buffer_ = false;
  std::string chars_buffer_;

  // The token being built and whether it is complete (emitted after any pending characters).
  Token current_;
  bool token_ready_ = false;
  bool eof_emitted_ = false;
  std::vector<TokenAttribute> attributes_;  // reused; only the first attribute_count_ are live
  Size attribute_count_ = 0;
  bool attribute_dropped_ = false;  // a duplicate attribute is parsed but not kept
  // For tags with very many attributes: their slot numbers in one flat open-addressed table,
  // each entry (hash of the name << 32) | (slot + 1), 0 when empty; at most half full. A set of
  // strings missed the cache on every insert once it outgrew it.
  std::vector<std::uint64_t> attribute_names_;
  Size attribute_names_used_ = 0;
  bool InsertAttributeName(Size slot);  // false when an earlier slot has the same name
  std::string_view last_start_tag_;     // the known tag's text, or unknown_start_tag_
  std::string unknown_start_tag_;
};

}  // namespace core::html

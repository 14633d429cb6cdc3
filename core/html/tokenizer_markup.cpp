// Comment, doctype and CDATA states of the tokenizer, and character references.
#include <algorithm>

#include "core/html/named_references.h"
#include "core/html/text_util.h"
#include "core/html/tokenizer.h"

namespace core::html {
namespace {

constexpr std::string_view kReplacement = kReplacementCharacter;

// Code points 0x80..0x9F in a numeric reference mean the windows-1252 characters.
constexpr char32_t kC1Replacements[32] = {
    0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x8D,   0x017D, 0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178,
};

// Code points of zero, past U+10FFFF or in the surrogate range D800..DFFF become U+FFFD. Values
// 0x80..0x9F index the table by value - 0x80, so &#x80; gives entry 0. All other values pass
// through unchanged.
char32_t CheckNumericReference(char32_t value) {
  if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0xFFFD;
  if (value >= 0x80 && value <= 0x9F) return kC1Replacements[value - 0x80];
  return value;
}

// The longest named reference that the input at `pos` starts with; 0 when none.
std::size_t LongestNamedReference(std::string_view in, std::size_t pos, const NamedReference** found) {
  // [lo, hi) is the range of table entries whose names match the first k input bytes, and best is
  // the length of the longest complete name found so far. The scan stops after 32 bytes.
  std::size_t lo = 0, hi = kNamedReferenceCount, best = 0;
  for (std::size_t k = 0; pos + k < in.size() && k < 32; ++k) {
    auto ch = static_cast<unsigned char>(in[pos + k]);
    // Entries sharing the first k bytes are contiguous and ordered by byte k (shorter first).
    auto key = [k](const NamedReference& e) {
      // A name that ends before byte k gets key 0, so it sorts before every name that continues.
      // Any other name gets its byte k plus one.
      return e.name.size() > k ? static_cast<unsigned>(static_cast<unsigned char>(e.name[k])) + 1 : 0u;
    };
    const NamedReference* first = kNamedReferences + lo;
    const NamedReference* last = kNamedReferences + hi;
    unsigned wanted = unsigned(ch) + 1;
    // The two bounds narrow [lo, hi) to the entries whose byte k equals the input byte.
    first = std::lower_bound(first, last, wanted, [&](const NamedReference& e, unsigned w) { return key(e) < w; });
    last = std::upper_bound(first, last, wanted, [&](unsigned w, const NamedReference& e) { return w < key(e); });
    // No name continues with this byte, so best keeps the longest earlier full match.
    if (first == last) break;
    lo = std::size_t(first - kNamedReferences);
    hi = std::size_t(last - kNamedReferences);
    // Among entries sharing k+1 bytes, shorter names come first, so the first entry is a complete
    // match exactly when it is k+1 bytes long. With hypothetical names "ab" and "abc;", the input
    // "abx" sets best to 2 at k=1 and stops at 'x'.
    if (first->name.size() == k + 1) {
      best = k + 1;
      *found = first;
    }
  }
  return best;
}

}  // namespace

// Called just after '&'. In an attribute the result goes to the attribute's value.
void Tokenizer::ConsumeCharacterReference(bool in_attribute) {
  // The caller has just consumed the '&', so it sits at pos_ - 1.
  const Size amp = pos_ - 1;
  // Raw input goes to the attribute value inside an attribute, or to the pending character output
  // otherwise. Code points use the same split below.
  auto output_input = [&](Size begin, Size end) {
    if (in_attribute) {
      CurrentAttribute().value.append(input_.data() + begin, end - begin);
    } else {
      EmitInput(begin, end);
    }
  };
  auto output_code_point = [&](char32_t c) {
    if (in_attribute) {
      AppendUtf8(CurrentAttribute().value, c);
    } else {
      EmitCodePoint(c);
    }
  };

  // Peek gives '\0' at the end of the input, which is neither alphanumeric nor '#', so a trailing
  // '&' is output alone.
  char c = Peek();
  if (IsAsciiAlnum(c)) {
    const NamedReference* ref = nullptr;
    Size length = LongestNamedReference(input_, pos_, &ref);
    if (length == 0) {
      // Not a reference: the ampersand and the letters after it are text.
      output_input(amp, pos_);
      return;
    }
    // A name in the table carries its ';' when it has one, so its last byte tells the two forms
    // apart.
    bool has_semicolon = ref->name.back() == ';';
    char after = Peek(length);
    // The bounds check makes sure `after` is a real byte and not Peek's '\0' at the end. When the
    // match is followed by '=' or an alphanumeric byte, the whole match is copied as text and
    // skipped.
    if (in_attribute && !has_semicolon && pos_ + length < input_.size() && (after == '=' || IsAsciiAlnum(after))) {
      // Legacy references without ';' stay literal inside attribute values ("?a=1&copy=2").
      output_input(amp, pos_ + length);
      pos_ += length;
      return;
    }
    pos_ += length;
    output_code_point(ref->first);
    // Some references expand to two code points; a second code point of 0 means there is only one.
    if (ref->second != 0) output_code_point(ref->second);
    return;
  }
  // '&' followed by anything other than an alphanumeric byte or '#' is a lone '&'.
  if (c != '#') {
    output_input(amp, pos_);
    return;
  }
  Size digits = pos_ + 1;
  // Both 'x' and 'X' select hexadecimal, and digits then starts after that letter.
  bool hex = digits < input_.size() && (input_[digits] == 'x' || input_[digits] == 'X');
  if (hex) ++digits;
  Size end = digits;
  char32_t value = 0;
  while (end < input_.size() && (hex ? IsAsciiHexDigit(input_[end]) : IsAsciiDigit(input_[end]))) {
    char d = input_[end];
    // For a hex digit, ToAsciiLower('F') - 'a' + 10 gives 15.
    unsigned digit = IsAsciiDigit(d) ? unsigned(d - '0') : unsigned(ToAsciiLower(d) - 'a' + 10);
    // Saturate: anything past U+10FFFF becomes U+FFFD anyway.
    if (value <= 0x10FFFF) value = value * (hex ? 16 : 10) + digit;
    // After saturation the value is at most 0x10FFFF * 16 + 15 = 17,825,791, which fits easily in
    // char32_t. It stays above 0x10FFFF, so CheckNumericReference still turns it into U+FFFD.
    ++end;
  }
  if (end == digits) {
    // Here pos_ moves past the "&#" or "&#x" that was output.
    output_input(amp, digits);  // "&#" or "&#x" with no digits is text
    pos_ = digits;
    return;
  }
  // The ';' is optional and consumed when present; "&#65x" gives 'A' and leaves the 'x' unread.
  if (end < input_.size() && input_[end] == ';') ++end;
  pos_ = end;
  output_code_point(CheckNumericReference(value));
}

// Marks current_ complete and returns to the data state. EmitDoctype below does the same, and Next
// delivers the token after any pending characters.
void Tokenizer::EmitComment() {
  current_.type = TokenType::kComment;
  state_ = TokenizerState::kData;
  token_ready_ = true;
}

void Tokenizer::EmitDoctype() {
  current_.type = TokenType::kDoctype;
  state_ = TokenizerState::kData;
  token_ready_ = true;
}

// A doctype cut short by '>' or the end of the file puts the document in quirks mode.
void Tokenizer::EmitQuirkyDoctype() {
  current_.force_quirks = true;
  EmitDoctype();
}

// current_.type was set to kComment before this state, as MarkupDeclarationOpenState does. The
// data runs up to and including the next '>' or to the end of the input, with NUL replaced.
void Tokenizer::BogusCommentState() {
  while (pos_ < input_.size()) {
    char c = input_[pos_++];
    if (c == '>') return EmitComment();
    AppendValueCharacter(current_.data, c);
  }
  EmitComment();
}

void Tokenizer::MarkupDeclarationOpenState() {
  std::string_view rest = input_.substr(pos_);
  // current_ is reused from token to token, so data left from an earlier comment must go.
  current_.data.clear();
  // "--" and "[CDATA[" match case-sensitively, while "doctype" matches in any case.
  if (rest.substr(0, 2) == "--") {
    pos_ += 2;
    current_.type = TokenType::kComment;
    state_ = TokenizerState::kCommentStart;
  } else if (StartsWithIgnoringAsciiCase(rest, "doctype")) {
    pos_ += 7;
    state_ = TokenizerState::kDoctype;
  } else if (rest.substr(0, 7) == "[CDATA[") {
    pos_ += 7;
    if (foreign_content_) {
      state_ = TokenizerState::kCdataSection;
    } else {
      // Outside foreign content, "<![CDATA[x]]>" becomes a bogus comment with the data
      // "[CDATA[x]]".
      current_.type = TokenType::kComment;
      current_.data = "[CDATA[";
      state_ = TokenizerState::kBogusComment;
    }
  } else {
    // Nothing is consumed, so the bogus comment's data starts with the byte after "<!".
    current_.type = TokenType::kComment;
    state_ = TokenizerState::kBogusComment;
  }
}

// "<!--" was just read, followed by `dashes` more dashes (0 or 1): '>' now makes an empty
// comment, a further dash leads on to the comment's end.
void Tokenizer::CommentStartState(int dashes) {
  // When the input ends right after "<!--", an empty comment is emitted.
  if (AtEnd()) return EmitComment();
  char c = input_[pos_];
  if (c == '-') {
    ++pos_;
    // From dashes == 1, this third dash means "<!---" plus one more dash, so the comment goes
    // straight to its end state.
    state_ = dashes == 0 ? TokenizerState::kCommentStartDash : TokenizerState::kCommentEnd;
  } else if (c == '>') {
    ++pos_;
    EmitComment();
  } else {
    // The dash read in the start-dash state was not part of an ending, so it becomes data.
    if (dashes == 1) current_.data.push_back('-');
    state_ = TokenizerState::kComment;
  }
}

void Tokenizer::CommentState() {
  std::string& data = current_.data;
  while (pos_ < input_.size()) {
    Size start = pos_;
    // Plain bytes are appended as one run, and the loop stops only at '<', '-' or NUL.
    while (pos_ < input_.size() && input_[pos_] != '<' && input_[pos_] != '-' && input_[pos_] != '\0') {
      ++pos_;
    }
    data.append(input_.data() + start, pos_ - start);
    if (AtEnd()) break;
    char c = input_[pos_++];
    if (c == '<') {
      // The '<' stays in the data; the less-than-sign states only follow what comes after it.
      data.push_back('<');
      state_ = TokenizerState::kCommentLessThanSign;
      return;
    }
    if (c == '-') {
      state_ = TokenizerState::kCommentEndDash;
      return;
    }
    data.append(kReplacement);
  }
  // When the input ends inside a comment, the comment is emitted with the data read so far.
  EmitComment();
}

void Tokenizer::CommentLessThanSignState() {
  char c = Peek();
  if (c == '!' && !AtEnd()) {
    ++pos_;
    current_.data.push_back('!');
    state_ = TokenizerState::kCommentLessThanSignBang;
  } else if (c == '<' && !AtEnd()) {
    ++pos_;
    current_.data.push_back('<');
  } else {
    // The byte is not consumed, so CommentState reads it next.
    state_ = TokenizerState::kComment;
  }
}

void Tokenizer::CommentEndDashState() {
  if (AtEnd()) return EmitComment();
  if (input_[pos_] == '-') {
    ++pos_;
    state_ = TokenizerState::kCommentEnd;
  } else {
    // A single dash not followed by another is data.
    current_.data.push_back('-');
    state_ = TokenizerState::kComment;
  }
}

// After "--" ("--!" when `bang`): '>' ends the comment; anything else turns what was read into
// comment text.
void Tokenizer::CommentEndState(bool bang) {
  if (AtEnd()) return EmitComment();
  // When the comment does not end here, the "--" or "--!" that was read is appended to the data.
  // For example, "<!--a--->" appends one '-' on the third dash and then emits the data "a-".
  std::string_view read = bang ? "--!" : "--";
  char c = input_[pos_];
  if (c == '>') {
    ++pos_;
    EmitComment();
  } else if (c == '!' && !bang) {
    ++pos_;
    state_ = TokenizerState::kCommentEndBang;
  } else if (c == '-' && !bang) {
    ++pos_;
    current_.data.push_back('-');
  } else if (c == '-') {
    ++pos_;
    current_.data.append(read);
    state_ = TokenizerState::kCommentEndDash;
  } else {
    current_.data.append(read);
    state_ = TokenizerState::kComment;
  }
}

namespace {

// current_ keeps its name and identifiers from the previous token, so every doctype field is reset
// first.
void ResetDoctype(Token& t) {
  t.name.clear();
  t.public_id.clear();
  t.system_id.clear();
  t.has_name = t.has_public_id = t.has_system_id = false;
  t.force_quirks = false;
}

}  // namespace

void Tokenizer::DoctypeState() {
  ResetDoctype(current_);
  if (AtEnd()) return EmitQuirkyDoctype();
  // Only one space is consumed here; BeforeDoctypeNameState skips the rest.
  if (IsHtmlSpace(input_[pos_])) ++pos_;
  state_ = TokenizerState::kBeforeDoctypeName;
}

void Tokenizer::BeforeDoctypeNameState() {
  SkipSpace();
  if (AtEnd()) return EmitQuirkyDoctype();
  char c = input_[pos_++];
  // "<!DOCTYPE>" has no name: has_name stays false and quirks are forced.
  if (c == '>') return EmitQuirkyDoctype();
  current_.has_name = true;
  AppendNameCharacter(current_.name, c);
  state_ = TokenizerState::kDoctypeName;
}

void Tokenizer::DoctypeNameState() {
  while (pos_ < input_.size()) {
    char c = input_[pos_++];
    if (IsHtmlSpace(c)) {
      state_ = TokenizerState::kAfterDoctypeName;
      return;
    }
    // A '>' right after the name ends a complete doctype without forcing quirks.
    if (c == '>') return EmitDoctype();
    AppendNameCharacter(current_.name, c);
  }
  EmitQuirkyDoctype();
}

void Tokenizer::AfterDoctypeNameState() {
  SkipSpace();
  if (AtEnd()) return EmitQuirkyDoctype();
  std::string_view rest = input_.substr(pos_);
  if (rest[0] == '>') {
    ++pos_;
    EmitDoctype();
  } else if (StartsWithIgnoringAsciiCase(rest, "public")) {
    pos_ += 6;
    state_ = TokenizerState::kAfterDoctypePublicKeyword;
  } else if (StartsWithIgnoringAsciiCase(rest, "system")) {
    pos_ += 6;
    state_ = TokenizerState::kAfterDoctypeSystemKeyword;
  } else {
    // Any other text after the name forces quirks, and the rest is skipped as a bogus doctype.
    current_.force_quirks = true;
    state_ = TokenizerState::kBogusDoctype;
  }
}

// Before a quoted public or system identifier: after its keyword (with or without white space: a
// missing space is an error that changes nothing), or between the public and the system
// identifier, where the system identifier is optional and '>' ends a complete doctype.
void Tokenizer::BeforeDoctypeIdentifierState(bool system, bool optional) {
  SkipSpace();
  if (AtEnd()) return EmitQuirkyDoctype();
  char c = input_[pos_];
  if (c == '"' || c == '\'') {
    ++pos_;
    if (system) {
      current_.has_system_id = true;
      state_ = c == '"' ? TokenizerState::kDoctypeSystemIdentifierDoubleQuoted
                        : TokenizerState::kDoctypeSystemIdentifierSingleQuoted;
    } else {
      current_.has_public_id = true;
      state_ = c == '"' ? TokenizerState::kDoctypePublicIdentifierDoubleQuoted
                        : TokenizerState::kDoctypePublicIdentifierSingleQuoted;
    }
  } else if (c == '>') {
    ++pos_;
    if (optional) return EmitDoctype();
    EmitQuirkyDoctype();
  } else {
    current_.force_quirks = true;
    state_ = TokenizerState::kBogusDoctype;
  }
}

void Tokenizer::DoctypeIdentifierQuotedState(bool system, char quote) {
  std::string& id = system ? current_.system_id : current_.public_id;
  while (pos_ < input_.size()) {
    char c = input_[pos_++];
    if (c == quote) {
      state_ = system ? TokenizerState::kAfterDoctypeSystemIdentifier : TokenizerState::kAfterDoctypePublicIdentifier;
      return;
    }
    // A '>' inside the quotes ends the doctype in quirks mode, keeping the identifier read so far.
    if (c == '>') return EmitQuirkyDoctype();
    AppendValueCharacter(id, c);
  }
  EmitQuirkyDoctype();
}

void Tokenizer::AfterDoctypeSystemIdentifierState() {
  SkipSpace();
  if (AtEnd()) return EmitQuirkyDoctype();
  if (input_[pos_] == '>') {
    ++pos_;
    EmitDoctype();
  } else {
    state_ = TokenizerState::kBogusDoctype;  // no quirks: trailing junk alone is harmless
  }
}

// The bogus doctype is skipped up to and including '>'. force_quirks keeps whatever value the
// earlier states set, since EmitDoctype does not change it.
void Tokenizer::BogusDoctypeState() {
  while (pos_ < input_.size()) {
    if (input_[pos_++] == '>') break;
  }
  EmitDoctype();
}

void Tokenizer::CdataSectionState() {
  // The section's bytes up to "]]>" become character output and the terminator is dropped. An
  // unterminated section runs to the end of the input.
  std::size_t end = input_.find("]]>", pos_);
  if (end == std::string_view::npos) {
    EmitInput(pos_, input_.size());
    pos_ = input_.size();
  } else {
    EmitInput(pos_, end);
    pos_ = end + 3;
  }
  state_ = TokenizerState::kData;
}

}  // namespace core::html

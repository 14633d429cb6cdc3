// Text, tag and attribute states of the tokenizer, and the run loop.
#include "core/html/tokenizer.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/html/text_util.h"

namespace core::html {

namespace {

// The first position at or after `i` holding a CR or a non-ASCII byte (or the end): 32 bytes at
// a time where SSE2 is there, else eight, since most of a page is plain ASCII.
std::size_t PlainAsciiRunEnd(std::string_view in, std::size_t i) {
  const std::size_t n = in.size();
#if defined(__SSE2__)
  // A byte's high bit is its own mark for non-ASCII; comparing with CR sets it for CR.
  const __m128i cr = _mm_set1_epi8('\r');
  const char* data = in.data();
  while (i + 32 <= n) {
    __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + 16));
    __m128i marks_a = _mm_or_si128(a, _mm_cmpeq_epi8(a, cr));
    __m128i marks_b = _mm_or_si128(b, _mm_cmpeq_epi8(b, cr));
    if (_mm_movemask_epi8(_mm_or_si128(marks_a, marks_b)) != 0) {
      unsigned both = unsigned(_mm_movemask_epi8(marks_a)) | (unsigned(_mm_movemask_epi8(marks_b)) << 16);
      return i + std::size_t(__builtin_ctz(both));
    }
    i += 32;
  }
#else
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
  while (i + 8 <= n) {
    std::uint64_t word;
    std::memcpy(&word, in.data() + i, 8);
    std::uint64_t cr = word ^ (kOnes * '\r');  // a zero byte where the input holds CR
    if (((word | ((cr - kOnes) & ~cr)) & kHighBits) != 0) break;
    i += 8;
  }
#endif
  while (i < n) {
    auto b = static_cast<unsigned char>(in[i]);
    if (b >= 0x80 || b == '\r') break;
    ++i;
  }
  return i;
}

// Utf8SequenceLength with the two- and three-byte sequences of most non-ASCII text checked
// here, without a call.
std::size_t ValidSequenceLength(std::string_view in, std::size_t i) {
  auto lead = static_cast<unsigned char>(in[i]);
  auto continuation = [&](std::size_t k) {
    return i + k < in.size() && (static_cast<unsigned char>(in[i + k]) & 0xC0) == 0x80;
  };
  if (lead >= 0xC2 && lead <= 0xDF) return continuation(1) ? 2 : 0;
  if (lead >= 0xE1 && lead <= 0xEF && lead != 0xED) return continuation(1) && continuation(2) ? 3 : 0;
  return Utf8SequenceLength(in, i);
}

// The first position from which the input must change: a CR or invalid UTF-8 (or the end).
std::size_t UnchangedPrefixEnd(std::string_view in, std::size_t i) {
  while ((i = PlainAsciiRunEnd(in, i)) < in.size() && in[i] != '\r') {
    std::size_t length = ValidSequenceLength(in, i);
    if (length == 0) break;
    i += length;
  }
  return i;
}

}  // namespace

std::string_view PreprocessInput(std::string_view in, std::string& storage) {
  std::size_t i = 0;
  const std::size_t n = in.size();
  if (n >= 3 && in.substr(0, 3) == "\xEF\xBB\xBF") i = 3;  // the decoder drops a UTF-8 BOM
  std::size_t unchanged = UnchangedPrefixEnd(in, i);
  if (unchanged == n) return in.substr(i);  // most pages: nothing to change, nothing to copy
  storage.clear();
  storage.reserve(n - i);
  storage.append(in.data() + i, unchanged - i);
  i = unchanged;
  while (i < n) {
    // Copy the plain ASCII run in one go; only CR and non-ASCII bytes need a closer look.
    std::size_t run = PlainAsciiRunEnd(in, i);
    storage.append(in.data() + i, run - i);
    i = run;
    if (i >= n) break;
    auto b = static_cast<unsigned char>(in[i]);
    if (b == '\r') {
      storage.push_back('\n');
      i += (i + 1 < n && in[i + 1] == '\n') ? 2 : 1;
      continue;
    }
    std::size_t length = ValidSequenceLength(in, i);
    if (length == 0) {
      // Replace the maximal invalid subpart by one U+FFFD, as the UTF-8 decoder does.
      storage.append("\xEF\xBF\xBD");
      i += Utf8InvalidSubpartLength(in, i);
    } else {
      storage.append(in.data() + i, length);
      i += length;
    }
  }
  return storage;
}

Tokenizer::Tokenizer(std::string_view input) : input_(input) {}

void Tokenizer::EmitInput(Size begin, Size end) {
  if (!chars_in_buffer_) {
    if (chars_end_ == chars_begin_) {
      chars_begin_ = begin;
      chars_end_ = end;
      return;
    }
    if (chars_end_ == begin) {
      chars_end_ = end;
      return;
    }
    chars_buffer_.assign(input_.substr(chars_begin_, chars_end_ - chars_begin_));
    chars_in_buffer_ = true;
  }
  chars_buffer_.append(input_.substr(begin, end - begin));
}

void Tokenizer::EmitText(std::string_view text) {
  if (!chars_in_buffer_) {
    chars_buffer_.assign(input_.substr(chars_begin_, chars_end_ - chars_begin_));
    chars_in_buffer_ = true;
  }
  chars_buffer_.append(text);
}

void Tokenizer::EmitCodePoint(char32_t c) {
  char utf8[4];
  EmitText(std::string_view(utf8, EncodeUtf8(c, utf8)));
}

void Tokenizer::TakeCharacters(Token& token) {
  token.type = TokenType::kCharacters;
  if (chars_in_buffer_) {
    token.characters = chars_buffer_;
  } else {
    token.characters = input_.substr(chars_begin_, chars_end_ - chars_begin_);
  }
  chars_begin_ = chars_end_ = 0;
  chars_in_buffer_ = false;
}

void Tokenizer::Next(Token& token) {
  // The buffer handed out with the previous token may be reused only now.
  if (!chars_in_buffer_) chars_buffer_.clear();
  while (!token_ready_) {
    if (eof_emitted_) {
      token.type = TokenType::kEndOfFile;
      return;
    }
    RunState();
  }
  if (HaveCharacters()) {
    TakeCharacters(token);
    return;
  }
  token_ready_ = false;
  token.type = current_.type;
  token.characters = {};
  // Only the fields of the token's own type are handed over (a swap each, so that both sides keep
  // their buffers); the others are never read.
  switch (current_.type) {
    case TokenType::kStartTag:
    case TokenType::kEndTag:
      token.tag = current_.tag;
      token.self_closing = current_.self_closing;
      token.name.swap(current_.name);
      token.attributes = std::span<TokenAttribute>(attributes_.data(), attribute_count_);
      return;
    case TokenType::kComment: token.data.swap(current_.data); return;
    case TokenType::kDoctype:
      token.name.swap(current_.name);
      token.force_quirks = current_.force_quirks;
      token.has_name = current_.has_name;
      token.has_public_id = current_.has_public_id;
      token.has_system_id = current_.has_system_id;
      token.public_id.swap(current_.public_id);
      token.system_id.swap(current_.system_id);
      return;
    case TokenType::kCharacters:
    case TokenType::kEndOfFile: return;
  }
}

void Tokenizer::StartTag(TokenType type) {
  current_.type = type;
  current_.name.clear();
  current_.self_closing = false;
  attribute_count_ = 0;
  attribute_dropped_ = false;
}

void Tokenizer::StartAttribute() {
  if (attribute_dropped_) {
    --attribute_count_;
    attribute_dropped_ = false;
  }
  if (attribute_count_ == attributes_.size()) attributes_.emplace_back();
  TokenAttribute& a = attributes_[attribute_count_++];
  a.name.clear();
  a.value.clear();
}

void Tokenizer::FinishAttributeName() {
  // A repeated attribute is parsed to its end but not kept. Most tags have a handful of
  // attributes and a scan is cheapest; past kLinearScan names a hash set keeps a tag with
  // thousands of attributes from costing quadratic time.
  constexpr Size kLinearScan = 32;
  const std::string& name = CurrentAttribute().name;
  Size count = attribute_count_ - 1;
  if (count < kLinearScan) {
    for (Size i = 0; i < count; ++i) {
      if (attributes_[i].name == name) {
        attribute_dropped_ = true;
        return;
      }
    }
    return;
  }
  if (count == kLinearScan) {
    attribute_names_.assign(4 * kLinearScan, 0);
    attribute_names_used_ = 0;
    for (Size i = 0; i < count; ++i) InsertAttributeName(i);
  }
  if (!InsertAttributeName(count)) attribute_dropped_ = true;
}

bool Tokenizer::InsertAttributeName(Size slot) {
  if ((attribute_names_used_ + 1) * 2 > attribute_names_.size()) {
    // Entries keep their hashes: growing moves them without reading a name again.
    std::vector<std::uint64_t> old = std::move(attribute_names_);
    attribute_names_.assign(old.size() * 2, 0);
    std::size_t mask = attribute_names_.size() - 1;
    for (std::uint64_t entry : old) {
      if (entry == 0) continue;
      std::size_t i = std::size_t(entry >> 32) & mask;
      while (attribute_names_[i] != 0) i = (i + 1) & mask;
      attribute_names_[i] = entry;
    }
  }
  const std::string& name = attributes_[slot].name;
  std::uint64_t full = std::hash<std::string_view>()(name);
  auto hash = std::uint32_t(full ^ (full >> 32));
  std::size_t mask = attribute_names_.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    std::uint64_t entry = attribute_names_[i];
    if (entry == 0) {
      attribute_names_[i] = (std::uint64_t(hash) << 32) | std::uint64_t(slot + 1);
      ++attribute_names_used_;
      return true;
    }
    if (std::uint32_t(entry >> 32) == hash && attributes_[Size(entry & 0xFFFFFFFFu) - 1].name == name) return false;
  }
}

void Tokenizer::EmitCurrentTag() {
  state_ = TokenizerState::kData;
  if (attribute_dropped_) {
    --attribute_count_;
    attribute_dropped_ = false;
  }
  current_.tag = LookupTag(current_.name);
  if (current_.type == TokenType::kStartTag) {
    if (current_.tag != Tag::kUnknown) {
      last_start_tag_ = TagText(current_.tag);  // static text: no copy for every start tag
    } else {
      unknown_start_tag_ = current_.name;
      last_start_tag_ = unknown_start_tag_;
    }
  }
  token_ready_ = true;
}

void Tokenizer::RunState() {
  switch (state_) {
    case TokenizerState::kData: return TextState<'<', '&', TokenizerState::kTagOpen, false>();
    case TokenizerState::kRcdata: return TextState<'<', '&', TokenizerState::kRcdataLessThanSign, true>();
    case TokenizerState::kRawtext: return TextState<'<', '<', TokenizerState::kRawtextLessThanSign, true>();
    case TokenizerState::kScriptData: return TextState<'<', '<', TokenizerState::kScriptDataLessThanSign, true>();
    case TokenizerState::kPlaintext: return TextState<'\0', '\0', TokenizerState::kPlaintext, true>();
    case TokenizerState::kTagOpen: return TagOpenState();
    case TokenizerState::kEndTagOpen: return EndTagOpenState();
    case TokenizerState::kTagName: return TagNameState();
    case TokenizerState::kRcdataLessThanSign: return RawLessThanSignState(TokenizerState::kRcdata);
    case TokenizerState::kRawtextLessThanSign: return RawLessThanSignState(TokenizerState::kRawtext);
    case TokenizerState::kScriptDataLessThanSign: return RawLessThanSignState(TokenizerState::kScriptData);
    case TokenizerState::kScriptDataEscapeStart:
      return EmitIfNext('-', TokenizerState::kScriptDataEscapeStartDash, TokenizerState::kScriptData);
    case TokenizerState::kScriptDataEscapeStartDash:
      return EmitIfNext('-', TokenizerState::kScriptDataEscapedDashDash, TokenizerState::kScriptData);
    case TokenizerState::kScriptDataEscaped: return ScriptDataEscapedState(false);
    case TokenizerState::kScriptDataEscapedDash: return ScriptDataEscapedDashState(false, 1);
    case TokenizerState::kScriptDataEscapedDashDash: return ScriptDataEscapedDashState(false, 2);
    case TokenizerState::kScriptDataEscapedLessThanSign: return ScriptDataEscapedLessThanSignState();
    case TokenizerState::kScriptDataDoubleEscapeStart: return ScriptDataDoubleEscapeSwitchState(false);
    case TokenizerState::kScriptDataDoubleEscaped: return ScriptDataEscapedState(true);
    case TokenizerState::kScriptDataDoubleEscapedDash: return ScriptDataEscapedDashState(true, 1);
    case TokenizerState::kScriptDataDoubleEscapedDashDash: return ScriptDataEscapedDashState(true, 2);
    case TokenizerState::kScriptDataDoubleEscapedLessThanSign:
      return EmitIfNext('/', TokenizerState::kScriptDataDoubleEscapeEnd, TokenizerState::kScriptDataDoubleEscaped);
    case TokenizerState::kScriptDataDoubleEscapeEnd: return ScriptDataDoubleEscapeSwitchState(true);
    case TokenizerState::kBeforeAttributeName: return BeforeAttributeNameState();
    case TokenizerState::kAttributeName: return AttributeNameState();
    case TokenizerState::kAfterAttributeName: return AfterAttributeNameState();
    case TokenizerState::kBeforeAttributeValue: return BeforeAttributeValueState();
    case TokenizerState::kAttributeValueDoubleQuoted: return AttributeValueQuotedState('"');
    case TokenizerState::kAttributeValueSingleQuoted: return AttributeValueQuotedState('\'');
    case TokenizerState::kAttributeValueUnquoted: return AttributeValueUnquotedState();
    case TokenizerState::kAfterAttributeValueQuoted: return AfterAttributeValueQuotedState();
    case TokenizerState::kSelfClosingStartTag: return SelfClosingStartTagState();
    case TokenizerState::kBogusComment: return BogusCommentState();
    case TokenizerState::kMarkupDeclarationOpen: return MarkupDeclarationOpenState();
    case TokenizerState::kCommentStart: return CommentStartState(0);
    case TokenizerState::kCommentStartDash: return CommentStartState(1);
    case TokenizerState::kComment: return CommentState();
    case TokenizerState::kCommentLessThanSign: return CommentLessThanSignState();
    case TokenizerState::kCommentLessThanSignBang:
      ConsumeIfNext('-', TokenizerState::kCommentLessThanSignBangDash, TokenizerState::kComment);
      return;
    case TokenizerState::kCommentLessThanSignBangDash:
      ConsumeIfNext('-', TokenizerState::kCommentLessThanSignBangDashDash, TokenizerState::kCommentEndDash);
      return;
    case TokenizerState::kCommentLessThanSignBangDashDash:
      // "<!--" nested in a comment is an error but changes nothing: on to the comment end.
      state_ = TokenizerState::kCommentEnd;
      return;
    case TokenizerState::kCommentEndDash: return CommentEndDashState();
    case TokenizerState::kCommentEnd: return CommentEndState(false);
    case TokenizerState::kCommentEndBang: return CommentEndState(true);
    case TokenizerState::kDoctype: return DoctypeState();
    case TokenizerState::kBeforeDoctypeName: return BeforeDoctypeNameState();
    case TokenizerState::kDoctypeName: return DoctypeNameState();
    case TokenizerState::kAfterDoctypeName: return AfterDoctypeNameState();
    case TokenizerState::kAfterDoctypePublicKeyword:
    case TokenizerState::kBeforeDoctypePublicIdentifier: return BeforeDoctypeIdentifierState(false, false);
    case TokenizerState::kDoctypePublicIdentifierDoubleQuoted: return DoctypeIdentifierQuotedState(false, '"');
    case TokenizerState::kDoctypePublicIdentifierSingleQuoted: return DoctypeIdentifierQuotedState(false, '\'');
    case TokenizerState::kAfterDoctypePublicIdentifier:
    case TokenizerState::kBetweenDoctypePublicAndSystemIdentifiers: return BeforeDoctypeIdentifierState(true, true);
    case TokenizerState::kAfterDoctypeSystemKeyword:
    case TokenizerState::kBeforeDoctypeSystemIdentifier: return BeforeDoctypeIdentifierState(true, false);
    case TokenizerState::kDoctypeSystemIdentifierDoubleQuoted: return DoctypeIdentifierQuotedState(true, '"');
    case TokenizerState::kDoctypeSystemIdentifierSingleQuoted: return DoctypeIdentifierQuotedState(true, '\'');
    case TokenizerState::kAfterDoctypeSystemIdentifier: return AfterDoctypeSystemIdentifierState();
    case TokenizerState::kBogusDoctype: return BogusDoctypeState();
    case TokenizerState::kCdataSection: return CdataSectionState();
  }
}

namespace {

constexpr std::string_view kReplacement = kReplacementCharacter;

// The first position at or after `pos` holding `a`, `b` or a NUL (or the end). Text runs and
// attribute values are most of a page: sixteen bytes are compared at a time where SSE2 is there
// (every x86-64), one at a time elsewhere and at the tail.
std::size_t FindStop(std::string_view in, std::size_t pos, char a, char b) {
  const std::size_t n = in.size();
#if defined(__SSE2__)
  const __m128i va = _mm_set1_epi8(a), vb = _mm_set1_epi8(b), zero = _mm_setzero_si128();
  while (pos + 16 <= n) {
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in.data() + pos));
    __m128i hit =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, va), _mm_cmpeq_epi8(bytes, vb)), _mm_cmpeq_epi8(bytes, zero));
    if (int mask = _mm_movemask_epi8(hit)) return pos + std::size_t(__builtin_ctz(unsigned(mask)));
    pos += 16;
  }
#endif
  while (pos < n) {
    char c = in[pos];
    if (c == a || c == b || c == '\0') break;
    ++pos;
  }
  return pos;
}

template <char A, char B>
std::size_t ScanText(std::string_view in, std::size_t pos) {
  return FindStop(in, pos, A, B);
}

}  // namespace

namespace {

// Bytes that go into a tag or attribute name as they are: all but white space, '/', '>', '=',
// NUL and upper-case letters, each of which needs a closer look.
constexpr std::array<bool, 256> kPlainNameBytes = [] {
  std::array<bool, 256> plain{};
  for (int b = 0; b < 256; ++b) {
    char c = char(b);
    bool space = c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
    plain[b] = !(space || c == '/' || c == '>' || c == '=' || c == '\0' || (c >= 'A' && c <= 'Z'));
  }
  return plain;
}();

}  // namespace

std::size_t Tokenizer::AppendPlainNameRun(std::string& name, Size pos) const {
  // Names are mostly lower-case letters: appended as one run instead of byte by byte.
  Size end = pos;
  while (end < input_.size() && kPlainNameBytes[static_cast<unsigned char>(input_[end])]) ++end;
  name.append(input_.data() + pos, end - pos);
  return end;
}

void Tokenizer::AppendNameCharacter(std::string& name, char c) {
  if (c == '\0') {
    name.append(kReplacement);
  } else {
    name.push_back(ToAsciiLower(c));
  }
}

void Tokenizer::AppendValueCharacter(std::string& value, char c) {
  if (c == '\0') {
    value.append(kReplacement);
  } else {
    value.push_back(c);
  }
}

void Tokenizer::SkipSpace() {
  while (pos_ < input_.size() && IsHtmlSpace(input_[pos_])) ++pos_;
}

void Tokenizer::EmitEndOfFile() {
  current_.type = TokenType::kEndOfFile;
  token_ready_ = true;
  eof_emitted_ = true;
}

// Data, RCDATA, RAWTEXT, script data and PLAINTEXT differ only in the bytes that end a run of
// text: '<' (not in PLAINTEXT), '&' where character references count (data and RCDATA), and NUL,
// which the data state passes on (the tree builder drops or replaces it) and the others replace.
// All of that is known at compile time: the data state is where most of a page is read.
template <char kLessThanSign, char kAmpersand, TokenizerState kLessThanSignState, bool kReplaceNul>
void Tokenizer::TextState() {
  Size start = pos_;
  pos_ = ScanText<kLessThanSign, kAmpersand>(input_, pos_);
  if (pos_ > start) EmitInput(start, pos_);
  if (AtEnd()) return EmitEndOfFile();
  char c = input_[pos_++];
  if (c == '\0') {
    if constexpr (kReplaceNul) {
      EmitText(kReplacement);
    } else {
      EmitInput(pos_ - 1, pos_);
    }
  } else if (kAmpersand == '&' && c == '&') {
    ConsumeCharacterReference(false);
  } else {
    state_ = kLessThanSignState;
  }
}

bool Tokenizer::IsAppropriateEndTagAhead(Size name_begin, Size* name_end) const {
  Size end = name_begin;
  while (end < input_.size() && IsAsciiAlpha(input_[end])) ++end;
  *name_end = end;
  if (end == name_begin || end >= input_.size()) return false;
  char after = input_[end];
  if (!(IsHtmlSpace(after) || after == '/' || after == '>')) return false;
  if (end - name_begin != last_start_tag_.size()) return false;
  for (Size i = 0; i < last_start_tag_.size(); ++i) {
    if (ToAsciiLower(input_[name_begin + i]) != last_start_tag_[i]) return false;
  }
  return true;
}

// At "</" inside raw text: an end tag only when it names the element that opened the text
// (the standard's "appropriate end tag"); anything else stays text.
void Tokenizer::HandleRawEndTag(TokenizerState text_state) {
  Size name_end = 0;
  if (!IsAppropriateEndTagAhead(pos_ + 1, &name_end)) {
    EmitInput(pos_ - 1, pos_ + 1);
    ++pos_;
    state_ = text_state;
    return;
  }
  StartTag(TokenType::kEndTag);
  for (Size i = pos_ + 1; i < name_end; ++i) current_.name.push_back(ToAsciiLower(input_[i]));
  pos_ = name_end;
  char after = input_[pos_++];
  if (after == '>') {
    EmitCurrentTag();
  } else if (after == '/') {
    state_ = TokenizerState::kSelfClosingStartTag;
  } else {
    state_ = TokenizerState::kBeforeAttributeName;
  }
}

void Tokenizer::RawLessThanSignState(TokenizerState text_state) {
  if (Peek() == '/') {
    HandleRawEndTag(text_state);
    return;
  }
  EmitInput(pos_ - 1, pos_);
  if (text_state == TokenizerState::kScriptData) {
    EmitIfNext('!', TokenizerState::kScriptDataEscapeStart, text_state);
  } else {
    state_ = text_state;
  }
}

bool Tokenizer::ConsumeIfNext(char expected, TokenizerState then, TokenizerState otherwise) {
  bool found = Peek() == expected && !AtEnd();
  if (found) ++pos_;
  state_ = found ? then : otherwise;
  return found;
}

void Tokenizer::EmitIfNext(char expected, TokenizerState then, TokenizerState otherwise) {
  if (ConsumeIfNext(expected, then, otherwise)) EmitInput(pos_ - 1, pos_);
}

void Tokenizer::TagOpenState() {
  char c = Peek();
  if (c == '!') {
    ++pos_;
    state_ = TokenizerState::kMarkupDeclarationOpen;
  } else if (c == '/') {
    ++pos_;
    state_ = TokenizerState::kEndTagOpen;
  } else if (IsAsciiAlpha(c)) {
    StartTag(TokenType::kStartTag);
    state_ = TokenizerState::kTagName;
  } else if (c == '?') {
    current_.type = TokenType::kComment;
    current_.data.clear();
    state_ = TokenizerState::kBogusComment;
  } else {
    EmitInput(pos_ - 1, pos_);
    state_ = TokenizerState::kData;
  }
}

void Tokenizer::EndTagOpenState() {
  if (AtEnd()) {
    EmitInput(pos_ - 2, pos_);
    state_ = TokenizerState::kData;
    return;
  }
  char c = input_[pos_];
  if (IsAsciiAlpha(c)) {
    StartTag(TokenType::kEndTag);
    state_ = TokenizerState::kTagName;
  } else if (c == '>') {
    ++pos_;
    state_ = TokenizerState::kData;
  } else {
    current_.type = TokenType::kComment;
    current_.data.clear();
    state_ = TokenizerState::kBogusComment;
  }
}

void Tokenizer::TagNameState() {
  std::string& name = current_.name;
  while (pos_ < input_.size()) {
    pos_ = AppendPlainNameRun(name, pos_);
    if (pos_ >= input_.size()) break;
    char c = input_[pos_++];
    if (IsHtmlSpace(c)) {
      state_ = TokenizerState::kBeforeAttributeName;
      return;
    }
    if (c == '/') {
      state_ = TokenizerState::kSelfClosingStartTag;
      return;
    }
    if (c == '>') {
      EmitCurrentTag();
      return;
    }
    AppendNameCharacter(name, c);
  }
  state_ = TokenizerState::kData;  // a tag cut by the end of the file is dropped
}

void Tokenizer::BeforeAttributeNameState() {
  SkipSpace();
  char c = Peek();
  if (AtEnd() || c == '/' || c == '>') {
    state_ = TokenizerState::kAfterAttributeName;
    return;
  }
  StartAttribute();
  if (c == '=') {
    CurrentAttribute().name.push_back('=');
    ++pos_;
  }
  state_ = TokenizerState::kAttributeName;
}

void Tokenizer::AttributeNameState() {
  std::string& name = CurrentAttribute().name;
  while (pos_ < input_.size()) {
    pos_ = AppendPlainNameRun(name, pos_);
    if (pos_ >= input_.size()) break;
    char c = input_[pos_];
    if (IsHtmlSpace(c) || c == '/' || c == '>') {
      FinishAttributeName();
      state_ = TokenizerState::kAfterAttributeName;
      return;
    }
    ++pos_;
    if (c == '=') {
      FinishAttributeName();
      state_ = TokenizerState::kBeforeAttributeValue;
      return;
    }
    AppendNameCharacter(name, c);
  }
  FinishAttributeName();
  state_ = TokenizerState::kAfterAttributeName;
}

void Tokenizer::AfterAttributeNameState() {
  SkipSpace();
  if (AtEnd()) {
    state_ = TokenizerState::kData;
    return;
  }
  if (ConsumedTagEnd()) return;
  if (input_[pos_] == '=') {
    ++pos_;
    state_ = TokenizerState::kBeforeAttributeValue;
  } else {
    StartAttribute();
    state_ = TokenizerState::kAttributeName;
  }
}

void Tokenizer::BeforeAttributeValueState() {
  SkipSpace();
  char c = Peek();
  if (c == '"') {
    ++pos_;
    state_ = TokenizerState::kAttributeValueDoubleQuoted;
  } else if (c == '\'') {
    ++pos_;
    state_ = TokenizerState::kAttributeValueSingleQuoted;
  } else if (c == '>' && !AtEnd()) {
    ++pos_;
    EmitCurrentTag();
  } else {
    state_ = TokenizerState::kAttributeValueUnquoted;
  }
}

void Tokenizer::AttributeValueQuotedState(char quote) {
  std::string& value = CurrentAttribute().value;
  while (pos_ < input_.size()) {
    Size start = pos_;
    pos_ = FindStop(input_, pos_, quote, '&');
    value.append(input_.data() + start, pos_ - start);
    if (AtEnd()) break;
    char c = input_[pos_++];
    if (c == quote) {
      state_ = TokenizerState::kAfterAttributeValueQuoted;
      return;
    }
    if (c == '&') {
      ConsumeCharacterReference(true);
    } else {
      value.append(kReplacement);
    }
  }
  state_ = TokenizerState::kData;
}

void Tokenizer::AttributeValueUnquotedState() {
  while (pos_ < input_.size()) {
    char c = input_[pos_++];
    if (IsHtmlSpace(c)) {
      state_ = TokenizerState::kBeforeAttributeName;
      return;
    }
    if (c == '>') {
      EmitCurrentTag();
      return;
    }
    if (c == '&') {
      ConsumeCharacterReference(true);
    } else {
      AppendValueCharacter(CurrentAttribute().value, c);
    }
  }
  state_ = TokenizerState::kData;
}

void Tokenizer::AfterAttributeValueQuotedState() {
  if (AtEnd()) {
    state_ = TokenizerState::kData;
  } else if (!ConsumedTagEnd()) {
    if (IsHtmlSpace(input_[pos_])) ++pos_;
    state_ = TokenizerState::kBeforeAttributeName;
  }
}

// '/' (the self-closing flag may follow) or '>' (the tag ends) after a tag's attributes.
bool Tokenizer::ConsumedTagEnd() {
  char c = input_[pos_];
  if (c == '/') {
    ++pos_;
    state_ = TokenizerState::kSelfClosingStartTag;
    return true;
  }
  if (c == '>') {
    ++pos_;
    EmitCurrentTag();
    return true;
  }
  return false;
}

void Tokenizer::SelfClosingStartTagState() {
  if (AtEnd()) {
    state_ = TokenizerState::kData;
    return;
  }
  if (input_[pos_] == '>') {
    ++pos_;
    current_.self_closing = true;
    EmitCurrentTag();
  } else {
    state_ = TokenizerState::kBeforeAttributeName;
  }
}

}  // namespace core::html

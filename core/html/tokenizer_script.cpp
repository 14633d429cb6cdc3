// The script data escape states: "<!--" inside a script, and "<script" inside that, decide
// whether "</script>" ends the element.
#include "core/html/text_util.h"
#include "core/html/tokenizer.h"

namespace core::html {
namespace {

constexpr std::string_view kReplacement = kReplacementCharacter;

// Escaped and double-escaped script data run the same machine; they differ in the states it moves
// between and in what '<' leads to.
struct EscapedScriptStates {
  TokenizerState text;
  TokenizerState dash;
  TokenizerState dash_dash;
  TokenizerState less_than_sign;
};

constexpr EscapedScriptStates kEscaped = {TokenizerState::kScriptDataEscaped, TokenizerState::kScriptDataEscapedDash,
                                          TokenizerState::kScriptDataEscapedDashDash,
                                          TokenizerState::kScriptDataEscapedLessThanSign};
constexpr EscapedScriptStates kDoubleEscaped = {
    TokenizerState::kScriptDataDoubleEscaped, TokenizerState::kScriptDataDoubleEscapedDash,
    TokenizerState::kScriptDataDoubleEscapedDashDash, TokenizerState::kScriptDataDoubleEscapedLessThanSign};

const EscapedScriptStates& StatesOf(bool double_escaped) { return double_escaped ? kDoubleEscaped : kEscaped; }

// The letters ahead, compared with "script" regardless of case, and the byte after them.
bool NamesScriptAhead(std::string_view in, std::size_t pos, std::size_t* end) {
  std::size_t e = pos;
  while (e < in.size() && IsAsciiAlpha(in[e])) ++e;
  *end = e;
  return EqualsIgnoringAsciiCase(in.substr(pos, e - pos), "script");
}

bool EndsScriptName(char c) { return IsHtmlSpace(c) || c == '/' || c == '>'; }

}  // namespace

// '<' in escaped script data may start "</script>", which ends the element; in double-escaped
// script data it is text, and only "</script" there leads back out to escaped script data.
void Tokenizer::ScriptDataEscapedLessThan(bool double_escaped) {
  if (double_escaped) EmitInput(pos_ - 1, pos_);
  state_ = StatesOf(double_escaped).less_than_sign;
}

// '-' and '<' move on, NUL becomes U+FFFD, everything else is text.
void Tokenizer::ScriptDataEscapedState(bool double_escaped) {
  Size start = pos_;
  while (pos_ < input_.size() && input_[pos_] != '-' && input_[pos_] != '<' && input_[pos_] != '\0') {
    ++pos_;
  }
  if (pos_ > start) EmitInput(start, pos_);
  if (AtEnd()) {
    state_ = TokenizerState::kData;
    return;
  }
  char c = input_[pos_++];
  if (c == '-') {
    EmitInput(pos_ - 1, pos_);
    state_ = StatesOf(double_escaped).dash;
  } else if (c == '<') {
    ScriptDataEscapedLessThan(double_escaped);
  } else {
    EmitText(kReplacement);
  }
}

// After one or two dashes: more dashes are text, and "-->" returns to plain script data.
void Tokenizer::ScriptDataEscapedDashState(bool double_escaped, int dashes) {
  if (AtEnd()) {
    state_ = TokenizerState::kData;
    return;
  }
  const EscapedScriptStates& states = StatesOf(double_escaped);
  char c = input_[pos_++];
  if (c == '<') return ScriptDataEscapedLessThan(double_escaped);
  if (c == '\0') {
    EmitText(kReplacement);
  } else {
    EmitInput(pos_ - 1, pos_);
  }
  if (c == '-') {
    state_ = states.dash_dash;
  } else if (c == '>' && dashes == 2) {
    state_ = TokenizerState::kScriptData;
  } else {
    state_ = states.text;
  }
}

void Tokenizer::ScriptDataEscapedLessThanSignState() {
  if (Peek() == '/') {
    HandleRawEndTag(TokenizerState::kScriptDataEscaped);
    return;
  }
  EmitInput(pos_ - 1, pos_);
  state_ = IsAsciiAlpha(Peek()) ? TokenizerState::kScriptDataDoubleEscapeStart : TokenizerState::kScriptDataEscaped;
}

// "<script" inside escaped script data enters the double-escaped state, where "</script>" does
// not end the element, and "</script" there leaves it again; the name must be followed by a
// space, '/' or '>'. All of it is text.
void Tokenizer::ScriptDataDoubleEscapeSwitchState(bool double_escaped) {
  Size end = 0;
  bool script = NamesScriptAhead(input_, pos_, &end);
  EmitInput(pos_, end);
  pos_ = end;
  bool switches = false;
  if (!AtEnd() && EndsScriptName(input_[pos_])) {
    EmitInput(pos_, pos_ + 1);
    ++pos_;
    switches = script;
  }
  state_ = StatesOf(double_escaped != switches).text;
}

}  // namespace core::html

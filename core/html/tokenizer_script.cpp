// The script data escape states: "<!--" inside a script, and "<script" inside that, decide
// whether "</script>" ends the element.
#include "core/html/text_util.h"
#include "core/html/tokenizer.h"

namespace core::html {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

}  // namespace

void Tokenizer::ScriptDataEscapeStartState() {
  if (Peek() == '-') {
    EmitInput(pos_, pos_ + 1);
    ++pos_;
    state_ = TokenizerState::kScriptDataEscapeStartDash;
  } else {
    state_ = TokenizerState::kScriptData;
  }
}

void Tokenizer::ScriptDataEscapeStartDashState() {
  if (Peek() == '-') {
    EmitInput(pos_, pos_ + 1);
    ++pos_;
    state_ = TokenizerState::kScriptDataEscapedDashDash;
  } else {
    state_ = TokenizerState::kScriptData;
  }
}

// The escaped and double-escaped script states share their shape: '-' and '<' move on, NUL
// becomes U+FFFD, everything else is text.
void Tokenizer::ScriptDataEscapedState() {
  Size start = pos_;
  while (pos_ < input_.size() && input_[pos_] != '-' && input_[pos_] != '<' &&
         input_[pos_] != '\0') {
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
    state_ = TokenizerState::kScriptDataEscapedDash;
  } else if (c == '<') {
    state_ = TokenizerState::kScriptDataEscapedLessThanSign;
  } else {
    EmitText(kReplacement);
  }
}

void Tokenizer::ScriptDataEscapedDashState() {
  if (AtEnd()) {
    state_ = TokenizerState::kData;
    return;
  }
  char c = input_[pos_++];
  if (c == '-') {
    EmitInput(pos_ - 1, pos_);
    state_ = TokenizerState::kScriptDataEscapedDashDash;
  } else if (c == '<') {
    state_ = TokenizerState::kScriptDataEscapedLessThanSign;
  } else if (c == '\0') {
    EmitText(kReplacement);
    state_ = TokenizerState::kScriptDataEscaped;
  } else {
    EmitInput(pos_ - 1, pos_);
    state_ = TokenizerState::kScriptDataEscaped;
  }
}

void Tokenizer::ScriptDataEscapedDashDashState() {
  if (AtEnd()) {
    state_ = TokenizerState::kData;
    return;
  }
  char c = input_[pos_++];
  if (c == '-') {
    EmitInput(pos_ - 1, pos_);
  } else if (c == '<') {
    state_ = TokenizerState::kScriptDataEscapedLessThanSign;
  } else if (c == '>') {
    EmitInput(pos_ - 1, pos_);
    state_ = TokenizerState::kScriptData;
  } else if (c == '\0') {
    EmitText(kReplacement);
    state_ = TokenizerState::kScriptDataEscaped;
  } else {
    EmitInput(pos_ - 1, pos_);
    state_ = TokenizerState::kScriptDataEscaped;
  }
}

void Tokenizer::ScriptDataEscapedLessThanSignState() {
  if (Peek() == '/') {
    HandleRawEndTag(TokenizerState::kScriptDataEscaped);
    return;
  }
  EmitInput(pos_ - 1, pos_);
  state_ = IsAsciiAlpha(Peek()) ? TokenizerState::kScriptDataDoubleEscapeStart
                                : TokenizerState::kScriptDataEscaped;
}

namespace {

// The letters ahead, compared with "script" regardless of case, and the byte after them.
bool NamesScriptAhead(std::string_view in, std::size_t pos, std::size_t* end) {
  std::size_t e = pos;
  while (e < in.size() && IsAsciiAlpha(in[e])) ++e;
  *end = e;
  return EqualsIgnoringAsciiCase(in.substr(pos, e - pos), "script");
}

bool EndsScriptName(char c) { return IsHtmlSpace(c) || c == '/' || c == '>'; }

}  // namespace

// "<script" inside an escaped script switches to the double-escaped state, where "</script>"
// does not end the element; the name must be followed by a space, '/' or '>'.
void Tokenizer::ScriptDataDoubleEscapeStartState() {
  Size end = 0;
  bool script = NamesScriptAhead(input_, pos_, &end);
  EmitInput(pos_, end);
  pos_ = end;
  if (!AtEnd() && EndsScriptName(input_[pos_])) {
    EmitInput(pos_, pos_ + 1);
    ++pos_;
    state_ = script ? TokenizerState::kScriptDataDoubleEscaped : TokenizerState::kScriptDataEscaped;
  } else {
    state_ = TokenizerState::kScriptDataEscaped;
  }
}

void Tokenizer::ScriptDataDoubleEscapedState() {
  Size start = pos_;
  while (pos_ < input_.size() && input_[pos_] != '-' && input_[pos_] != '<' &&
         input_[pos_] != '\0') {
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
    state_ = TokenizerState::kScriptDataDoubleEscapedDash;
  } else if (c == '<') {
    EmitInput(pos_ - 1, pos_);
    state_ = TokenizerState::kScriptDataDoubleEscapedLessThanSign;
  } else {
    EmitText(kReplacement);
  }
}

void Tokenizer::ScriptDataDoubleEscapedDashState() {
  if (AtEnd()) {
    state_ = TokenizerState::kData;
    return;
  }
  char c = input_[pos_++];
  if (c == '-') {
    EmitInput(pos_ - 1, pos_);
    state_ = TokenizerState::kScriptDataDoubleEscapedDashDash;
  } else if (c == '<') {
    EmitInput(pos_ - 1, pos_);
    state_ = TokenizerState::kScriptDataDoubleEscapedLessThanSign;
  } else if (c == '\0') {
    EmitText(kReplacement);
    state_ = TokenizerState::kScriptDataDoubleEscaped;
  } else {
    EmitInput(pos_ - 1, pos_);
    state_ = TokenizerState::kScriptDataDoubleEscaped;
  }
}

void Tokenizer::ScriptDataDoubleEscapedDashDashState() {
  if (AtEnd()) {
    state_ = TokenizerState::kData;
    return;
  }
  char c = input_[pos_++];
  if (c == '-') {
    EmitInput(pos_ - 1, pos_);
  } else if (c == '<') {
    EmitInput(pos_ - 1, pos_);
    state_ = TokenizerState::kScriptDataDoubleEscapedLessThanSign;
  } else if (c == '>') {
    EmitInput(pos_ - 1, pos_);
    state_ = TokenizerState::kScriptData;
  } else if (c == '\0') {
    EmitText(kReplacement);
    state_ = TokenizerState::kScriptDataDoubleEscaped;
  } else {
    EmitInput(pos_ - 1, pos_);
    state_ = TokenizerState::kScriptDataDoubleEscaped;
  }
}

void Tokenizer::ScriptDataDoubleEscapedLessThanSignState() {
  if (Peek() == '/') {
    EmitInput(pos_, pos_ + 1);
    ++pos_;
    state_ = TokenizerState::kScriptDataDoubleEscapeEnd;
  } else {
    state_ = TokenizerState::kScriptDataDoubleEscaped;
  }
}

void Tokenizer::ScriptDataDoubleEscapeEndState() {
  Size end = 0;
  bool script = NamesScriptAhead(input_, pos_, &end);
  EmitInput(pos_, end);
  pos_ = end;
  if (!AtEnd() && EndsScriptName(input_[pos_])) {
    EmitInput(pos_, pos_ + 1);
    ++pos_;
    state_ = script ? TokenizerState::kScriptDataEscaped : TokenizerState::kScriptDataDoubleEscaped;
  } else {
    state_ = TokenizerState::kScriptDataDoubleEscaped;
  }
}

}  // namespace core::html

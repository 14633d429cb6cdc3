#pragma once
// Small byte-level helpers shared by the tokenizer, tree builder and serialisers. ASCII case
// rules only: HTML names are compared ASCII-case-insensitively.
#include <cstddef>
#include <string>
#include <string_view>

namespace core::html {

// U+FFFD REPLACEMENT CHARACTER in UTF-8: what the tokenizer puts where the input has a NUL or a
// character reference that names no character.
inline constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

inline bool IsHtmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }
inline bool IsAsciiAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsAsciiAlnum(char c) { return IsAsciiAlpha(c) || IsAsciiDigit(c); }
inline bool IsAsciiHexDigit(char c) { return IsAsciiDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
inline char ToAsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }
inline char ToAsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }

inline bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (ToAsciiLower(a[i]) != ToAsciiLower(b[i])) return false;
  }
  return true;
}

inline bool StartsWithIgnoringAsciiCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsIgnoringAsciiCase(text.substr(0, prefix.size()), prefix);
}

inline std::string AsciiLower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = ToAsciiLower(c);
  return out;
}

// Cuts UTF-8 `text` to at most `max_bytes` without splitting a character.
inline void CutAtCharacter(std::string& text, std::size_t max_bytes) {
  if (text.size() <= max_bytes) return;
  std::size_t cut = max_bytes;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  text.resize(cut);
}

// Writes `c` as UTF-8 into `out` (room for 4 bytes) and returns the byte count.
std::size_t EncodeUtf8(char32_t c, char* out);
void AppendUtf8(std::string& out, char32_t c);
// Length of the valid UTF-8 sequence starting at `pos`, 0 when it is not valid.
std::size_t Utf8SequenceLength(std::string_view s, std::size_t pos);
// Bytes of the maximal invalid subpart at `pos` (at least 1): what one U+FFFD replaces.
std::size_t Utf8InvalidSubpartLength(std::string_view s, std::size_t pos);

}  // namespace core::html

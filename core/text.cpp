/*
 * Small text helpers over UTF-8: trimming spaces, splitting and joining fields at a separator,
 * reading a leading decimal number, rounding it into int range and counting code points. Each
 * function stands alone and keeps no state.
 */
#include "core/text.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace core {

std::string TrimSpaces(std::string_view text) {
  size_t begin = text.find_first_not_of(' ');
  if (begin == std::string_view::npos) return {};
  size_t end = text.find_last_not_of(' ');
  return std::string(text.substr(begin, end - begin + 1));
}

// At least one field is always returned, and a separator at either end adds an empty field: "@a"
// gives an empty field and then "a".
std::vector<std::string> SplitAt(std::string_view text, char separator) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      fields.emplace_back(text.substr(start));
      return fields;
    }
    fields.emplace_back(text.substr(start, at - start));
    start = at + 1;
  }
}

// An end index past the vector is clamped to its size; first at or past last gives an empty text.
std::string JoinFields(const std::vector<std::string>& fields, size_t first, size_t last, char separator) {
  std::string joined;
  for (size_t i = first; i < last && i < fields.size(); ++i) {
    if (i > first) joined += separator;
    joined += fields[i];
  }
  return joined;
}

double ReadLeadingNumber(std::string_view text) {
  size_t i = 0;
  auto at = [&](size_t k) { return k < text.size() ? text[k] : '\0'; };
  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  while (at(i) == ' ' || at(i) == '\t') ++i;
  size_t start = i;
  if (at(i) == '+' || at(i) == '-') ++i;
  size_t digits = 0;
  while (isDigit(at(i))) ++i, ++digits;
  if (at(i) == '.') {
    ++i;
    while (isDigit(at(i))) ++i, ++digits;
  }
  // A sign or a point with no digit after it reads as 0, while ".5" has one digit and reads as
  // 0.5.
  if (digits == 0) return 0;
  // An exponent only counts when digits follow it; "12e" reads as 12.
  if (at(i) == 'e' || at(i) == 'E') {
    size_t k = i + 1;
    if (at(k) == '+' || at(k) == '-') ++k;
    if (isDigit(at(k))) {
      while (isDigit(at(k))) ++k;
      i = k;
    }
  }
  // Only the span scanned above is handed to strtod, so it cannot read beyond this grammar: "0x1A"
  // reads as 0, and "inf" or "nan" have no digits and read as 0.
  std::string number(text.substr(start, i - start));
  return std::strtod(number.c_str(), nullptr);
}

std::optional<int> RoundToInt32(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  double rounded = std::nearbyint(value);  // default rounding mode: halves to even
  // NaN and infinities have no whole value. The bounds compare in double, where both int limits
  // are exact: 2147483647.0 passes and 2147483648.0 fails. With halves to even, 2.5 gives 2 and
  // 3.5 gives 4.
  if (rounded < std::numeric_limits<int>::min() || rounded > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(rounded);
}

size_t CountCodePoints(std::string_view utf8) {
  size_t count = 0;
  for (unsigned char c : utf8) {
    // Invalid bytes still count this way: a stray lead byte counts once, a stray continuation byte
    // not at all.
    if ((c & 0xC0) != 0x80) ++count;
  }
  return count;
}

}  // namespace core

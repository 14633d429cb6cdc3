#pragma once
// Small text rules shared by both programs. Texts are UTF-8.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// Removes space characters (only ' ', as the exchange file and web replies are trimmed) at both ends.
std::string TrimSpaces(std::string_view text);

// Splits at every occurrence of `separator`; "a@@b" gives three fields, "" gives one empty field.
std::vector<std::string> SplitAt(std::string_view text, char separator);

// Joins fields[first, last) with the separator between them.
std::string JoinFields(const std::vector<std::string>& fields, size_t first, size_t last, char separator);

// Reads the decimal number at the start of a text the way a lenient numeric reader does: leading
// blanks skipped, an optional sign, digits with an optional fraction and exponent; reading stops at
// the first character that cannot continue the number. A text without a number reads as 0.
double ReadLeadingNumber(std::string_view text);

// Rounds to the nearest whole number (halves to even); nullopt when outside the 32-bit range.
std::optional<int> RoundToInt32(double value);

// Number of code points in a UTF-8 text (counts every byte that is not a continuation byte).
size_t CountCodePoints(std::string_view utf8);

}  // namespace core

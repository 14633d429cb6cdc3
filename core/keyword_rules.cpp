/*
 * Decides whether a keyword search may start: the keyword's length in code points, the worker's
 * command line measured in UTF-16 units against Windows' limit, and the keyword's substrings
 * against the "@"-separated blacklist.
 */
#include "core/keyword_rules.h"

#include "core/text.h"

namespace core {

size_t Utf16Length(std::string_view utf8) {
  size_t units = 0;
  for (unsigned char byte : utf8) {
    if ((byte & 0xC0) == 0x80) continue;  // continuation byte
    units += byte >= 0xF0 ? 2 : 1;        // four-byte sequences lie beyond the BMP: a surrogate pair
  }
  return units;
}

bool SearchKeywordFits(std::string_view keyword, std::string_view searchCommandLine) {
  // Strict "<" because the limit counts the closing NUL, so a line of 32766 units plus its NUL
  // still fits.
  return CountCodePoints(keyword) <= kMaxKeywordCharacters && Utf16Length(searchCommandLine) < kMaxCommandLineUnits;
}

bool KeywordIsForbidden(std::string_view keyword, std::string_view blacklist) {
  if (blacklist.empty()) return false;
  for (const std::string& piece : SplitAt(blacklist, '@')) {
    if (piece.empty() ? !keyword.empty() : keyword.find(piece) != std::string_view::npos) return true;
  }
  return false;
}

}  // namespace core

#pragma once
#include <cstddef>
#include <string_view>

namespace core {

// The longest keyword a search takes, in characters. Titles on the torrent site are far shorter,
// so a longer keyword can find nothing; it could only fill the worker's command line.
inline constexpr size_t kMaxKeywordCharacters = 1000;
// The longest command line Windows starts a program with, in UTF-16 units, its closing NUL included.
inline constexpr size_t kMaxCommandLineUnits = 32767;

// Length of a UTF-8 text in UTF-16 units, the measure of Windows' limits.
size_t Utf16Length(std::string_view utf8);

// Whether a search for the keyword may start: the keyword has at most kMaxKeywordCharacters
// characters, and the worker's command line for it fits within Windows' limit.
bool SearchKeywordFits(std::string_view keyword, std::string_view searchCommandLine);

// True when the keyword contains any piece of the "@"-separated blacklist as an exact,
// case-sensitive substring. An empty piece is contained in every non-empty keyword; an empty
// blacklist has no pieces.
bool KeywordIsForbidden(std::string_view keyword, std::string_view blacklist);

}  // namespace core

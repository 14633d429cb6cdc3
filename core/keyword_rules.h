#pragma once
#include <string_view>

namespace core {

// True when the keyword contains any piece of the "@"-separated blacklist as an exact,
// case-sensitive substring. An empty piece is contained in every non-empty keyword; an empty
// blacklist has no pieces.
bool KeywordIsForbidden(std::string_view keyword, std::string_view blacklist);

}  // namespace core

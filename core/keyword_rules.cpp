#include "core/keyword_rules.h"

#include "core/text.h"

namespace core {

bool KeywordIsForbidden(std::string_view keyword, std::string_view blacklist) {
  if (blacklist.empty()) return false;
  for (const std::string& piece : SplitAt(blacklist, '@')) {
    if (piece.empty() ? !keyword.empty() : keyword.find(piece) != std::string_view::npos) return true;
  }
  return false;
}

}  // namespace core

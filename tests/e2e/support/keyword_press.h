#pragma once
// Asks a running Vorlek whether its blacklist refuses a keyword, the way a user finds out.
#include <string>

#include "support/vorlek_app.h"

namespace e2e {

// Presses the search button with the keyword: true when Vorlek refuses it as forbidden; a search
// it starts instead (with the recorder standing in for the worker) is stopped again.
bool KeywordRefused(VorlekApp& app, const std::wstring& keyword);

}  // namespace e2e

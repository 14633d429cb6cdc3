#pragma once
// Resolving a link's address against the document's address, as a browser's a.href does for the
// addresses a result page holds. Special schemes (http, https, ftp, ws, wss, file) are parsed and
// serialised; other schemes ("magnet:", "thunder:") are kept as written.
#include <optional>
#include <string>
#include <string_view>

namespace core {

// nullopt when `href` cannot be resolved (then a browser reports the attribute as written).
std::optional<std::string> ResolveUrl(std::string_view base, std::string_view href);

}  // namespace core

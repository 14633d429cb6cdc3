#pragma once
// Putting user text into an address. A keyword becomes exactly one path segment of the result
// page's address: every byte outside the unreserved characters is percent-encoded, so that "/",
// "?", "#", "%", blanks or ".." in a keyword cannot change the address's structure (another path,
// a query, a fragment, an escape of its own).
#include <string>
#include <string_view>

namespace core {

// Percent-encodes UTF-8 text as one path segment: letters, digits and "-._~" stay, every other byte
// becomes "%XX" with upper-case hex digits. Already encoded text is encoded again ("%" -> "%25").
std::string EncodePathSegment(std::string_view utf8);

// The address of a result page: root, "/search/", the encoded keyword, "-first-asc-", the page.
std::string SearchPageAddress(std::string_view siteRoot, std::string_view keyword, int page);

}  // namespace core

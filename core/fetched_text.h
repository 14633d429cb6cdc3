#pragma once
// Turning the bytes of a short web reply into the text the maker-site rules read.
#include <string>
#include <string_view>

namespace core {

// The reply bytes, shaped as the maker's services have always seen them: cut before the first
// NUL byte and trimmed of spaces when the reply holds a NUL or is shorter than 256 bytes (a short
// reply used to be followed by the zero bytes of its 256-byte read buffer); a reply of 256 bytes
// or more without a NUL is kept exactly as sent.
std::string ShapeFetchedBody(std::string_view body);

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

}  // namespace core

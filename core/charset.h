#pragma once
// Choosing a page's character encoding before it is decoded: byte order mark, then the
// Content-Type header's charset, then the <meta> prescan of the first 1024 bytes. Labels come back
// canonical and lower case ("utf-8", "gbk", "gb18030", "big5", "windows-1252", ...); "gb2312",
// "x-gbk" and the other GBK labels give "gbk". Decoding is the caller's business.
#include <string>
#include <string_view>

namespace core {

// The canonical name of an encoding label, empty when the label is unknown.
std::string CanonicalCharset(std::string_view label);
// The charset parameter of a Content-Type value, canonical; empty when absent or unknown.
std::string CharsetFromContentType(std::string_view content_type);
// The encoding the prescan of the document's first bytes finds; empty when none.
std::string CharsetFromMetaPrescan(std::string_view bytes);
// The whole decision; `fallback` when nothing names an encoding.
std::string DetectCharset(std::string_view content_type, std::string_view bytes, std::string_view fallback = "utf-8");

}  // namespace core

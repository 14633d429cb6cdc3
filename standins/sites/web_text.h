#pragma once
// Text helpers of the stand-in web sites: URL escapes, HTML escapes, sizes, dates, charsets.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sites {

// Decodes %XX escapes (either case); a '%' without two hex digits stays as it is. '+' stays '+'
// because it is a path segment, not a form field.
std::string PercentDecode(std::string_view text);

// Escapes every byte outside the unreserved set (letters, digits, "-._~"), as a browser's
// encodeURIComponent does with UTF-8.
std::string PercentEncode(std::string_view text);

// Escapes &, <, >, " and ' for text and attribute values.
std::string HtmlEscape(std::string_view text);

// "6 B", "355.5 KB", "1.2 GB": one decimal from KB up, as torrent sites show sizes.
std::string HumanSize(int64_t bytes);

// "YYYY-MM-DD" of the day that lies `days` after 1970-01-01.
std::string DateFromDays(int64_t days);

std::string Base64Encode(std::string_view bytes);

// Lowercase hex of raw bytes.
std::string HexLower(std::string_view bytes);

// Converts UTF-8 to GBK; characters GBK lacks become '?', as a site that saves in GBK would show.
std::string Utf8ToGbk(std::string_view utf8);

// Converts GBK to UTF-8; false when the bytes are not valid GBK.
bool GbkToUtf8(std::string_view gbk, std::string& utf8);

bool IsValidUtf8(std::string_view text);

// Splits a keyword into search terms at blanks (ASCII blanks and the ideographic space).
std::vector<std::string> SplitTerms(std::string_view keyword);

// Lowercases ASCII letters only; other bytes are kept.
std::string AsciiLower(std::string_view text);

bool IsHex40(std::string_view text);

}  // namespace sites

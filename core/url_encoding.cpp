#include "core/url_encoding.h"

namespace core {

namespace {

bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

}  // namespace

std::string EncodePathSegment(std::string_view utf8) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(utf8.size());
  for (char ch : utf8) {
    auto c = static_cast<unsigned char>(ch);
    if (IsUnreserved(c)) {
      encoded += ch;
    } else {
      encoded += '%';
      encoded += kHex[c >> 4];
      encoded += kHex[c & 0x0F];
    }
  }
  return encoded;
}

std::string SearchPageAddress(std::string_view siteRoot, std::string_view keyword, int page) {
  std::string address(siteRoot);
  address += "/search/";
  address += EncodePathSegment(keyword);
  address += "-first-asc-";
  address += std::to_string(page);
  return address;
}

}  // namespace core

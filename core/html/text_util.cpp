#include "core/html/text_util.h"

namespace core::html {

std::size_t EncodeUtf8(char32_t c, char* out) {
  if (c < 0x80) {
    out[0] = char(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = char(0xC0 | (c >> 6));
    out[1] = char(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    out[0] = char(0xE0 | (c >> 12));
    out[1] = char(0x80 | ((c >> 6) & 0x3F));
    out[2] = char(0x80 | (c & 0x3F));
    return 3;
  }
  out[0] = char(0xF0 | (c >> 18));
  out[1] = char(0x80 | ((c >> 12) & 0x3F));
  out[2] = char(0x80 | ((c >> 6) & 0x3F));
  out[3] = char(0x80 | (c & 0x3F));
  return 4;
}

void AppendUtf8(std::string& out, char32_t c) {
  char buffer[4];
  out.append(buffer, EncodeUtf8(c, buffer));
}

namespace {

// The valid range of the second byte after each lead byte (Unicode table 3-7); later bytes are
// always 80..BF. Returns the sequence length, 0 for a byte that cannot lead.
std::size_t LeadInfo(unsigned char lead, unsigned char* low, unsigned char* high) {
  *low = 0x80;
  *high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) {
    if (lead == 0xE0) *low = 0xA0;
    if (lead == 0xED) *high = 0x9F;
    return 3;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    if (lead == 0xF0) *low = 0x90;
    if (lead == 0xF4) *high = 0x8F;
    return 4;
  }
  return 0;
}

// How many bytes from `pos` form a valid prefix of a sequence; `*length` the full length.
std::size_t ValidPrefix(std::string_view s, std::size_t pos, std::size_t* length) {
  auto lead = static_cast<unsigned char>(s[pos]);
  if (lead < 0x80) {
    *length = 1;
    return 1;
  }
  unsigned char low = 0, high = 0;
  *length = LeadInfo(lead, &low, &high);
  if (*length == 0) return 0;
  std::size_t valid = 1;
  for (std::size_t k = 1; k < *length; ++k) {
    if (pos + k >= s.size()) break;
    auto b = static_cast<unsigned char>(s[pos + k]);
    unsigned char lo = k == 1 ? low : 0x80;
    unsigned char hi = k == 1 ? high : 0xBF;
    if (b < lo || b > hi) break;
    ++valid;
  }
  return valid;
}

}  // namespace

std::size_t Utf8SequenceLength(std::string_view s, std::size_t pos) {
  std::size_t length = 0;
  std::size_t valid = ValidPrefix(s, pos, &length);
  return (length != 0 && valid == length) ? length : 0;
}

std::size_t Utf8InvalidSubpartLength(std::string_view s, std::size_t pos) {
  std::size_t length = 0;
  std::size_t valid = ValidPrefix(s, pos, &length);
  return valid == 0 ? 1 : valid;
}

}  // namespace core::html

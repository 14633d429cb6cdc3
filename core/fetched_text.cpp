#include "core/fetched_text.h"

#include "core/text.h"

namespace core {

namespace {

constexpr size_t kReadBufferSize = 256;

}  // namespace

std::string ShapeFetchedBody(std::string_view body) {
  const size_t nul = body.find('\0');
  if (nul != std::string_view::npos) return TrimSpaces(body.substr(0, nul));
  if (body.size() < kReadBufferSize) return TrimSpaces(body);
  return std::string(body);
}

bool IsValidUtf8(std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    const unsigned char lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    size_t length = 0;
    unsigned min = 0;
    unsigned value = 0;
    if (lead >= 0xC2 && lead <= 0xDF)
      length = 2, min = 0x80, value = lead & 0x1F;
    else if (lead >= 0xE0 && lead <= 0xEF)
      length = 3, min = 0x800, value = lead & 0x0F;
    else if (lead >= 0xF0 && lead <= 0xF4)
      length = 4, min = 0x10000, value = lead & 0x07;
    else
      return false;
    if (bytes.size() - i < length) return false;
    for (size_t k = 1; k < length; ++k) {
      const unsigned char next = static_cast<unsigned char>(bytes[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      value = (value << 6) | (next & 0x3F);
    }
    if (value < min || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

}  // namespace core

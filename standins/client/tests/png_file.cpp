/*
 * Builds a PNG file entirely in memory and writes it with one WriteFile call. SavePng turns the
 * image into scanlines, each a filter byte of 0 followed by a red, green, blue triple per pixel.
 * StoredZlib wraps those scanlines in a zlib stream. PutChunk then emits the IHDR, IDAT and IEND
 * chunks, framing each with its big-endian length and a CRC-32 from Crc32.
 */
#include "png_file.h"

#include <algorithm>
#include <array>

#include "shared/handles.h"

namespace {

uint32_t Crc32(const std::string& bytes, size_t from) {
  // The 256-entry table is built once, on first use, for the reflected CRC-32 that PNG chunks
  // carry.
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> entries{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      entries[n] = c;
    }
    return entries;
  }();
  uint32_t crc = 0xFFFFFFFFu;
  // Only bytes from `from` to the end are hashed, so PutChunk can checksum the chunk it just
  // appended without copying it.
  for (size_t i = from; i < bytes.size(); ++i) crc = table[(crc ^ uint8_t(bytes[i])) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

void PutBigEndian(std::string& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += char((value >> shift) & 0xFF);
}

void PutChunk(std::string& out, const char* type, const std::string& data) {
  PutBigEndian(out, uint32_t(data.size()));
  // The CRC covers the type and data but not the length, so the start is taken after the length is
  // written.
  size_t start = out.size();
  out += type;
  out += data;
  PutBigEndian(out, Crc32(out, start));
}

// A zlib stream of stored (uncompressed) deflate blocks.
std::string StoredZlib(const std::string& raw) {
  std::string out = "\x78\x01";
  size_t offset = 0;
  // A do-while, so empty input still yields one final block of length 0.
  do {
    // Stored blocks hold at most 65535 bytes: 70000 bytes become a 65535-byte block marked not
    // last, then a 4465-byte final block.
    size_t length = std::min<size_t>(raw.size() - offset, 65535);
    bool last = offset + length == raw.size();
    out += char(last ? 1 : 0);
    // LEN and then its ones' complement NLEN, both little-endian, as a stored deflate block
    // requires.
    out += char(length & 0xFF);
    out += char(length >> 8);
    out += char(~length & 0xFF);
    out += char((~length >> 8) & 0xFF);
    out.append(raw, offset, length);
    offset += length;
  } while (offset < raw.size());
  // Adler-32 of the uncompressed bytes, which ends every zlib stream in big-endian order.
  uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  PutBigEndian(out, (b << 16) | a);
  return out;
}

}  // namespace

bool SavePng(const WindowImage& image, const std::wstring& path) {
  std::string raw;
  // Each row is one filter byte plus three bytes per pixel, so a 2x1 image needs 7 bytes.
  raw.reserve(size_t(image.height) * (size_t(image.width) * 3 + 1));
  for (int y = 0; y < image.height; ++y) {
    raw += '\0';
    for (int x = 0; x < image.width; ++x) {
      COLORREF colour = image.At(x, y);
      raw += char(GetRValue(colour));
      raw += char(GetGValue(colour));
      raw += char(GetBValue(colour));
    }
  }
  std::string header;
  PutBigEndian(header, uint32_t(image.width));
  PutBigEndian(header, uint32_t(image.height));
  // Bit depth 8 and colour type 2 (truecolour), then zero bytes for compression, filter and
  // interlace methods.
  header += "\x08\x02";
  header += std::string(3, '\0');
  std::string png = "\x89PNG\r\n\x1a\n";
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", StoredZlib(raw));
  PutChunk(png, "IEND", std::string());

  UniqueHandle file(
      CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD written = 0;
  // False when the file cannot be created or fewer bytes than the whole PNG were written;
  // CREATE_ALWAYS replaces an existing file.
  return file && WriteFile(file.Get(), png.data(), DWORD(png.size()), &written, nullptr) && written == png.size();
}

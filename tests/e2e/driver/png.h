// A small PNG encoder for screenshots: 8-bit RGB, zlib stored blocks (no compression), CRC-32
// and Adler-32 as the formats define them. No library needed in the mingw build.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace e2e {

// Pixels top-down, one 0x00RRGGBB value per pixel.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    uint32_t At(int x, int y) const {
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
};

uint32_t Crc32(std::string_view bytes, uint32_t crc = 0);
uint32_t Adler32(std::string_view bytes);
// The PNG file's bytes.
std::string PngEncode(const Image& image);
bool PngWrite(const std::wstring& path, const Image& image);

}  // namespace e2e

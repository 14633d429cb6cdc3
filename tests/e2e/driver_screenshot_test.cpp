// Screenshots: the PNG encoder's checksums and a captured fixture window.
#include "driver_selftest_fixture.h"

using namespace e2e;

namespace {

TEST(DriverPng, ChecksumsMatchTheirStandardCheckValues) {
    EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(Crc32(""), 0u);
    EXPECT_EQ(Adler32("Wikipedia"), 0x11E60398u);
    EXPECT_EQ(Adler32(""), 1u);
}

TEST(DriverPng, EncodesHeaderChunksAndStoredBlocks) {
    // Wide enough that the pixel data needs more than one stored block.
    Image image{200, 120, std::vector<uint32_t>(200 * 120, 0x00123456)};
    const std::string png = PngEncode(image);
    ASSERT_GT(png.size(), 200u * 120u * 3u);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    EXPECT_EQ(png.substr(16, 8), std::string("\0\0\0\xC8\0\0\0\x78", 8));  // 200 x 120
    EXPECT_EQ(png.substr(png.size() - 8, 4), "IEND");
    // The IHDR chunk's CRC covers its type and data.
    const uint32_t crc = Crc32(std::string_view(png).substr(12, 17));
    EXPECT_EQ(png.substr(29, 4), std::string({static_cast<char>(crc >> 24), static_cast<char>(crc >> 16),
                                              static_cast<char>(crc >> 8), static_cast<char>(crc)}));
    // Raw scanlines: a filter byte and then R, G, B of each pixel.
    EXPECT_NE(png.find(std::string("\0\x12\x34\x56\x12\x34\x56", 7)), std::string::npos);
}

using DriverScreenshot = FixtureAppTest;

TEST_F(DriverScreenshot, CapturedWindowShowsWhatItPaints) {
    const auto image = CaptureWindow(main_);
    ASSERT_TRUE(image.has_value());
    const std::wstring path = WindowSavePng(main_, L"fixture_app.png");
    ASSERT_FALSE(path.empty());
    const RECT window = HwndScreenRect(main_);
    EXPECT_EQ(image->width, window.right - window.left);
    // The fixture paints a red square at client (500,360)-(560,400).
    POINT mark = {530, 380};
    ClientToScreen(main_, &mark);
    EXPECT_EQ(image->At(mark.x - window.left, mark.y - window.top), 0xFF0000u);
    const auto bytes = FileReadBytes(path);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(*bytes, PngEncode(*image));
}

TEST_F(DriverScreenshot, ScreenCaptureSeesTheWindowOnTheScreen) {
    ASSERT_TRUE(WindowActivate(main_));
    ASSERT_TRUE(WaitUntil([&] {
        const auto image = CaptureWindowFromScreen(main_);
        if (!image) return false;
        POINT mark = {530, 380};
        ClientToScreen(main_, &mark);
        const RECT window = HwndScreenRect(main_);
        return image->At(mark.x - window.left, mark.y - window.top) == 0xFF0000u;
    }));
    EXPECT_FALSE(ScreenSavePng(L"screen.png").empty());
}

}  // namespace

// PNG files and DIB decoding: checked with a decoder that is not ours (Pillow) and with the
// published check values of CRC-32 and Adler-32.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <fstream>
#include <sstream>
#include <string>

#include "host/render/bitmap.h"
#include "host/render/png.h"
#include "host/render/tests/fixtures.h"

namespace orva::host::render {
namespace {

using testing::at;
using testing::make_dib24;

// Checks the picture formats from outside: bitmaps are written as PNG and read back by Pillow in a
// separate Python process, while DIBs put together byte by byte go into the decoder, alone or
// behind a BMP file header. The checksums are tested by themselves against known values. Tests
// that write a file get its path here; the process number in the name keeps test processes running
// side by side apart, and each such test adds its own suffix and removes the file when it is done.
std::string temp_path(const std::string& name) {
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir != nullptr ? dir : "/tmp") + "/orva_render_" + std::to_string(::getpid()) + "_" + name;
}

// Runs Pillow on the file and returns what the script printed.
std::string pillow(const std::string& path, const std::string& script) {
    // The script sits inside the shell's double quotes, so it must not contain any itself.
    // Image.open reads lazily, and im.load() forces the full decode. Python's error output is
    // joined to the result, so a traceback shows up in the failed comparison.
    const std::string command = std::string(ORVA_SYSTEM_PYTHON) + " -c \"from PIL import Image; im = Image.open('" +
                                path + "'); im.load(); " + script + "\" 2>&1";
    std::FILE* p = ::popen(command.c_str(), "r");
    // This text cannot equal an expected output, so the calling test fails and shows the reason.
    if (p == nullptr) return "popen failed";
    std::string out;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p) != nullptr) out += buf;
    ::pclose(p);
    return out;
}

TEST(Checksums, MatchTheirPublishedCheckValues) {
    const std::string digits = "123456789";
    EXPECT_EQ(crc32(reinterpret_cast<const uint8_t*>(digits.data()), digits.size()), 0xCBF43926u);
    const std::string word = "Wikipedia";
    EXPECT_EQ(adler32(reinterpret_cast<const uint8_t*>(word.data()), word.size()), 0x11E60398u);
}

TEST(Png, PillowReadsBackEveryPixel) {
    // Noise and flat runs: literals, short and long matches all appear in the stream.
    Bitmap b;
    b.width = 67;
    b.height = 41;
    uint32_t seed = 12345;
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) {
            // Unsigned arithmetic wraps modulo 2^32, and with the fixed seed the noise is the same
            // on every run.
            seed = seed * 1103515245u + 12345u;
            // Rows 0 to 19 are noise; below them two flat colours meet at column 30.
            b.pixels.push_back(y < 20 ? (seed >> 8) & 0xFFFFFF : (x < 30 ? 0x112233u : 0x00FF80u));
        }
    const std::string path = temp_path("noise.png");
    ASSERT_TRUE(write_png(b.view(), path));
    const std::string out = pillow(path,
                                   "print(im.size, im.mode); px = im.load(); "
                                   "print(sum(((px[x, y][0] << 16) | (px[x, y][1] << 8) | px[x, y][2]) * (x + 1) * (y + 3) "
                                   "for y in range(im.size[1]) for x in range(im.size[0])) % 4294967291)");
    // The same position-weighted sum as in the script, so misplaced pixels tend to show as well as
    // wrong colours. It stays below 4 x 10^13, so reducing only at the end cannot overflow 64
    // bits.
    uint64_t expected = 0;
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) expected += uint64_t(at(b, x, y)) * uint64_t(x + 1) * uint64_t(y + 3);
    // The first line also pins the size and a colour type without alpha.
    EXPECT_EQ(out, "(67, 41) RGB\n" + std::to_string(expected % 4294967291u) + "\n");
    std::remove(path.c_str());
}

TEST(Png, SamePixelsGiveTheSameBytes) {
    Bitmap b;
    b.width = 3;
    b.height = 2;
    b.pixels = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(encode_png(b.view()), encode_png(b.view()));
    Bitmap c = b;
    c.pixels[5] = 7;
    EXPECT_NE(encode_png(b.view()), encode_png(c.view()));
}

TEST(Png, WritingToAMissingFolderFails) {
    Bitmap b;
    b.width = b.height = 1;
    b.pixels = {0};
    EXPECT_FALSE(write_png(b.view(), "/nonexistent-folder/x.png"));
}

TEST(Dib, BottomUpTwentyFourBitRowsComeOutTopFirst) {
    // Each value tells its own place: (1, 1) is 11. The rows are stored bottom first, so a decoder
    // that did not turn them round would give 12 at (2, 0) instead of 2.
    const auto dib = make_dib24(3, 2, [](int x, int y) { return uint32_t(x + 10 * y); });
    Bitmap b;
    ASSERT_TRUE(decode_dib(dib.data(), dib.size(), &b));
    EXPECT_EQ(b.width, 3);
    EXPECT_EQ(b.height, 2);
    EXPECT_EQ(at(b, 2, 0), 2u);
    EXPECT_EQ(at(b, 1, 1), 11u);
}

TEST(Dib, EightBitIndexedAndTopDownThirtyTwoBit) {
    // 8-bit: 2 x 2 with a 2-colour table, rows padded to 4 bytes, bottom-up.
    std::vector<uint8_t> d(40 + 8 + 8, 0);
    // Little-endian header fields whose low byte is enough: header size, width, height, planes,
    // bits per pixel and colours used. Two colours of 4 bytes put the pixels at 40 + 8 = 48; a
    // count of 0 would mean a full table of 256.
    d[0] = 40, d[4] = 2, d[8] = 2, d[12] = 1, d[14] = 8, d[32] = 2;
    d[40] = 0x10, d[41] = 0x20, d[42] = 0x30;  // colour 0: B G R = 10 20 30
    d[44] = 0xFF;                              // colour 1: blue
    d[48] = 1, d[49] = 0;                      // bottom row
    d[52] = 0, d[53] = 1;                      // top row
    Bitmap b;
    ASSERT_TRUE(decode_dib(d.data(), d.size(), &b));
    EXPECT_EQ(at(b, 0, 0), 0x302010u);
    EXPECT_EQ(at(b, 1, 0), 0x0000FFu);
    EXPECT_EQ(at(b, 0, 1), 0x0000FFu);

    std::vector<uint8_t> t(40 + 8, 0);
    t[0] = 40, t[4] = 2, t[12] = 1, t[14] = 32;
    const int32_t minus_one = -1;
    // A negative height means the rows are stored top first; all four bytes are needed for the
    // sign.
    std::memcpy(&t[8], &minus_one, 4);
    t[40] = 1, t[41] = 2, t[42] = 3, t[43] = 0xEE;  // the fourth byte is ignored
    Bitmap c;
    ASSERT_TRUE(decode_dib(t.data(), t.size(), &c));
    EXPECT_EQ(at(c, 0, 0), 0x030201u);
}

TEST(Dib, ShortOrUnsupportedDataIsRefused) {
    auto dib = make_dib24(4, 4, [](int, int) { return 0u; });
    Bitmap b;
    // A 4 x 4 picture needs 40 + 4 * 12 = 88 bytes, so 87 cut off its last pixel row.
    EXPECT_FALSE(decode_dib(dib.data(), dib.size() - 1, &b));
    EXPECT_FALSE(decode_dib(dib.data(), 39, &b));
    auto rle = dib;
    rle[16] = 1;  // run-length compressed
    EXPECT_FALSE(decode_dib(rle.data(), rle.size(), &b));
    auto huge = dib;
    // The width becomes 0x7F000004, whose row size in bytes no longer fits in 32 bits; a wrapped
    // product could pass for a small picture.
    huge[7] = 0x7F;  // width 2^31 - ...
    EXPECT_FALSE(decode_dib(huge.data(), huge.size(), &b));
    EXPECT_FALSE(decode_dib(nullptr, 100, &b));
}

TEST(Dib, BmpFileOnDisk) {
    const auto dib = make_dib24(2, 1, [](int x, int) { return x == 0 ? 0xABCDEFu : 0x123456u; });
    const std::string path = temp_path("panel.bmp");
    {
        // The inner scope closes the stream, so the bytes are on disk before the file is loaded.
        std::ofstream f(path, std::ios::binary);
        const uint32_t total = 14 + uint32_t(dib.size());
        // The file is 14 + 40 + 8 = 62 bytes, so two size bytes are enough; 54 is where the pixels
        // start, after both headers.
        const uint8_t header[14] = {'B', 'M', uint8_t(total), uint8_t(total >> 8), 0, 0, 0, 0, 0, 0, 54, 0, 0, 0};
        f.write(reinterpret_cast<const char*>(header), 14);
        f.write(reinterpret_cast<const char*>(dib.data()), std::streamsize(dib.size()));
    }
    Bitmap b;
    ASSERT_TRUE(load_bmp_file(path, &b));
    EXPECT_EQ(at(b, 0, 0), 0xABCDEFu);
    EXPECT_EQ(at(b, 1, 0), 0x123456u);
    std::remove(path.c_str());
    EXPECT_FALSE(load_bmp_file(path, &b));
}

}  // namespace
}  // namespace orva::host::render

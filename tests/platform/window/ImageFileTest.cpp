// Texture files: a PNG decodes to RGBA with the bottom row first; a file that is not an image, or
// one that claims a size beyond what the game takes (a small file can claim gigabytes), is
// refused with the reason, naming the file.
#include "platform/window/ImageFile.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <fstream>

#include "support/TempFolder.h"

using engine::ImageFile;

namespace {

void put32(std::string& s, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xff);
}

uint32_t crc32(const std::string& bytes) {
  uint32_t c = 0xffffffffu;
  for (unsigned char b : bytes) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
  }
  return ~c;
}

// The start of a PNG that claims `width` x `height` pixels: the signature and a header chunk.
std::string pngHeader(uint32_t width, uint32_t height) {
  std::string chunk = "IHDR";
  put32(chunk, width);
  put32(chunk, height);
  chunk += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, no interlace
  std::string png = "\x89PNG\r\n\x1a\n";
  put32(png, 13);
  png += chunk;
  put32(png, crc32(chunk));
  return png;
}

TEST(ImageFile, APngDecodesBottomRowFirstAndBadFilesAreRefusedWithTheReason) {
  testsupport::TempFolder dir;
  // Two rows: red on top, blue below.
  const unsigned char pixels[] = {255, 0, 0, 0, 0, 255};
  const std::string png = dir / "two.png";
  ASSERT_TRUE(stbi_write_png(png.c_str(), 1, 2, 3, pixels, 3));
  std::string problem;
  std::optional<ImageFile> image = ImageFile::read(png, &problem);
  ASSERT_TRUE(image) << problem;
  EXPECT_EQ(image->width, 1);
  EXPECT_EQ(image->height, 2);
  EXPECT_EQ(image->rgba, (std::vector<unsigned char>{0, 0, 255, 255, 255, 0, 0, 255}));

  struct Case {
    const char* what;
    std::string bytes;
    std::string reason;
  } cases[] = {
      {"not an image", "this is not a picture", ""},
      {"empty", "", ""},
      {"too wide", pngHeader(100000, 4), "100000 x 4 pixels, larger than 8192 on a side"},
      {"too tall for its tiny file", pngHeader(8, 30000), "8 x 30000 pixels, larger than 8192 on a side"},
      // Formats no texture ships in: stb crashes on this damaged PNM header.
      {"a PNM", "P66666\t6636\t663+3333086", "not a PNG or JPEG image"},
      // Image data claiming 1.8 GB in a 45-byte file: refused before any buffer grows to it.
      {"a chunk longer than the file", pngHeader(1, 1) + std::string("\x70\x00\x00\x00IDAT\0\0\0\0\0\0\0\0", 16),
       "PNG chunk 'IDAT' at byte 33 claims 1879048192 bytes; the file has 8 after it"},
      // The same claim cut off one byte after the chunk's type.
      {"a chunk header at the very end", pngHeader(1, 1) + std::string("\x70\x00\x00\x00IDAT\0", 9),
       "PNG chunk 'IDAT' at byte 33 claims 1879048192 bytes; the file has 1 after it"},
  };
  for (const Case& c : cases) {
    const std::string path = dir / "bad.png";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
    EXPECT_FALSE(ImageFile::read(path, &problem)) << c.what;
    EXPECT_EQ(problem.rfind(path + ": ", 0), 0u) << c.what << ": " << problem;
    EXPECT_NE(problem.find(c.reason), std::string::npos) << c.what << ": " << problem;
  }
  EXPECT_FALSE(ImageFile::read(dir / "none.png", &problem));
  EXPECT_NE(problem.find(dir / "none.png"), std::string::npos) << problem;
}

}  // namespace

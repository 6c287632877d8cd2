// The shipped display font passes the check made before the UI's font baker reads a font, and a
// damaged one is refused with a reason naming the file. Before, a font file that was not a font
// stopped the windowed game on an assertion inside the baker.
#include "platform/window/FontFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/io/Files.h"
#include "support/TempFolder.h"

using engine::FontFile;

TEST(FontFile, TheShippedFontPassesAndDamagedOnesAreRefusedNamingTheFile) {
  const std::string shipped = std::string(STUNTCAR_CONTENT_DIR) + "/fonts/LeagueSpartan-Black.otf";
  EXPECT_EQ(FontFile::problem(shipped), "");
  const std::string font = engine::Files::ReadAll(shipped).text;
  ASSERT_GT(font.size(), 1000u);

  std::string noise(2000, '\0');
  uint32_t x = 7;
  for (char& c : noise) c = static_cast<char>((x = x * 1664525u + 1013904223u) >> 24);
  struct Case {
    const char* what;
    std::string bytes;
    const char* reason;
  };
  const Case cases[] = {
      {"empty", "", "not a font"},
      {"noise", noise, "not a TrueType or OpenType font"},
      {"its first 500 bytes", font.substr(0, 500), "runs past the end of the file"},
      {"its first half", font.substr(0, font.size() / 2), "runs past the end of the file"},
      {"cut in its table directory", font.substr(0, 20), "cut short in its table directory"},
  };
  testsupport::TempFolder dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir / "font.otf";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
    const std::string problem = FontFile::problem(path);
    EXPECT_NE(problem.find(path), std::string::npos) << problem;
    EXPECT_NE(problem.find(c.reason), std::string::npos) << problem;
  }
  EXPECT_NE(FontFile::problem(dir / "missing.otf").find("No such file"), std::string::npos);
}

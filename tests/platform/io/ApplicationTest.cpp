/*
 * Checks process-wide platform settings: which links are handed on for opening, the quit flag and
 * frame rate, and the quality level. A replaceable sink receives the links, so a test can compare
 * exactly what got through. The state is static, so the tests undo their changes when they end.
 */
#include "platform/io/Application.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/io/Log.h"
#include "platform/io/QualitySettings.h"

using engine::Application;
using engine::LogCapture;
using engine::LogLevel;
using engine::QualitySettings;

namespace {

class OpenUrlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The sink captures this, so TearDown has to clear it: a later OpenURL would otherwise write
    // into a destroyed fixture.
    Application::setUrlSink([this](const std::string& url) { opened.push_back(url); });
  }
  void TearDown() override { Application::setUrlSink({}); }
  std::vector<std::string> opened;
};

}  // namespace

TEST_F(OpenUrlTest, OnlyHttpAndHttpsLinksAreOpened) {
  const std::vector<std::string> accepted = {
      "https://play.google.com/store/apps/details?id=com.studio.stuntcar",
      "http://example.com/privacy",
      "HTTPS://EXAMPLE.COM",
  };
  for (const auto& url : accepted) EXPECT_TRUE(Application::OpenURL(url)) << url;
  // Comparing the whole list also shows that links arrive unchanged and in order, the upper-case
  // one included.
  EXPECT_EQ(opened, accepted);

  const char* refused[] = {
      "file:///etc/passwd",
      "javascript:alert(1)",
      "market://details?id=x",
      "ftp://example.com",
      "https://",
      "",
      " https://example.com",
      "-https://example.com",
      "https://example.com/\n--help",
      "httpx://example.com",
  };
  opened.clear();
  LogCapture log;
  for (const char* url : refused) EXPECT_FALSE(Application::OpenURL(url)) << url;
  EXPECT_TRUE(opened.empty());
  // One warning for each of the 10 entries in refused, so a new entry there means raising this
  // number.
  EXPECT_EQ(log.count(LogLevel::Warning, "only http:// and https:// links are opened"), 10);
  EXPECT_TRUE(log.contains("https://example.com/\\x0a--help")) << "control characters are not written raw";
}

TEST(Application, IdentifierQuitAndFrameRate) {
  EXPECT_EQ(Application::identifier(), "com.studio.stuntcar");
  EXPECT_EQ(Application::platform(), "Linux");
  EXPECT_FALSE(Application::quitRequested());
  Application::Quit();
  EXPECT_TRUE(Application::quitRequested());
  Application::resetQuit();
  EXPECT_FALSE(Application::quitRequested());

  int saved = Application::targetFrameRate();
  Application::setTargetFrameRate(300);
  EXPECT_EQ(Application::targetFrameRate(), 300);
  Application::setTargetFrameRate(saved);
}

TEST(QualitySettings, LevelsZeroToTwoAndNothingElse) {
  int saved = QualitySettings::GetQualityLevel();
  QualitySettings::SetQualityLevel(1);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
  LogCapture log;
  // 3 and -1 lie just outside the valid range 0 to 2. They are refused and not clamped, so the
  // level stays 1 instead of becoming 2 or 0.
  QualitySettings::SetQualityLevel(3);
  QualitySettings::SetQualityLevel(-1);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
  EXPECT_EQ(log.count(LogLevel::Warning, "does not exist"), 2);
  EXPECT_EQ(QualitySettings::names().size(), 3u);
  QualitySettings::SetQualityLevel(saved);
}

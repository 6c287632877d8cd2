// Damaged preference files: nothing throws, a value the store does not hold is skipped and the
// rest kept, an unusable file is kept as "prefs.json.bad", and what the store then saves loads
// back cleanly.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/io/DataFolder.h"
#include "platform/io/Files.h"
#include "platform/io/Log.h"
#include "support/Mutations.h"
#include "platform/io/Preferences.h"
#include "support/TempFolder.h"
#include "support/PreferencesFixture.h"

using namespace testsupport;

using engine::DataFolder;
using engine::Files;
using engine::LogCapture;
using engine::LogLevel;
using engine::Preferences;

namespace {

// Holds whole numbers, one of them negative, a fraction and a string. The bytes C3 A9 form one
// UTF-8 character, so damage to either can leave text that is not valid UTF-8.
const char* kValidPrefs =
    "{\n"
    "    \"ISFirst\": 1,\n"
    "    \"IsFirsttime\": 0,\n"
    "    \"Music\": 0.35,\n"
    "    \"app_open\": 12,\n"
    "    \"player\": \"Cam\xC3\xA9lia\",\n"
    "    \"selectmode\": -3\n"
    "}\n";

// Judges the store against a second reading of the same text: expectedFor works out what should be
// kept, loadAndCheck makes the store load the text and compares warnings and files, and
// expectHolds compares the values.
class PreferencesMutationTest : public PreferencesFixture {
 protected:
  // What the store should hold for `text`: every member of a parsable object whose value is a
  // 32-bit whole number, a number within float range or a string. Empty with `usable` false
  // when the text is not a JSON object at all.
  struct Expected {
    bool usable = true;
    bool skips = false;
    nlohmann::json kept = nlohmann::json::object();
  };
  static Expected expectedFor(const std::string& text) {
    Expected e;
    nlohmann::json parsed;
    // The base exception is caught because a number such as 1e400 throws out_of_range, not
    // parse_error.
    try {
      parsed = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception&) {
      e.usable = false;
      return e;
    }
    if (!parsed.is_object()) {
      e.usable = false;
      return e;
    }
    for (auto& [key, value] : parsed.items()) {
      bool held = false;
      // Unsigned values come first because is_number_integer is true for them as well. Read as
      // int64_t, 18446744073709551615 would turn into -1 and wrongly count as held. Here
      // 2147483647 is held and 2147483648 is not.
      if (value.is_number_unsigned()) held = value.get<uint64_t>() <= uint64_t(std::numeric_limits<int>::max());
      else if (value.is_number_integer())
        held = value.get<int64_t>() >= std::numeric_limits<int>::min() && value.get<int64_t>() <= std::numeric_limits<int>::max();
      else if (value.is_number_float()) held = std::isfinite(value.get<double>()) && std::fabs(value.get<double>()) <= FLT_MAX;
      else held = value.is_string();
      if (held) e.kept[key] = value;
      else e.skips = true;
    }
    return e;
  }

  // The kind of each expected value picks the getter, since the store returns the default for
  // another kind. The ASSERT leaves only this helper, so callers have to ask HasFatalFailure
  // before they go on.
  void expectHolds(const nlohmann::json& kept, const std::string& what) {
    for (auto& [key, value] : kept.items()) {
      ASSERT_TRUE(Preferences::HasKey(key)) << what << "\nkey " << key;
      if (value.is_number_integer()) {
        EXPECT_EQ(Preferences::GetInt(key, 77), value.get<int>()) << what << "\nkey " << key;
      } else if (value.is_number_float()) {
        EXPECT_EQ(Preferences::GetFloat(key, 77), float(value.get<double>())) << what << "\nkey " << key;
      } else {
        EXPECT_EQ(Preferences::GetString(key, "?"), value.get<std::string>()) << what << "\nkey " << key;
      }
    }
  }

  void loadAndCheck(const std::string& text, const std::string& what) {
    writePrefs(text);
    // Drops what is in memory, so that the HasKey call below is the access that loads the new
    // text, with the capture already listening.
    Preferences::Unload();
    const Expected expected = expectedFor(text);
    LogCapture log;
    EXPECT_NO_THROW(Preferences::HasKey("ISFirst")) << what;
    // An unusable file is reported exactly once, while skipped values may bring one warning each.
    const bool unusable = log.count(LogLevel::Warning, "is unusable") == 1;
    const bool skipped = log.count(LogLevel::Warning, "it is skipped") >= 1;
    EXPECT_EQ(unusable, !expected.usable) << what;
    EXPECT_EQ(skipped, expected.skips) << what;
    // The original is kept in both cases, but only an unusable file leaves its old path. The check
    // for no copy needs writePrefs to clear the folder, or one from an earlier round would still
    // be there.
    if (unusable || skipped) {
      EXPECT_EQ(Files::ReadAll(badFile()).text, text) << what << "\nthe original is not kept whole";
      EXPECT_TRUE(log.contains(prefsFile())) << what << "\nthe warning does not name the file";
    } else {
      EXPECT_FALSE(Files::Exists(badFile())) << what;
    }
    if (unusable) {
      EXPECT_FALSE(Files::Exists(prefsFile())) << what << "\nthe unusable file is still in the way";
    }
    expectHolds(expected.kept, what);
    if (HasFatalFailure()) return;

    // A change saves the store; what it wrote loads back cleanly with the same values.
    Preferences::SetString("probe", "x");
    EXPECT_TRUE(Preferences::Save()) << what;
    Preferences::Unload();
    LogCapture again;
    EXPECT_EQ(Preferences::GetString("probe"), "x") << what;
    EXPECT_EQ(again.count(LogLevel::Warning, ""), 0) << what << "\nthe saved file does not load cleanly";
    // The kept values are checked again after the second load, so a save that lost one or changed
    // its kind would show.
    nlohmann::json keptWithProbe = expected.kept;
    keptWithProbe["probe"] = "x";
    expectHolds(keptWithProbe, what);
  }

};

}  // namespace

TEST_F(PreferencesMutationTest, SeededRandomDamage) {
  loadAndCheck(kValidPrefs, "the file as written");
  // Fixed seeds make each damage repeatable, and the failure text names the seed and what was
  // done. The undamaged file goes first as a baseline.
  for (uint32_t seed = 1; seed <= 500; ++seed) {
    testsupport::Mutator mutator(seed);
    const std::string damaged = mutator.damage(kValidPrefs, true);
    loadAndCheck(damaged, "seed " + std::to_string(seed) + ": " + mutator.describe());
    if (HasFatalFailure()) return;
  }
}

TEST_F(PreferencesMutationTest, EveryKindOfValueUnderAKey) {
  for (const std::string& value : testsupport::Mutator::replacementValues()) {
    // The sound neighbours on both sides must survive whatever stands between them. The label is
    // cut to 40 characters because a value may be long.
    loadAndCheck("{\"ISFirst\": 1, \"Music\": " + value + ", \"app_open\": 3}", "Music = " + value.substr(0, 40));
    if (HasFatalFailure()) return;
  }
}

TEST_F(PreferencesMutationTest, WholeFileOddities) {
  // Parsing 200000 nested arrays by recursion could exhaust the stack. At 400000 bytes the text
  // stays below a mebibyte, so it is not turned away for its size, and as an array it is no usable
  // store.
  const std::string deep = std::string(200000, '[') + std::string(200000, ']');
  // A few of these are usable: with the key "a" given twice the parser keeps the later "two", and
  // a leading UTF-8 byte order mark is skipped. The zero bytes need their explicit length, and the
  // stray brace after the last object makes the whole text invalid.
  const std::string cases[] = {"", "   ", "null", "[]", "1e400", deep, "{\"a\": 1, \"a\": \"two\"}",
                               std::string("\0\0", 2), "\xEF\xBB\xBF{\"a\": 1}", "{\"a\": 1}{"};
  for (const std::string& text : cases) {
    loadAndCheck(text, "file text " + text.substr(0, 40));
    if (HasFatalFailure()) return;
  }
}

TEST_F(PreferencesMutationTest, AFolderAtThePathIsMovedAsideNotLost) {
  // The inner folder gives the path some content, so the last check can tell a move from a delete
  // and a fresh folder.
  Files::CreateDirectories(prefsFile() + "/inner");
  LogCapture log;
  EXPECT_NO_THROW(EXPECT_FALSE(Preferences::HasKey("Music")));
  EXPECT_EQ(log.count(LogLevel::Warning, prefsFile()), 1);
  Preferences::SetFloat("Music", 0.5f);
  // Works only because the load has already moved the folder away; a file cannot be renamed over a
  // folder.
  EXPECT_TRUE(Preferences::Save());
  Preferences::Unload();
  EXPECT_EQ(Preferences::GetFloat("Music"), 0.5f);
  EXPECT_TRUE(Files::IsDirectory(badFile() + "/inner")) << "what was at the path is kept";
}

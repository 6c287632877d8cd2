/*
 * Checks the preference store from typed reads and writes through saving and reloading to damaged
 * files. Setters change memory only, Save writes the file, and Unload forgets the memory so that
 * the next access loads the file again; the tests use this to tell saved values from remembered
 * ones. A file that cannot be used is moved aside with a warning and the store starts empty, while
 * single unsupported values are skipped. Since loading waits for the first access, a log capture
 * has to exist before it.
 */
#include "platform/io/Preferences.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "platform/io/DataFolder.h"
#include "platform/io/Files.h"
#include "platform/io/Log.h"
#include "support/TempFolder.h"
#include "support/PreferencesFixture.h"

using namespace testsupport;

using engine::DataFolder;
using engine::Files;
using engine::LogCapture;
using engine::LogLevel;
using engine::Preferences;

namespace {

using PreferencesTest = PreferencesFixture;

}  // namespace

TEST_F(PreferencesTest, ValuesSurviveSaveAndReload) {
  EXPECT_EQ(Preferences::filePath(), prefsFile());
  EXPECT_FALSE(Preferences::HasKey("IsFirsttime"));
  EXPECT_EQ(Preferences::GetInt("IsFirsttime", 0), 0);

  Preferences::SetInt("IsFirsttime", 1);
  Preferences::SetInt("negative", -42);
  // 0.1 has no exact binary form, so the file must carry enough digits to give back the same
  // float.
  Preferences::SetFloat("Music", 0.1f);
  // Has to be written so that it does not look like a whole number: reloaded as an int, it would
  // make GetFloat return its default.
  Preferences::SetFloat("whole", 1.0f);
  Preferences::SetString("name", "Zo\xc3\xab \"quoted\"");
  ASSERT_TRUE(Preferences::Save());

  Preferences::Unload();
  EXPECT_TRUE(Preferences::HasKey("IsFirsttime"));
  EXPECT_EQ(Preferences::GetInt("IsFirsttime", 0), 1);
  EXPECT_EQ(Preferences::GetInt("negative"), -42);
  EXPECT_EQ(Preferences::GetFloat("Music"), 0.1f) << "a float reads back bit for bit";
  EXPECT_EQ(Preferences::GetFloat("whole"), 1.0f) << "a whole-valued float stays a float";
  EXPECT_EQ(Preferences::GetString("name"), "Zo\xc3\xab \"quoted\"");
}

TEST_F(PreferencesTest, ATypeOtherThanTheStoredOneGivesTheDefault) {
  Preferences::SetInt("selectmode", 2);
  Preferences::SetFloat("Music", 0.5f);
  // Nothing is converted between kinds: the stored 2 is not handed out as 2.0. The defaults differ
  // from the stored values, so a conversion would show.
  EXPECT_EQ(Preferences::GetFloat("selectmode", -1.0f), -1.0f);
  EXPECT_EQ(Preferences::GetString("selectmode", "none"), "none");
  EXPECT_EQ(Preferences::GetInt("Music", 7), 7);
  Preferences::SetString("selectmode", "x");  // a new type replaces the old
  EXPECT_EQ(Preferences::GetInt("selectmode", 9), 9);
  EXPECT_EQ(Preferences::GetString("selectmode"), "x");
}

// A value of another kind than the game reads (a hand edit) is ignored with a warning naming
// the file and the key, once per key; before, the game took its default and said nothing.
TEST_F(PreferencesTest, AValueOfAnotherKindIsIgnoredWithAWarningNamingTheKey) {
  // "Ghost" is the counterexample: a whole number read as one, which must bring no warning at the
  // end.
  writePrefs(R"({"IsFirsttime": "yes", "QualityLevel": 1.5, "Controls": 3, "Ghost": 0})");
  struct Case {
    const char* key;
    std::function<bool()> readsTheDefault;
    const char* told;
  };
  const Case cases[] = {
      {"IsFirsttime", [] { return Preferences::GetInt("IsFirsttime", 0) == 0; }, "holds a string, not a whole number"},
      {"QualityLevel", [] { return Preferences::GetInt("QualityLevel", -1) == -1; },
       "holds a number with a fraction, not a whole number"},
      {"Controls", [] { return Preferences::GetString("Controls", "none") == "none"; }, "holds a whole number, not a string"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // A new capture for each key counts that key's warnings alone. The first round also loads the
    // file, which adds none, since the store can hold each of these values.
    LogCapture log;
    EXPECT_TRUE(c.readsTheDefault());
    // Must stop the test on failure, because the next line takes the first captured line.
    ASSERT_EQ(log.count(LogLevel::Warning, ""), 1);
    const std::string& line = log.lines()[0].text;
    EXPECT_NE(line.find(prefsFile()), std::string::npos) << line;
    EXPECT_NE(line.find("key \"" + std::string(c.key) + "\" " + c.told), std::string::npos) << line;
    // The second read still gives the default but adds no line.
    EXPECT_TRUE(c.readsTheDefault());
    EXPECT_EQ(log.count(LogLevel::Warning, ""), 1) << "told once";
  }
  LogCapture log;
  EXPECT_EQ(Preferences::GetInt("Ghost", 1), 0);
  EXPECT_EQ(log.count(LogLevel::Warning, ""), 0) << "a value of the kind read is taken as it is";
}

TEST_F(PreferencesTest, DeletedKeysStayDeletedAfterSave) {
  Preferences::SetInt("a", 1);
  Preferences::SetInt("b", 2);
  ASSERT_TRUE(Preferences::Save());
  Preferences::DeleteKey("a");
  EXPECT_FALSE(Preferences::HasKey("a"));
  ASSERT_TRUE(Preferences::Save());
  Preferences::Unload();
  // After the reload this asks the file, while the check right after DeleteKey saw only memory.
  // The deletion lasts because a Save came between.
  EXPECT_FALSE(Preferences::HasKey("a"));
  EXPECT_EQ(Preferences::GetInt("b"), 2);
  Preferences::DeleteAll();
  ASSERT_TRUE(Preferences::Save());
  Preferences::Unload();
  EXPECT_FALSE(Preferences::HasKey("b"));
}

TEST_F(PreferencesTest, UnsavedChangesAreNotWritten) {
  Preferences::SetInt("a", 1);
  // Unload discards the change instead of saving it, so neither the file nor the key exists
  // afterwards.
  Preferences::Unload();
  EXPECT_FALSE(Files::Exists(prefsFile()));
  EXPECT_FALSE(Preferences::HasKey("a"));
}

TEST_F(PreferencesTest, CorruptFileIsMovedAsideWithAWarningAndTheStoreStartsEmpty) {
  writePrefs("{\"IsFirsttime\": 1,");
  LogCapture log;
  // The text breaks off after a complete member, yet nothing is salvaged from it: the result is
  // the default 0, not the 1 in the file.
  EXPECT_EQ(Preferences::GetInt("IsFirsttime", 0), 0);
  ASSERT_EQ(log.count(LogLevel::Warning, prefsFile()), 1);
  EXPECT_TRUE(log.contains("parse error")) << log.lines().front().text;
  EXPECT_TRUE(log.contains("prefs.json.bad"));
  EXPECT_EQ(Files::ReadAll(prefsFile() + ".bad").text, "{\"IsFirsttime\": 1,");

  // The next save writes a good file and leaves the kept copy alone.
  Preferences::SetInt("IsFirsttime", 1);
  ASSERT_TRUE(Preferences::Save());
  Preferences::Unload();
  EXPECT_EQ(Preferences::GetInt("IsFirsttime"), 1);
  EXPECT_EQ(Files::ReadAll(prefsFile() + ".bad").text, "{\"IsFirsttime\": 1,");
}

// A second unusable file does not take the place of the first one's copy: the newest is kept
// as prefs.json.bad, the earlier one as prefs.json.bad.2.
TEST_F(PreferencesTest, EachUnusableFileIsKeptNoneReplacedByALaterOne) {
  writePrefs("{\"IsFirsttime\": 1,");
  EXPECT_EQ(Preferences::GetInt("IsFirsttime", 0), 0);
  Preferences::SetInt("Ghost", 0);
  ASSERT_TRUE(Preferences::Save());
  // Without this the store would go on using its memory and never look at the second bad file.
  Preferences::Unload();
  std::ofstream(prefsFile(), std::ios::binary | std::ios::trunc) << "[1, 2]";  // writePrefs would clear the folder
  LogCapture log;
  // The saved value was 0 and the default is 1, so getting 1 shows that the store started empty.
  EXPECT_EQ(Preferences::GetInt("Ghost", 1), 1);
  EXPECT_TRUE(log.contains("kept as " + prefsFile() + ".bad"));
  EXPECT_EQ(Files::ReadAll(prefsFile() + ".bad").text, "[1, 2]");
  EXPECT_EQ(Files::ReadAll(prefsFile() + ".bad.2").text, "{\"IsFirsttime\": 1,");
}

// Preferences take a few hundred bytes; a file of more than a mebibyte is none the game wrote.
// It is moved aside unread instead of being held whole in memory (a 200 MB one took 800 MB and
// three seconds at start) and written back whole at every save.
TEST_F(PreferencesTest, AFileFarLargerThanPreferencesTakeIsMovedAsideUnread) {
  // The filler alone is 1 << 20 = 1048576 characters, and the JSON around it takes the file just
  // over a mebibyte. The text is valid JSON, so only its size can be the reason to refuse it.
  const std::string text = "{\"Music\": 0, \"Junk\": \"" + std::string(1 << 20, 'x') + "\"}";
  writePrefs(text);
  LogCapture log;
  // The file says 0, so the default 1 shows that its content was not used.
  EXPECT_EQ(Preferences::GetInt("Music", 1), 1);
  EXPECT_EQ(log.count(LogLevel::Warning, prefsFile()), 1);
  EXPECT_TRUE(log.contains(std::to_string(text.size()) + " bytes")) << log.lines().front().text;
  EXPECT_TRUE(log.contains("kept as " + badFile()));
  EXPECT_EQ(Files::ReadAll(badFile()).text, text);
  EXPECT_FALSE(Files::Exists(prefsFile()));
}

TEST_F(PreferencesTest, FileThatIsNotAnObjectIsMovedAside) {
  writePrefs("[1, 2]");
  LogCapture log;
  // Asks for "0" so that an array index taken for a key would be noticed.
  EXPECT_FALSE(Preferences::HasKey("0"));
  EXPECT_EQ(log.count(LogLevel::Warning, "expected a JSON object"), 1);
  EXPECT_TRUE(Files::Exists(prefsFile() + ".bad"));
  EXPECT_FALSE(Files::Exists(prefsFile()));
}

TEST_F(PreferencesTest, UnsupportedValuesAreSkippedKeepingTheRest) {
  // 9999999999 is above the int limit of 2147483647, and the store has no kind for true or a list.
  // "ok" and "name" stand among them and must be kept.
  const std::string text = R"({"ok": 3, "flag": true, "big": 9999999999, "name": "n", "list": []})";
  writePrefs(text);
  LogCapture log;
  EXPECT_EQ(Preferences::GetInt("ok"), 3);
  EXPECT_EQ(Preferences::GetString("name"), "n");
  EXPECT_FALSE(Preferences::HasKey("flag"));
  EXPECT_FALSE(Preferences::HasKey("big"));
  EXPECT_EQ(log.count(LogLevel::Warning, "\"flag\""), 1);
  EXPECT_EQ(log.count(LogLevel::Warning, "\"big\""), 1);
  EXPECT_EQ(log.count(LogLevel::Warning, "\"list\""), 1);
  // The store stays in use here, but the next save would lose the skipped values, so the copy is
  // what preserves them.
  EXPECT_EQ(Files::ReadAll(prefsFile() + ".bad").text, text) << "the original is kept whole";
}

TEST_F(PreferencesTest, FailedSaveKeepsValuesAndSaysWhy) {
  Preferences::SetInt("a", 1);
  // Put a file where the preferences file's folder should be.
  DataFolder::configure({dir / "data", dir / "blocked/config"});
  // With a plain file named "blocked", the folder blocked/config cannot be created. Unlike a
  // permission, this stops root as well.
  std::ofstream(dir / "blocked") << "in the way";
  // Forgets the values held so far, so the store starts afresh with the newly configured folder.
  Preferences::Unload();
  Preferences::SetInt("a", 5);
  LogCapture log;
  EXPECT_FALSE(Preferences::Save());
  EXPECT_EQ(log.count(LogLevel::Warning, "Preferences could not be saved: " + (dir / "blocked/config/prefs.json")), 1);
  // The failed save leaves the 5 in memory, so the game can go on reading it.
  EXPECT_EQ(Preferences::GetInt("a"), 5);
}

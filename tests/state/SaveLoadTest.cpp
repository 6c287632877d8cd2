/*
 * Checks saving and loading of the progress file: its exact bytes, its digest, and what survives
 * when a file is edited, damaged, unreadable or cannot be written. SaveProgress takes a digest
 * over part of the record and writes it along with the rest; a load checks that digest and then
 * accepts the file, corrects single values or falls back to the defaults. The tests work through
 * the shared SaveData::Instance, change the file between a save and a load, and then look at the
 * log and the files left on disk. Since loadFresh replaces that instance, references taken before
 * it must not be used after it.
 */
#include "state/SaveLoad.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <regex>

#include "support/SaveFixture.h"
#include "platform/core/JsonRecord.h"
#include "platform/io/Log.h"
#include "platform/io/Sha256.h"

using namespace testsupport;

using engine::LogCapture;
using engine::LogLevel;

namespace {

// Replaces the first match of `pattern` in `text`.
std::string edit(const std::string& text, const std::string& pattern, const std::string& replacement) {
  // The pattern is a regular expression, and a "$" in the replacement can be read as a reference
  // to the match. Text without a match comes back unchanged and without an error, so a caller that
  // depends on the change has to check for it.
  return std::regex_replace(text, std::regex(pattern), replacement, std::regex_constants::format_first_only);
}

// The digest text of the default record, written out by hand: the layout every build must
// produce, or saved files stop loading.
const char* kDefaultDigestText =
    "{\n"
    "    \"RemoveAds\": false,\n"
    "    \"Level\": 1,\n"
    "    \"CareerLevel\": 1,\n"
    "    \"FreeLevel\": 1,\n"
    "    \"CarStuntLevel\": 1,\n"
    "    \"GTStuntLevel\": 1,\n"
    "    \"Coins\": 0,\n"
    "    \"Players\": [],\n"
    "    \"hashOfSaveData\": \"\"\n"
    "}";

}  // namespace

using SaveLoadTest = SaveFixture;

// Known answers that do not depend on the save layout. The last message has 56 bytes: with the
// padding byte and the 8-byte length that makes 65, one more than a block of 64, so it also covers
// input that needs a second block.
TEST(SaveLoadHash, MatchesPublishedSha256Vectors) {
  EXPECT_EQ(SaveLoad::HashGenerator(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(SaveLoad::HashGenerator("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(SaveLoad::HashGenerator("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
}

TEST(SaveDataRecord, ConstructorsGiveTheDefaultsAndTheDigestRecord) {
  SaveData d;
  EXPECT_FALSE(d.RemoveAds);
  EXPECT_EQ(d.Level, 1);
  EXPECT_EQ(d.CareerLevel, 1);
  EXPECT_EQ(d.FreeLevel, 1);
  EXPECT_EQ(d.CarStuntLevel, 1);
  EXPECT_EQ(d.GTStuntLevel, 1);
  EXPECT_EQ(d.Coins, 0);
  EXPECT_TRUE(d.Players.empty());
  EXPECT_TRUE(d.hashOfSaveData.empty());
  // A car made without a lock value starts out locked.
  EXPECT_TRUE(PlayerStats{}.Lock);

  // This constructor takes only the fields that the digest covers. The mode counters stay at 1,
  // which is what keeps them out of the digest text built from such a record.
  SaveData four(true, 9, 1234, {{"A", false}});
  EXPECT_TRUE(four.RemoveAds);
  EXPECT_EQ(four.Level, 9);
  EXPECT_EQ(four.Coins, 1234);
  EXPECT_EQ(four.Players, (std::vector<PlayerStats>{{"A", false}}));
  EXPECT_EQ(four.CareerLevel, 1);
  EXPECT_EQ(four.GTStuntLevel, 1);
  EXPECT_TRUE(four.hashOfSaveData.empty());
}

TEST_F(SaveLoadTest, FirstRunWritesTheDefaultsWithTheirDigest) {
  EXPECT_EQ(SaveLoad::GetSavePath(), savePath());
  LogCapture log;
  // There is no file yet, so the load writes the defaults instead of reading anything.
  SaveLoad::LoadProgress();
  EXPECT_EQ(log.countExact("New Game Creation Successful --> " + savePath()), 1);
  EXPECT_FALSE(log.contains("Game Load Successful")) << "a new game ends the load there";

  // The digest is taken while hashOfSaveData is empty and then put into that same field. The
  // expected file is therefore the hand-written text with this one value filled in.
  const std::string digest = engine::Sha256::hex(kDefaultDigestText);
  EXPECT_EQ(fileText(), edit(kDefaultDigestText, "\"hashOfSaveData\": \"\"", "\"hashOfSaveData\": \"" + digest + "\""));
  EXPECT_EQ(SaveData::Instance->hashOfSaveData, digest);
  EXPECT_TRUE(std::regex_match(digest, std::regex("[0-9a-f]{64}")));
  EXPECT_EQ(fileText().substr(0, 1), "{") << "no byte-order mark";
}

TEST_F(SaveLoadTest, DigestCoversCoinsCarsLevelAndRemoveAdsButNotTheModeCounters) {
  SaveData& d = *SaveData::Instance;
  d.RemoveAds = true;
  d.Level = 4;
  d.Coins = 2500;
  d.Players = {{"Jeep", false}, {"Buggy", true}};
  // All four mode counters are moved off their default of 1, so a digest that covered them would
  // differ from the one rebuilt below.
  d.CareerLevel = 7;
  d.FreeLevel = 3;
  d.CarStuntLevel = 5;
  d.GTStuntLevel = 2;
  ASSERT_TRUE(SaveLoad::SaveProgress());
  const SaveData saved = d;  // loadFresh below replaces the record `d` refers to

  // Rebuilds the digest text from the covered fields only: level 4, the 2500 coins and the two
  // cars are carried over, while CareerLevel 7 turns back into 1.
  const std::string digestText = engine::JsonRecord::toJson(SaveData(true, 4, 2500, saved.Players));
  EXPECT_EQ(saved.hashOfSaveData, SaveLoad::HashGenerator(digestText));
  EXPECT_NE(digestText.find("\"CareerLevel\": 1,"), std::string::npos);

  // Raising a mode counter by hand is not caught; it loads as edited.
  writeFile(edit(fileText(), "\"CareerLevel\": 7", "\"CareerLevel\": 30"));
  LogCapture log;
  SaveData& loaded = loadFresh();
  EXPECT_EQ(log.count(LogLevel::Warning, ""), 0);
  EXPECT_EQ(loaded.CareerLevel, 30);
  EXPECT_EQ(loaded.Coins, 2500);
  EXPECT_EQ(loaded.Players, saved.Players);
  EXPECT_EQ(log.countExact("Game Load Successful --> " + savePath()), 1);
}

// A file with a good digest can still hold what no game writes: a mode counter below 1 (outside
// the digest) locked every level of that mode, level 1 too, and a negative balance showed as a
// debt. Each is loaded as the nearest playable value, with a warning naming the file and field,
// and the file is rewritten so, the one as it was kept beside it; the rest of the progress stays.
TEST_F(SaveLoadTest, ValuesNoGameWritesAreLoadedAsTheNearestPlayableOneWithAWarning) {
  struct Case {
    const char* field;
    int32_t value;
    int32_t loaded;
  };
  // Counters are raised to 1 and a balance to 0. The lowest int32_t is written as -2147483647 - 1
  // because the literal 2147483648 does not fit an int, and the minus is applied only after the
  // literal is read.
  const Case cases[] = {
      {"CareerLevel", 0, 1},  {"CareerLevel", -3, 1},  {"FreeLevel", -2147483647 - 1, 1},
      {"CarStuntLevel", 0, 1}, {"Coins", -500, 0},      {"Coins", -2147482755, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.value));
    SaveData& d = *(SaveData::Instance = std::make_shared<SaveData>());
    d.Coins = 300;
    d.FreeLevel = 4;
    d.Players = {{"Hatch", false}};
    // Picks the member named in the row. A name without a branch here ends up as Coins, so a new
    // field in the table needs a branch of its own.
    int32_t SaveData::*field = std::string(c.field) == "CareerLevel"     ? &SaveData::CareerLevel
                               : std::string(c.field) == "FreeLevel"     ? &SaveData::FreeLevel
                               : std::string(c.field) == "CarStuntLevel" ? &SaveData::CarStuntLevel
                                                                         : &SaveData::Coins;
    d.*field = c.value;
    // The save writes the bad value together with a digest that matches it. The load can then not
    // reject the file as edited and has to judge the value itself.
    ASSERT_TRUE(SaveLoad::SaveProgress());
    // Copied before the load, since d refers to the record that loadFresh replaces.
    SaveData expected = d;
    expected.*field = c.loaded;
    LogCapture log;
    SaveData& loaded = loadFresh();
    EXPECT_EQ(loaded.*field, c.loaded);
    // Correcting Coins changes the digest, as Coins is covered by it. Taking over the expected
    // digest limits the comparison to the progress.
    loaded.hashOfSaveData = expected.hashOfSaveData;
    EXPECT_EQ(loaded, expected) << "nothing else changes";
    // One warning is about the value and the other about the copy that was kept. The one about the
    // value comes first, which the index below relies on.
    ASSERT_EQ(log.count(LogLevel::Warning, ""), 2);
    const std::string& line = log.lines()[0].text;
    for (const std::string& part : {savePath(), "\"" + std::string(c.field) + "\"", std::to_string(c.value)})
      EXPECT_NE(line.find(part), std::string::npos) << line;
    EXPECT_TRUE(log.contains("it is kept as " + savePath() + ".bad"));
    EXPECT_NE(engine::Files::ReadAll(savePath() + ".bad").text.find(std::to_string(c.value)), std::string::npos)
        << "the file as it was is kept beside the one rewritten";
    LogCapture again;
    SaveData reloaded = loadFresh();
    reloaded.hashOfSaveData = expected.hashOfSaveData;
    EXPECT_EQ(reloaded, expected) << "the file holds what is played";
    EXPECT_EQ(again.count(LogLevel::Warning, ""), 0);
  }
  // The highest value is a counter past the last level: every level of the mode is open.
  SaveData::Instance->CareerLevel = 2147483647;
  ASSERT_TRUE(SaveLoad::SaveProgress());
  LogCapture log;
  // There is no upper limit on load: the largest int32_t comes back as it was saved.
  EXPECT_EQ(loadFresh().CareerLevel, 2147483647);
  EXPECT_EQ(log.count(LogLevel::Warning, ""), 0);
}

TEST_F(SaveLoadTest, ProgressSurvivesSaveAndLoad) {
  SaveData& d = *SaveData::Instance;
  d.Coins = 999;
  d.FreeLevel = 4;
  // The first name holds a two-byte UTF-8 letter and an apostrophe, so the round trip also covers
  // text outside ASCII.
  d.Players = {{"Zo\xc3\xab's car", false}, {"B", true}};
  ASSERT_TRUE(SaveLoad::SaveProgress());
  // SaveProgress has put the digest into the record by now, so the copy can be compared as a
  // whole, digest included.
  SaveData saved = d;
  EXPECT_EQ(loadFresh(), saved);
}

TEST_F(SaveLoadTest, EditedFileResetsAllProgressWithTheWarning) {
  struct Case {
    const char* what;
    const char* pattern;
    const char* replacement;
  };
  // Each edit leaves well-formed JSON, so it is the digest check and not the parser that rejects
  // the file. For that reason the pattern that removes the digest also takes the comma before it,
  // as JSON allows no trailing comma.
  const Case cases[] = {
      {"coins edited by hand", "\"Coins\": 2500", "\"Coins\": 99999"},
      {"a car unlocked by hand", "\"Lock\": true", "\"Lock\": false"},
      {"digest removed", ",\\s*\"hashOfSaveData\": \"[0-9a-f]+\"", ""},
      {"digest in capitals", "\"hashOfSaveData\": \"[0-9a-f]+\"", "\"hashOfSaveData\": \"ABC\""},
      {"digest of other text", "\"hashOfSaveData\": \"[0-9a-f]+\"",
       "\"hashOfSaveData\": \"e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855\""},
  };
  for (const Case& c : cases) {
    SaveData::Instance = std::make_shared<SaveData>();
    SaveData::Instance->Coins = 2500;
    // The digest does not cover this counter, but a reset must take it back to 1 along with the
    // rest.
    SaveData::Instance->CareerLevel = 6;
    SaveData::Instance->Players = {{"A", true}};
    ASSERT_TRUE(SaveLoad::SaveProgress());
    std::string edited = edit(fileText(), c.pattern, c.replacement);
    // If the file layout changed and the pattern no longer matched, the row would test an unedited
    // file; this stops it there.
    ASSERT_NE(edited, fileText()) << c.what;
    writeFile(edited);

    LogCapture log;
    SaveData& loaded = loadFresh();
    SaveData defaults;
    defaults.hashOfSaveData = engine::Sha256::hex(kDefaultDigestText);
    EXPECT_EQ(loaded, defaults) << c.what;
    // The order matters: the edited file is kept before the reset is announced, and the load's
    // closing line comes last. The size is asserted first because the lines are then read by
    // index.
    ASSERT_EQ(log.lines().size(), 3u) << c.what;
    EXPECT_EQ(log.lines()[0].text, "Save file " + savePath() + " is damaged or was edited; it is kept as " + savePath() + ".bad");
    EXPECT_EQ(log.lines()[1].level, LogLevel::Warning);
    EXPECT_EQ(log.lines()[1].text, "Save file modification detected, Resetting your progress !");
    EXPECT_EQ(log.lines()[2].text, "Game Load Successful --> " + savePath());
    EXPECT_EQ(engine::Files::ReadAll(savePath() + ".bad").text, edited) << "the edited file is kept: " << c.what;
    EXPECT_EQ(fileText(), edit(kDefaultDigestText, "\"hashOfSaveData\": \"\"",
                               "\"hashOfSaveData\": \"" + engine::Sha256::hex(kDefaultDigestText) + "\""))
        << "the defaults are written back: " << c.what;
  }
}

TEST_F(SaveLoadTest, UnknownMembersAreIgnoredAndMissingOnesKeepTheirDefaults) {
  SaveData::Instance->Coins = 40;
  ASSERT_TRUE(SaveLoad::SaveProgress());
  // Both members taken out are mode counters at their default of 1. The digest is rebuilt from the
  // loaded record and not from the file's text, so neither the unknown member nor the missing ones
  // upset it.
  std::string text = edit(fileText(), "\"FreeLevel\": 1,\n", "\"SomethingNew\": [1, {\"x\": 2}],\n");
  text = edit(text, "\"GTStuntLevel\": 1,\n", "");
  writeFile(text);
  LogCapture log;
  SaveData& loaded = loadFresh();
  EXPECT_EQ(log.count(LogLevel::Warning, ""), 0);
  EXPECT_EQ(loaded.Coins, 40);
  EXPECT_EQ(loaded.FreeLevel, 1);
  EXPECT_EQ(loaded.GTStuntLevel, 1);
}

TEST_F(SaveLoadTest, UnreadableFileKeepsTheDefaultsWarnsAndIsRewritten) {
  struct Case {
    const char* what;
    const char* text;
    const char* reason;
  };
  // The first two rows fail in the parser; the others parse but do not fit the record. In the last
  // one Coins is readable as 5, yet one bad car name discards the whole file, so the balance still
  // ends at 0.
  const Case cases[] = {
      {"cut short", "{\n    \"RemoveAds\": false,\n    \"Lev", "parse error"},
      {"empty", "", "parse error"},
      {"not an object", "[1, 2, 3]", "expected a JSON object"},
      {"wrong type", "{\"Coins\": \"many\"}", "field \"Coins\": expected integer, got string"},
      {"wrong type in a car", "{\"Coins\": 5, \"Players\": [{\"Name\": 3}]}", "field \"Players[0].Name\""},
  };
  for (const Case& c : cases) {
    writeFile(c.text);
    LogCapture log;
    SaveData& loaded = loadFresh();
    EXPECT_EQ(loaded.Coins, 0) << c.what;
    EXPECT_TRUE(loaded.Players.empty()) << c.what;
    // Matches only up to the bracket, because the reason inside it differs from row to row and is
    // checked on its own.
    ASSERT_EQ(log.count(LogLevel::Warning, "Save file " + savePath() + " could not be loaded ("), 1) << c.what;
    EXPECT_TRUE(log.contains(c.reason)) << c.what << ": " << log.lines()[0].text;
    EXPECT_EQ(log.countExact("Game Load Successful --> " + savePath()), 1);

    EXPECT_EQ(engine::Files::ReadAll(savePath() + ".bad").text, c.text) << "the damaged file is kept: " << c.what;

    LogCapture again;
    loadFresh();
    EXPECT_EQ(again.count(LogLevel::Warning, ""), 0) << "the file was rewritten with the defaults: " << c.what;
  }
}

// Each damaged or edited file is kept, however many follow: the newest as SavedGame.json.bad,
// the earlier ones moved to .bad.2, .bad.3. Before, the second damaged file replaced the copy
// of the first, which could hold far more progress than the game played since.
TEST_F(SaveLoadTest, EveryDamagedFileIsKeptNoneReplacedByALaterOne) {
  SaveData::Instance->Coins = 5000;
  ASSERT_TRUE(SaveLoad::SaveProgress());
  // Coins change but the digest stays, so the load below resets the progress and keeps this text
  // as the first copy.
  const std::string edited = edit(fileText(), "\"Coins\": 5000", "\"Coins\": 9999");
  writeFile(edited);
  EXPECT_EQ(loadFresh().Coins, 0);
  ASSERT_EQ(engine::Files::ReadAll(savePath() + ".bad").text, edited);

  SaveData::Instance->Coins = 40;  // played on from the reset
  ASSERT_TRUE(SaveLoad::SaveProgress());
  // Cutting the file after 50 bytes leaves incomplete JSON. This damage differs from the first, so
  // the two copies can be told apart by their text.
  const std::string cutShort = fileText().substr(0, 50);
  writeFile(cutShort);
  EXPECT_EQ(loadFresh().Coins, 0);
  EXPECT_EQ(engine::Files::ReadAll(savePath() + ".bad").text, cutShort) << "the newest";
  EXPECT_EQ(engine::Files::ReadAll(savePath() + ".bad.2").text, edited) << "the first is still there";

  // The same damaged file seen again is not kept twice.
  writeFile(cutShort);
  loadFresh();
  EXPECT_EQ(engine::Files::ReadAll(savePath() + ".bad").text, cutShort);
  EXPECT_EQ(engine::Files::ReadAll(savePath() + ".bad.2").text, edited);
  EXPECT_FALSE(std::filesystem::exists(savePath() + ".bad.3"));
}

TEST_F(SaveLoadTest, ADamagedFileThatCannotBeKeptIsNotReplaced) {
  writeFile("{\"Coins\": \"many\"}");
  std::filesystem::create_directory(savePath() + ".bad");  // the copy cannot be written there
  LogCapture log;
  loadFresh();
  EXPECT_EQ(log.count(LogLevel::Warning, "a copy of the damaged file could not be kept"), 1);
  EXPECT_EQ(fileText(), "{\"Coins\": \"many\"}") << "the only copy stays";
  SaveData::Instance->Coins = 10;
  // The refusal outlasts the load: a later save with new progress also returns false, because
  // writing would destroy the one remaining copy of the damaged file.
  EXPECT_FALSE(SaveLoad::SaveProgress());
  EXPECT_EQ(fileText(), "{\"Coins\": \"many\"}");
}

// A file that cannot be read is not known to be damaged: the progress in it must still be there
// when the cause is fixed, however long the run goes on saving.
TEST_F(SaveLoadTest, AFileThatCannotBeReadIsNeverSavedOver) {
  SaveData::Instance->Coins = 12345;
  SaveData::Instance->Players = {{"A", false}, {"B", false}, {"C", false}};
  ASSERT_TRUE(SaveLoad::SaveProgress());
  const std::string saved = fileText();

  // A way to make the file unreadable and the step that takes it back. When makeUnreadable returns
  // false the row is skipped, and undo is not run for it.
  struct Case {
    const char* what;
    std::function<bool()> makeUnreadable;  // false: not possible here
    std::function<void()> undo;
  };
  const std::string socketPath = dir / "socket";
  const Case cases[] = {
      {"no read permission",
       [&] {
         if (::geteuid() == 0) return false;  // the super-user reads it anyway
         // Write permission stays, so the system itself would not stop a save from opening the
         // file for writing.
         std::filesystem::permissions(savePath(), std::filesystem::perms::owner_write);
         return true;
       },
       [&] { std::filesystem::permissions(savePath(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write); }},
      {"opening fails (a socket in its place, the old file beside it)",
       [&] {
         // Moved aside and not deleted, so that undo can put the same file back with its content.
         std::filesystem::rename(savePath(), socketPath + ".kept");
         int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         std::snprintf(address.sun_path, sizeof address.sun_path, "%s", savePath().c_str());
         // Binding creates a socket file at the save path. Opening such a file fails, yet the path
         // exists, so the load must not take this for a first run.
         bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
         ::close(fd);
         // The socket file stays on disk after its descriptor is closed, which keeps the path
         // taken during the load.
         return bound;
       },
       [&] { std::filesystem::rename(socketPath + ".kept", savePath()); }},
  };
  for (const Case& c : cases) {
    if (!c.makeUnreadable()) continue;
    LogCapture log;
    SaveData& loaded = loadFresh();
    EXPECT_EQ(loaded.Coins, 0) << c.what;
    EXPECT_EQ(log.count(LogLevel::Warning, "Save file " + savePath() + " could not be read ("), 1) << c.what;
    EXPECT_EQ(log.count(LogLevel::Warning, "not saved over in this run"), 1) << c.what;
    EXPECT_TRUE(SaveLoad::SavingBlocked()) << c.what;
    loaded.Coins = 50;  // progress of this run, kept in memory only
    EXPECT_FALSE(SaveLoad::SaveProgress()) << c.what;
    EXPECT_EQ(log.count(LogLevel::Warning, "Saving progress skipped, the progress stays in memory: " + savePath()), 1);
    EXPECT_TRUE(std::filesystem::exists(savePath() + "")) << c.what;
    EXPECT_FALSE(std::filesystem::exists(savePath() + ".bad")) << "nothing is judged damaged: " << c.what;
    // In the socket row the rename replaces the socket with the kept file, so the socket needs no
    // removal of its own.
    c.undo();
    EXPECT_EQ(fileText(), saved) << "the player's file is as it was: " << c.what;
    // The first load that can read the file brings the saved coins back and lifts the block. The
    // 50 coins held only in memory go with the record that is replaced.
    EXPECT_EQ(loadFresh().Coins, 12345) << c.what;
    EXPECT_FALSE(SaveLoad::SavingBlocked());
  }
}

// Nothing that varies from one save to the next, such as a time, can go into the file without
// failing here.
TEST_F(SaveLoadTest, TwoSavesOfAnUnchangedRecordGiveIdenticalBytes) {
  SaveData::Instance->Coins = 120;
  SaveData::Instance->Players = {{"A", false}, {"B", true}};
  ASSERT_TRUE(SaveLoad::SaveProgress());
  std::string first = fileText();
  ASSERT_TRUE(SaveLoad::SaveProgress());
  EXPECT_EQ(fileText(), first);
  loadFresh();
  ASSERT_TRUE(SaveLoad::SaveProgress());
  EXPECT_EQ(fileText(), first) << "a load and a save change nothing either";
}

TEST_F(SaveLoadTest, FailedSaveKeepsTheOldFileAndTheRecordInMemory) {
  SaveData::Instance->Coins = 100;
  ASSERT_TRUE(SaveLoad::SaveProgress());
  const std::string before = fileText();

  SaveData::Instance->Coins = 5000;
  // Declared outside the block because it is checked only after the normal file size limit is
  // back.
  bool saved;
  {
    // Allow only a few bytes per file, as a disk that fills up during the write would.
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    // A write past the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored the write fails with an error instead, and the save can report it.
    auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    rlimit low = old;
    // 32 bytes is far less than a save needs, so the write is bound to fail. Only the soft limit
    // is lowered, because a process without privileges could not raise a lowered hard limit again.
    low.rlim_cur = 32;
    ::setrlimit(RLIMIT_FSIZE, &low);
    LogCapture log;
    saved = SaveLoad::SaveProgress();
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(log.count(LogLevel::Warning, "Saving progress failed, the progress stays in memory: " + savePath()), 1);
    EXPECT_TRUE(log.contains("File too large"));
  }
  EXPECT_FALSE(saved);
  EXPECT_EQ(SaveData::Instance->Coins, 5000);
  // The old file is complete and not cut to 32 bytes, which rules out a save that writes over it
  // in place.
  EXPECT_EQ(fileText(), before);
  EXPECT_EQ(loadFresh().Coins, 100) << "the old progress still loads";
}

TEST_F(SaveLoadTest, DeleteProgressRemovesTheFileAndMainMenuResetStartsANewGame) {
  SaveLoad::DeleteProgress();  // nothing there: nothing happens
  SaveData::Instance->Coins = 70;
  ASSERT_TRUE(SaveLoad::SaveProgress());
  // The main menu's reset: drop the record, delete the file, load into a new record.
  SaveData::Instance.reset();
  // Runs while there is no record in memory, so deleting must not depend on SaveData::Instance.
  SaveLoad::DeleteProgress();
  EXPECT_FALSE(engine::Files::Exists(savePath()));
  LogCapture log;
  // With the file gone the load takes the same path as a first run and writes a new file with the
  // defaults.
  SaveData& fresh = loadFresh();
  EXPECT_EQ(fresh.Coins, 0);
  EXPECT_EQ(log.countExact("New Game Creation Successful --> " + savePath()), 1);
  EXPECT_TRUE(engine::Files::Exists(savePath()));
}

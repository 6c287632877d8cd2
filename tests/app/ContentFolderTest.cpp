// Where the game finds its content: the command line, beside the executable, the folder an
// install puts it in, and the build's own source tree; an install that runs from its prefix.
#include "app/ContentFolder.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/TempFolder.h"
#include "app/CommandLine.h"

using namespace testsupport;

namespace fs = std::filesystem;

namespace {

// Without a scene name the scenes folder stays empty, which is enough for the search tests. With
// one it gets a minimal scene of a single object. The temporary stream closes at the end of its
// statement, so the file is complete before a game is started on it.
void makeContent(const std::string& dir, const std::string& scene = "") {
  fs::create_directories(dir + "/scenes");
  if (!scene.empty()) std::ofstream(dir + "/scenes/" + scene + ".json") << R"({"objects": [{"name": "Only"}]})";
}

struct ExeRun {
  int code;
  std::string output;
};

// Data, config and output all go into the given folder, which keeps a run away from the player's
// own files. The folder must exist already, because the shell opens output.txt before the game
// starts. Each run overwrites the output of the last, and a code of -1 means the command did not
// exit normally.
ExeRun run(const std::string& exe, const std::string& args, const std::string& folder) {
  const std::string out = folder + "/output.txt";
  std::string cmd = exe + " " + args + " --data-dir " + folder + "/data --config-dir " + folder + "/config >" + out + " 2>&1";
  int status = std::system(cmd.c_str());
  std::ifstream in(out);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
}

TEST(ContentFolder, IsLookedForInOrderAndAFolderNamedOnTheCommandLineIsTheOnlyOne) {
  testsupport::TempFolder dir;
  const std::string exe = dir / "bin";
  fs::create_directories(exe);
  struct Case {
    const char* what;
    std::vector<std::string> present;
    std::string requested;
    std::string expected;  // empty: none found
  };
  // The result is compared as text, so the expected path is normalised: with the executable in
  // /x/bin, /x/bin/../share/stuntcar/content becomes /x/share/stuntcar/content.
  const std::string beside = exe + "/content", installed = (fs::path(exe) / "../share/stuntcar/content").lexically_normal().string();
  const std::string named = dir / "mine";
  // The first three rows take away one place at a time, so each place is reached only when those
  // before it are gone. The last two name a folder, once with scenes and once without.
  const Case cases[] = {
      {"beside the executable first", {beside, installed}, "", beside},
      {"then where an install puts it", {installed}, "", installed},
      {"then the build's source tree", {}, "", STUNTCAR_CONTENT_DIR},
      {"the named folder wins", {beside, named}, named, named},
      {"a named folder without scenes is not replaced by another", {beside}, named, ""},
  };
  for (const Case& c : cases) {
    // Clears what the previous row made. The source tree's content is there throughout, which is
    // why an empty row finds it and why the last row proves that a named folder has no fallback.
    fs::remove_all(exe + "/content");
    fs::remove_all(dir / "share");
    fs::remove_all(named);
    for (const std::string& p : c.present) makeContent(p);
    app::ContentFolder found = app::findContentFolder(c.requested, exe);
    EXPECT_EQ(found.dir, c.expected) << c.what;
    if (c.expected.empty()) {
      EXPECT_NE(found.error().find(named), std::string::npos) << found.error();
      // One entry means that only the named folder was tried.
      EXPECT_EQ(found.looked.size(), 1u) << c.what;
    }
  }
}

TEST(ContentFolder, CommandLineTakesTheContentFolder) {
  std::vector<const char*> argv{"stuntcar", "--content-dir", "/opt/game/content"};
  app::ParseResult r = app::parseCommandLine(3, argv.data());
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.contentDir, "/opt/game/content");
  // An empty value is an error, not the same as leaving the option out.
  std::vector<const char*> empty{"stuntcar", "--content-dir="};
  EXPECT_NE(app::parseCommandLine(2, empty.data()).error, "");
}

TEST(ContentFolder, TheInstalledGameRunsFromItsPrefixAndAMissingSceneSaysWhereItLooked) {
  // Under the build folder: the install's executable is a copy of the one built.
  fs::create_directories(std::string(STUNTCAR_BINARY_DIR) + "/test-output");
  // mkdtemp replaces the six X characters in place and creates the folder, so it needs a writable
  // string, and the prefix is copied only afterwards.
  std::string pattern = std::string(STUNTCAR_BINARY_DIR) + "/test-output/install-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const std::string prefix = pattern;
  int installed = std::system(("cmake --install " + std::string(STUNTCAR_BINARY_DIR) + " --prefix " + prefix +
                               " >" + prefix + "/install.txt 2>&1").c_str());
  ASSERT_EQ(installed, 0) << "see " << prefix << "/install.txt";
  const std::string exe = prefix + "/bin/stuntcar";
  const std::string content = prefix + "/share/stuntcar/content";
  // Checked before the test adds a scene of its own, so this file can only have come from the
  // install.
  EXPECT_TRUE(fs::is_regular_file(content + "/scenes/Consent.json"));

  // A scene only the installed content has shows which folder the game took.
  makeContent(content, "InstalledOnly");
  // Had the game taken the source tree's content, this scene would be missing and the run would
  // end with code 1, as the next one does.
  ExeRun fromPrefix = run(exe, "--headless --frames 2 --scene InstalledOnly", prefix);
  EXPECT_EQ(fromPrefix.code, 0) << fromPrefix.output;

  ExeRun missing = run(exe, "--headless --frames 2 --scene NoSuchScene", prefix);
  EXPECT_EQ(missing.code, 1);
  EXPECT_NE(missing.output.find("no scene named 'NoSuchScene' (looked in " + content + "/scenes)"), std::string::npos)
      << missing.output;

  // Good content lies in the prefix, yet the run must fail: the missing folder was asked for by
  // name.
  ExeRun badFolder = run(exe, "--headless --frames 2 --content-dir " + prefix + "/nothing", prefix);
  EXPECT_EQ(badFolder.code, 1);
  EXPECT_NE(badFolder.output.find("looked in " + prefix + "/nothing"), std::string::npos) << badFolder.output;

  makeContent(prefix + "/elsewhere", "Elsewhere");
  ExeRun named = run(exe, "--headless --frames 2 --scene Elsewhere --content-dir " + prefix + "/elsewhere", prefix);
  EXPECT_EQ(named.code, 0) << named.output;
  // Reached only if no ASSERT stopped the test, so a failed install leaves its folder and the
  // install.txt that the message points to.
  fs::remove_all(prefix);
}

}  // namespace

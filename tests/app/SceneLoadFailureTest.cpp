// A scene the running game must show but cannot load ends the run with an error naming the scene,
// the folders looked in and the component and field that named it, instead of leaving the game
// stuck on the screen before it and exiting 0. So does a level whose content cannot be built
// when it is shown, instead of the game going on in a level without its road or gates.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/TempFolder.h"

using namespace testsupport;

namespace fs = std::filesystem;

namespace {

// The shipped content linked into `content`, but for the files of `changed` (paths inside the
// content folder), which are left out: the caller writes its own or leaves them missing.
void linkContentExcept(const fs::path& content, const std::vector<std::string>& changed) {
  const fs::path shipped(STUNTCAR_CONTENT_DIR);
  auto isChanged = [&](const fs::path& relative) {
    for (const std::string& c : changed)
      if (fs::path(c) == relative) return true;
    return false;
  };
  auto holdsChanged = [&](const fs::path& relative) {
    for (const std::string& c : changed)
      if (fs::path(c).parent_path() == relative) return true;
    return false;
  };
  fs::create_directories(content);
  for (const auto& e : fs::directory_iterator(shipped)) {
    const fs::path name = e.path().filename();
    if (!holdsChanged(name)) {
      fs::create_directory_symlink(e.path(), content / name);
      continue;
    }
    fs::create_directories(content / name);
    for (const auto& f : fs::directory_iterator(e.path()))
      if (!isChanged(name / f.path().filename())) fs::create_symlink(f.path(), content / name / f.path().filename());
  }
}

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The game run headless with `args` on the content folder `content`, its data and preferences
// in `dir`: its wait status and all it wrote.
struct ContentRun {
  int status = 0;
  std::string text;
};
ContentRun runOnContent(const testsupport::TempFolder& dir, const fs::path& content, const std::string& args) {
  const std::string out = dir / "out.txt";
  const std::string cmd = std::string(STUNTCAR_EXE) + " --headless --fast " + args + " --content-dir " + content.string() +
                          " --data-dir " + (dir / "data") + " --config-dir " + (dir / "config") + " >" + out + " 2>&1";
  ContentRun run;
  run.status = std::system(cmd.c_str());
  run.text = readAll(out);
  return run;
}

}  // namespace

TEST(SceneLoadFailure, TheSplashScreenWithoutItsNextSceneEndsTheRunWithAnError) {
  // The shipped content without CarMenu, the scene the splash screen goes on to.
  testsupport::TempFolder dir;
  const fs::path content = fs::path(dir.path()) / "content";
  fs::create_directories(content / "scenes");
  for (const auto& e : fs::directory_iterator(STUNTCAR_CONTENT_DIR))
    if (e.path().filename() != "scenes") fs::create_directory_symlink(e.path(), content / e.path().filename());
  for (const auto& e : fs::directory_iterator(fs::path(STUNTCAR_CONTENT_DIR) / "scenes"))
    if (e.path().filename() != "CarMenu.json") fs::create_symlink(e.path(), content / "scenes" / e.path().filename());

  const auto [status, text] = runOnContent(dir, content, "--frames 1200 --scene SplashScreen");
  ASSERT_TRUE(WIFEXITED(status)) << text;
  EXPECT_EQ(WEXITSTATUS(status), 1) << text;
  EXPECT_NE(text.find("scene load failed: no scene named 'CarMenu' (looked in " + (content / "scenes").string() + ")"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("the scene was named by SplashScreen.NextSceneName on object '"), std::string::npos) << text;
}

TEST(SceneLoadFailure, ALevelWhoseContentCannotBeBuiltEndsTheRunWithAnErrorNamingTheFile) {
  struct Case {
    const char* what;
    const char* file;     // in the content folder
    bool cutShort;        // the shipped file cut to 100 bytes; otherwise missing
    std::string expected;  // in the error
  };
  const Case cases[] = {
      {"the level's file cut short", "prefabs/CareerLevel1.json", true, "prefabs/CareerLevel1.json: not valid JSON"},
      {"a piece of the level cut short", "prefabs/CheckPoint.json", true, "prefabs/CheckPoint.json: not valid JSON"},
      {"the road's texture missing", "textures/asphalt_road.png", false,
       "field 'materials'[0]: " + std::string("CONTENT/materials/Road.json: texture textures/asphalt_road.png")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TempFolder dir;
    const fs::path content = fs::path(dir.path()) / "content";
    linkContentExcept(content, {c.file});
    if (c.cutShort)
      std::ofstream(content / c.file, std::ios::binary) << readAll(fs::path(STUNTCAR_CONTENT_DIR) / c.file).substr(0, 100);

    const auto [status, text] = runOnContent(dir, content, "--autoplay --mode career --level 1");
    ASSERT_TRUE(WIFEXITED(status)) << text;
    EXPECT_EQ(WEXITSTATUS(status), 1) << "not the bot's 3 for a level it could not win: " << text;
    std::string expected = c.expected;
    if (size_t at = expected.find("CONTENT"); at != std::string::npos) expected.replace(at, 7, content.string());
    EXPECT_NE(text.find("[error] " + content.string() + "/"), std::string::npos) << text;
    EXPECT_NE(text.find(expected), std::string::npos) << text;
    EXPECT_NE(text.find("stuntcar: quit because a scene or the content it shows could not be loaded"), std::string::npos) << text;
  }
}

// A level record that makes the level unplayable is refused when the gameplay scene loads,
// naming the field: one that could be finished but never won (no end cut-scene to report the
// win, or an empty entry that may be the one picked: the game stood still after the finish
// line for good), one timed with no time or a negative one (lost at its first second), one
// whose clock cannot count its budget down, and one whose payout takes coins.
TEST(SceneLoadFailure, ALevelThatCannotBePlayedAsGivenIsRefusedAtLoadNamingTheField) {
  struct Case {
    const char* what;
    std::function<void(nlohmann::json&)> change;  // of career level 3's record
    std::string told;
  };
  const Case cases[] = {
      {"no end cut-scene", [](nlohmann::json& l) { l["EndCutObject"] = nlohmann::json::array(); },
       "CareerModeLevels[2].EndCutObject: level 3 needs at least one end cut-scene"},
      {"an empty end cut-scene entry", [](nlohmann::json& l) { l["EndCutObject"].push_back(nullptr); },
       "CareerModeLevels[2].EndCutObject[2]: an empty entry"},
      {"negative minutes", [](nlohmann::json& l) { l["Minutes"] = -3; }, "CareerModeLevels[2].Minutes: -3 is below 0"},
      {"a timed level with no time",
       [](nlohmann::json& l) {
         l["Minutes"] = 0;
         l["Seconds"] = 0;
       },
       "CareerModeLevels[2].Seconds: level 3 is timed with a budget of 0:00"},
      {"more minutes than the clock counts", [](nlohmann::json& l) { l["Minutes"] = 2147483647; },
       "CareerModeLevels[2].Minutes: a budget of 128849018875 s is more than the level clock counts down"},
      {"a negative payout", [](nlohmann::json& l) { l["RewardLevels"][0]["RewardInfo"][0]["RewardAmount"] = -500; },
       "CareerModeLevels[2].RewardLevels[0].RewardInfo[0].RewardAmount: -500 is below 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TempFolder dir;
    const fs::path content = fs::path(dir.path()) / "content";
    linkContentExcept(content, {"scenes/GamePlay.json"});
    nlohmann::json scene = nlohmann::json::parse(readAll(fs::path(STUNTCAR_CONTENT_DIR) / "scenes/GamePlay.json"));
    bool changed = false;
    std::function<void(nlohmann::json&)> change = [&](nlohmann::json& node) {
      if (node.is_object() && node.value("type", "") == "_GameController") {
        c.change(node["CareerModeLevels"][2]);
        changed = true;
      }
      if (node.is_structured())
        for (auto& child : node) change(child);
    };
    change(scene);
    ASSERT_TRUE(changed);
    std::ofstream(content / "scenes/GamePlay.json") << scene.dump(1);

    const auto [status, text] = runOnContent(dir, content, "--autoplay --mode career --level 3");
    ASSERT_TRUE(WIFEXITED(status)) << text;
    EXPECT_EQ(WEXITSTATUS(status), 1) << text;
    EXPECT_NE(text.find((content / "scenes/GamePlay.json").string() + ": object 'GameController': component '_GameController'"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(c.told), std::string::npos) << text;
  }
}

// A number that names none of its enum's values (a car's driven wheels, a reward's kind) is
// refused when the scene loads, naming the file, the object and the field; before, it was
// taken as it stood: a car with driveWheels 9 drove all four wheels at twice the torque.
TEST(SceneLoadFailure, AnEnumFieldOutsideItsValuesIsRefusedNamingTheField) {
  struct Case {
    const char* file;
    std::function<void(nlohmann::json&)> change;
    std::string told;
  };
  auto componentOf = [](nlohmann::json& node, const char* type) -> nlohmann::json& {
    for (auto& c : node["components"])
      if (c["type"] == type) return c;
    throw std::runtime_error(std::string("no ") + type);
  };
  const Case cases[] = {
      {"prefabs/Hatch.json", [&](nlohmann::json& car) { componentOf(car, "CarController")["driveWheels"] = 9; },
       "prefabs/Hatch.json: object 'Hatch' (placed by CONTENT/scenes/GamePlay.json: object 'Hatch'): component "
       "'CarController': field 'driveWheels': 9 is none of the values of this enum: 0, 1, 2"},
      {"scenes/GamePlay.json",
       [&](nlohmann::json& scene) {
         for (auto& o : scene["objects"])
           if (o.value("name", "") == "GameController")
             componentOf(o, "_GameController")["CareerModeLevels"][0]["RewardLevels"][0]["RewardInfo"][0]["RewardType"] = 7;
       },
       "field 'CareerModeLevels'[0].RewardLevels[0].RewardInfo[0].RewardType: 7 is none of the values of this enum: 0, 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    testsupport::TempFolder dir;
    const fs::path content = fs::path(dir.path()) / "content";
    linkContentExcept(content, {c.file});
    nlohmann::json doc = nlohmann::json::parse(readAll(fs::path(STUNTCAR_CONTENT_DIR) / c.file));
    c.change(doc);
    std::ofstream(content / c.file) << doc.dump(1);
    const auto [status, text] = runOnContent(dir, content, "--autoplay --mode career --level 1");
    ASSERT_TRUE(WIFEXITED(status)) << text;
    EXPECT_EQ(WEXITSTATUS(status), 1) << text;
    std::string expected = c.told;
    if (size_t at = expected.find("CONTENT"); at != std::string::npos) expected.replace(at, 7, content.string());
    EXPECT_NE(text.find(expected), std::string::npos) << text;
  }
}

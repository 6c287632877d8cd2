// The JSON asset files of the content folder: materials, sprites and animator controllers are all
// read through one reader, so a missing, broken or wrong-shaped file gives the same kind of
// error, naming the asset or the file, for each of them.
#include "platform/core/JsonAssetFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/TempFolder.h"
#include "platform/character/AnimatorController.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/render/Material.h"
#include "platform/ui/Sprite.h"

using namespace testsupport;

using namespace engine;

namespace {

// Hides the asset type behind a plain function, so one loop can load three types that share no
// template argument. The other two members build the expected messages, so they must match the
// words the errors use.
struct Kind {
  const char* kind;
  const char* folder;
  std::function<void(Assets&, const std::string&)> load;
};

const Kind kKinds[] = {
    {"Material", "materials", [](Assets& a, const std::string& n) { a.load<Material>(n); }},
    {"Sprite", "sprites", [](Assets& a, const std::string& n) { a.load<Sprite>(n); }},
    {"AnimatorController", "animators", [](Assets& a, const std::string& n) { a.load<AnimatorController>(n); }},
};

// Gives the message of what `fn` throws, or an empty string when it returns normally. A caller
// looking for some text therefore also fails when the load succeeds.
std::string errorOf(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

TEST(JsonAssetFile, EveryJsonAssetKindReportsABrokenFileTheSameWay) {
  testsupport::TempFolder dir;
  EngineOptions options;
  options.contentDir = dir.path();
  Engine engine(options);
  struct Case {
    const char* what;
    const char* text;  // null: no file
    std::string expected;
  };
  for (const Kind& k : kKinds) {
    std::filesystem::create_directories(dir / k.folder);
    const std::string file = dir / (std::string(k.folder) + "/Broken.json");
    // The messages differ in what they name: a missing file is reported by asset name and relative
    // path, a broken one by its full path.
    const Case cases[] = {
        {"missing", nullptr, std::string(k.kind) + " 'Broken': no " + k.folder + "/Broken.json"},
        {"not JSON", "{\"color\": ", file + ": "},
        {"not an object", "[1, 2]", file + ": the file holds one JSON object, not array"},
    };
    for (const Case& c : cases) {
      // Clears what the previous case wrote, so "missing" really finds nothing; removing a file
      // that is not there is no error.
      std::filesystem::remove(file);
      // The temporary stream closes at the end of the statement, so the text is on disk before the
      // load reads it.
      if (c.text) std::ofstream(file) << c.text;
      // A new Assets for each case, so nothing loaded earlier can stand in for the file just
      // written.
      Assets assets(dir.path());
      std::string error = errorOf([&] { k.load(assets, "Broken"); });
      // The comparison goes through a string because == on two char pointers compares addresses.
      // The null test comes before the first character is read, as the missing case has no text.
      if (k.kind == std::string("AnimatorController") && c.text && c.text[0] == '[') {
        // A controller's record reader names the shape its own way.
        EXPECT_NE(error.find(file + ": expected a JSON object"), std::string::npos) << error;
        continue;
      }
      EXPECT_NE(error.find(c.expected), std::string::npos) << k.kind << ", " << c.what << ": " << error;
      // The opening brace picks the text that breaks off after "color", the one case where the
      // JSON itself cannot be parsed.
      if (c.text && c.text[0] == '{') EXPECT_NE(error.find("parse error"), std::string::npos) << k.kind << ": " << error;
    }
  }
}

// A number beyond float range would become infinity (and converting it is undefined): every
// numeric field of a material or a sprite refuses it, naming the file and the field, and takes
// the largest float itself.
TEST(JsonAssetFile, NumbersBeyondFloatRangeAreRefusedNamingTheFileAndField) {
  testsupport::TempFolder dir;
  std::filesystem::create_directories(dir / "materials");
  std::filesystem::create_directories(dir / "sprites");
  struct Case {
    const char* folder;
    std::string field;
    std::string value;
    std::string reason;  // empty: it loads
  };
  // The largest float is about 3.4028235e38, so 3.5e38 is just too big while that value and its
  // negative still load. A colour's error starts with the index of the bad channel: in [1, 0,
  // 1e39] it is [2]. The two texture fields give the number without an index.
  const Case cases[] = {
      {"materials", "color", "[1, 0, 1e39]", "[2]: 1e+39 is out of the float range"},
      {"materials", "emission", "[-1e300, 0, 0, 1]", "[0]: -1e+300 is out of the float range"},
      {"materials", "skyTop", "[0, 0, 0, 3.5e38]", "[3]: 3.5e+38 is out of the float range"},
      {"materials", "skyHorizon", "[0, \"x\", 0]", "[1]: expected a number, got \"x\""},
      {"materials", "skyBottom", "[0, 0, 0, 0, 0]", "a colour is [r, g, b] or [r, g, b, a], not an array of 5"},
      {"materials", "smoothness", "1e39", "1e+39 is out of the float range"},
      {"materials", "smoothness", "true", "expected a number, got true"},
      {"materials", "mainTextureOffset", "[0, -1e39]", "-1e+39 is out of the float range"},
      {"materials", "mainTextureScale", "[1e40, 1]", "1e+40 is out of the float range"},
      {"materials", "smoothness", "3.4028235e38", ""},
      {"sprites", "color", "[1e39, 1, 1]", "[0]: 1e+39 is out of the float range"},
      {"sprites", "cornerRadius", "-1e39", "-1e+39 is out of the float range"},
      {"sprites", "cornerRadius", "[4]", "expected a number, got an array of 1"},
      {"sprites", "cornerRadius", "-3.4028235e38", ""},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Every case has its own file name, so two cases for the same field never share an asset.
    const std::string name = "Case" + std::to_string(n++);
    const std::string file = dir / (std::string(c.folder) + "/" + name + ".json");
    // The value is pasted in as raw JSON, which lets one table hold numbers, arrays and booleans:
    // the first case becomes {"color": [1, 0, 1e39]}.
    std::ofstream(file) << "{\"" << c.field << "\": " << c.value << "}";
    Assets assets(dir.path());
    const bool material = std::string(c.folder) == "materials";
    // The two loads return different types, and both sides of a conditional need one common type;
    // casting each to void gives them that.
    std::string error = errorOf([&] { material ? (void)assets.load<Material>(name) : (void)assets.load<Sprite>(name); });
    // An in-range value must load with no error at all; there is no message to look for.
    if (c.reason.empty()) {
      EXPECT_EQ(error, "") << c.field << " " << c.value;
      continue;
    }
    EXPECT_NE(error.find(file + ": field \"" + c.field + "\": " + c.reason), std::string::npos)
        << c.field << " " << c.value << ": " << error;
  }
}

TEST(JsonAssetFile, AFolderWhereTheFileShouldBeIsMissingNotAStreamError) {
  testsupport::TempFolder dir;
  // Creates a folder that is itself called Odd.json. On Linux a stream can open a folder and fail
  // only when read, so being able to open the path does not prove there is a file.
  std::filesystem::create_directories(dir / "materials/Odd.json");
  Assets assets(dir.path());
  JsonAssetFile file(assets, "Material", "materials", "Odd");
  EXPECT_FALSE(file.exists());
  // Reading the text gives the same message as for a missing file, so the caller sees one kind of
  // error for both.
  EXPECT_NE(errorOf([&] { file.text(); }).find("Material 'Odd': no materials/Odd.json"), std::string::npos);
}

}  // namespace

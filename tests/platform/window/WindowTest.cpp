/*
 * Runs the windowed engine end to end: it opens a window, plays a few frames of a built-in scene
 * and judges them by the saved screenshot, the renderer's counters and the clicks a button
 * received. The drawing tests write materials to a temporary folder, build an engine on it, load
 * the scene, then open and run a session, and read the picture back only after the run. The last
 * test takes the display away and expects a refusal instead. The quality level and the display
 * variables belong to the whole process, so the tests that change them put them back at the end.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "support/XvfbRunner.h"
#include "support/TempFolder.h"
#include "platform/core/Core.h"
#include "platform/core/SceneBuild.h"
#include "platform/io/Application.h"
#include "platform/io/QualitySettings.h"
#include "platform/render/StripMesh.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/UISystem.h"
#include "platform/window/GLRenderer.h"
#include "platform/window/WindowSession.h"

using namespace testsupport;

using namespace engine;

namespace {

// A car on a road in front of a ramp, under a sun, with a title, a button and two gauges.
const char* const kFixtureScene = R"({
  "name": "Fixture",
  "children": [
    {"name": "Lighting", "components": [
      {"type": "SceneRenderSettings", "skybox": "Sky", "fog": true, "fogDensity": 0.006, "fogColor": [0.75, 0.83, 0.92],
       "ambientLight": [0.45, 0.48, 0.55]}]},
    {"name": "Sun", "rotation": [50, -35, 0], "components": [{"type": "Light", "intensity": 1.1}]},
    {"name": "Main Camera", "tag": "MainCamera", "position": [-7, 3.5, -9], "rotation": [14, 38, 0],
     "components": [{"type": "Camera", "fieldOfView": 55}, {"type": "AudioListener"}]},
    {"name": "Coin camera", "position": [0, 50, 0], "components": [
      {"type": "Camera", "depth": 1, "clearFlags": 2, "cullingMask": 32, "fieldOfView": 30}]},
    {"name": "Coin", "layer": 5, "position": [2.2, 51.1, 8], "rotation": [70, 20, 0], "scale": [0.7, 0.08, 0.7],
     "components": [{"type": "MeshRenderer", "mesh": "cylinder", "materials": ["Gold"]}]},
    {"name": "Ground", "scale": [20, 1, 20], "components": [
      {"type": "MeshRenderer", "mesh": "plane", "materials": ["Grass"]}]},
    {"name": "Road", "position": [0, 0.01, 20], "scale": [7, 0.02, 80], "components": [
      {"type": "MeshRenderer", "mesh": "box", "materials": ["Asphalt"]}]},
    {"name": "Ramp", "position": [0, 1.25, 12], "scale": [6, 2.5, 7], "components": [
      {"type": "MeshRenderer", "mesh": "wedge", "materials": ["Ramp"]}]},
    {"name": "Finish banner", "position": [0, 5, 30], "scale": [8, 1.2, 0.2], "components": [
      {"type": "MeshRenderer", "mesh": "box", "materials": ["Flag"]}]},
    {"name": "Quarter pipe", "position": [9, 2, 16], "rotation": [0, -90, 0], "scale": [6, 4, 4], "components": [
      {"type": "MeshRenderer", "mesh": "quarterpipe", "materials": ["#3D8FD6"]}]},
    {"name": "Loop", "position": [12, 0, 55], "scale": [1.2, 1.2, 1.2], "components": [
      {"type": "MeshRenderer", "mesh": "loop", "materials": ["#C43AC9"]}]},
    {"name": "Car", "position": [0, 0.75, 0], "rotation": [0, 12, 0], "children": [
      {"name": "Body", "scale": [1.9, 0.6, 4.2], "components": [
        {"type": "MeshRenderer", "mesh": "box", "materials": ["#D7262B"]}]},
      {"name": "Cabin", "position": [0, 0.55, -0.35], "scale": [1.6, 0.55, 2.1], "components": [
        {"type": "MeshRenderer", "mesh": "box", "materials": ["#23262B"]}]},
      {"name": "Wheel FL", "position": [-1.0, -0.3, 1.35], "rotation": [0, 0, 90], "scale": [0.75, 0.16, 0.75],
       "components": [{"type": "MeshRenderer", "mesh": "cylinder", "materials": ["#15161A"]}]},
      {"name": "Wheel FR", "position": [1.0, -0.3, 1.35], "rotation": [0, 0, 90], "scale": [0.75, 0.16, 0.75],
       "components": [{"type": "MeshRenderer", "mesh": "cylinder", "materials": ["#15161A"]}]},
      {"name": "Wheel RL", "position": [-1.0, -0.3, -1.35], "rotation": [0, 0, 90], "scale": [0.75, 0.16, 0.75],
       "components": [{"type": "MeshRenderer", "mesh": "cylinder", "materials": ["#15161A"]}]},
      {"name": "Wheel RR", "position": [1.0, -0.3, -1.35], "rotation": [0, 0, 90], "scale": [0.75, 0.16, 0.75],
       "components": [{"type": "MeshRenderer", "mesh": "cylinder", "materials": ["#15161A"]}]},
      {"name": "Exhaust", "position": [0.5, -0.2, -2.2], "components": [
        {"type": "ParticleSystem", "direction": [0, 0.4, -1], "startSpeed": 1.5, "emissionRate": 25,
         "startColor": [0.85, 0.85, 0.85, 0.5], "endColor": [0.6, 0.6, 0.6, 0], "startSize": 0.35, "endSize": 3}]}
    ]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Title", "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
         "anchoredPosition": [0, -40], "sizeDelta": [1200, 140]},
        {"type": "Text", "text": "STUNT CAR", "fontSize": 110, "fontStyle": 1, "alignment": 4, "shadow": true}]},
      {"name": "Nitro", "components": [
        {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
         "anchoredPosition": [50, -60], "sizeDelta": [420, 44]},
        {"type": "Image", "sprite": "rounded", "color": [0, 0, 0, 0.45]}], "children": [
        {"name": "Fill", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-10, -10]},
          {"type": "Image", "sprite": "rounded", "color": [0.2, 0.8, 1, 1], "imageType": 1, "fillMethod": 0,
           "fillAmount": 0.65}]}]},
      {"name": "Rating", "components": [
        {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
         "anchoredPosition": [-60, 60], "sizeDelta": [200, 200]},
        {"type": "Image", "sprite": "circle", "color": [1, 0.8, 0.1, 1], "imageType": 1, "fillMethod": 2,
         "fillAmount": 0.7}]},
      {"name": "Play", "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
         "anchoredPosition": [0, 80], "sizeDelta": [420, 130]},
        {"type": "Image", "sprite": "rounded", "color": [1, 0.55, 0.1, 1]},
        {"type": "Button"}], "children": [
        {"name": "Label", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
          {"type": "Text", "text": "PLAY", "fontSize": 64, "fontStyle": 1, "alignment": 4}]}]}
    ]}
  ]})";

// Materials of the fixture: generated and file textures with tiling, a sky.
void writeContent(const std::string& dir) {
  namespace fs = std::filesystem;
  // Neither an ofstream nor stbi_write_png makes missing parent folders, so both have to exist
  // before the first file is written.
  fs::create_directories(fs::path(dir) / "materials");
  fs::create_directories(fs::path(dir) / "textures");
  // The file's base name is what the scene's "materials" lists use, so a name changed here must
  // change in the scene too. Entries there such as "#D7262B" are colours and have no file.
  auto material = [&](const char* name, const char* json) { std::ofstream(fs::path(dir) / "materials" / (std::string(name) + ".json")) << json; };
  material("Grass", R"({"color": [0.45, 0.65, 0.3], "texture": "builtin:noise", "mainTextureScale": [30, 30]})");
  material("Asphalt", R"({"color": [0.36, 0.37, 0.4], "texture": "builtin:asphalt", "mainTextureScale": [2, 20], "smoothness": 0.1})");
  material("Ramp", R"({"color": [1, 0.62, 0.1], "texture": "builtin:stripes", "mainTextureScale": [3, 3], "smoothness": 0.5})");
  material("Gold", R"({"color": [1, 0.78, 0.15], "emission": [0.45, 0.33, 0.05], "smoothness": 0.9})");
  // The texture path is relative to the content folder and must match the PNG written at the end
  // of this function.
  material("Flag", R"({"texture": "textures/flag.png", "mainTextureScale": [8, 1], "shader": "Unlit"})");
  material("Sky", R"({"shader": "Skybox", "skyTop": [0.16, 0.38, 0.82], "skyHorizon": [0.75, 0.86, 0.97], "skyBottom": [0.4, 0.42, 0.4]})");
  // A chequered finish flag, written as a real PNG file so that file textures are loaded too.
  std::vector<uint8_t> px(16 * 16 * 3);
  // The squares are 8 pixels wide: at (0, 0) the sum is 0, so the pixel is dark (20); at (8, 0) it
  // is 1, so white (255); at (8, 8) it is 2, so dark again.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      for (int c = 0; c < 3; ++c) px[static_cast<size_t>((y * 16 + x) * 3 + c)] = ((x / 8 + y / 8) % 2) ? 255 : 20;
  // The last argument is the length of a row in bytes, 16 pixels of 3 bytes, with no padding
  // between rows.
  stbi_write_png((fs::path(dir) / "textures" / "flag.png").c_str(), 16, 16, 3, px.data(), 16 * 3);
}

// The pictures are kept here and not in the tests' TempFolder, so that they can be looked at after
// a run. Creating a folder that already exists is no error, so every test may call this.
std::filesystem::path outputDir() {
  std::filesystem::path dir = std::filesystem::path(STUNTCAR_BINARY_DIR) / "test-output";
  std::filesystem::create_directories(dir);
  return dir;
}

// Measures that tell a drawn picture from a blank one. They stay zero when the file cannot be
// loaded, so the size checks in the tests fail in that case.
struct ImageStats {
  int width = 0, height = 0;
  size_t distinctColours = 0;
  double lumaDeviation = 0;
};

// Reads the picture as RGB whatever the file holds, because the last argument of stbi_load forces
// three channels. Colours, sum and sum of squares are gathered in one pass over the pixels. When
// loading fails, rgbOut is left as it was.
ImageStats inspect(const std::string& path, std::vector<uint8_t>* rgbOut = nullptr) {
  ImageStats s;
  int channels = 0;
  unsigned char* px = stbi_load(path.c_str(), &s.width, &s.height, &channels, 3);
  if (!px) return s;
  std::set<uint32_t> colours;
  double sum = 0, sumSq = 0;
  size_t n = static_cast<size_t>(s.width) * static_cast<size_t>(s.height);
  for (size_t i = 0; i < n; ++i) {
    const unsigned char* p = px + i * 3;
    // The three bytes are packed into one number so that the set compares exact colours: 255, 140,
    // 26 becomes 0xFF8C1A.
    colours.insert((p[0] << 16) | (p[1] << 8) | p[2]);
    // The usual Rec. 601 weights for brightness. They add up to 1, so the result stays between 0
    // and 255.
    double luma = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
    sum += luma;
    sumSq += luma * luma;
  }
  s.distinctColours = colours.size();
  double mean = sum / static_cast<double>(n);
  // The deviation is the root of the mean square less the squared mean. With half the pixels at 0
  // and half at 200, the mean is 100 and the mean square 20000, which gives 100; a flat picture
  // gives 0. For such a picture rounding can push the difference just below zero, and without the
  // max the root would be NaN.
  s.lumaDeviation = std::sqrt(std::max(0.0, sumSq / static_cast<double>(n) - mean * mean));
  // The pixels are copied out before the next line frees stb_image's buffer.
  if (rgbOut) rgbOut->assign(px, px + n * 3);
  stbi_image_free(px);
  return s;
}

// Puts a mouse event into SDL's own queue, so it takes the same way into the engine as a real one
// and is seen when the session next reads the queue, not during this call. SDL_Event is a union:
// the position has to go into the member that matches the type, motion or button.
void pushMouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
  }
  // SDL copies the event into its queue, so the local one may go out of scope.
  SDL_PushEvent(&e);
}

TEST(WindowTest, DrawsTheFixtureSceneAndAClickOnTheButtonReachesItsListener) {
  XVFB_TEST_PRELUDE();
  ::setenv("ALSOFT_DRIVERS", "null", 0);  // no sound card here
  // A quit request left by an earlier test must not reach this run, which is expected to go
  // through all its frames.
  Application::resetQuit();
  testsupport::TempFolder content;
  writeContent(content.path());
  EngineOptions engineOptions;
  engineOptions.contentDir = content.path();
  Engine engine(engineOptions);
  GameObject* root = SceneBuild::instantiateJson(engine, kFixtureScene, "fixture scene");
  GameObject* play = root->transform()->Find("Canvas")->Find("Play")->gameObject();
  int clicks = 0;
  play->GetComponent<Button>()->onClick.AddListener([&] { ++clicks; });
  // A skid mark on the ground: the strips are drawn between the sky and the see-through surfaces.
  auto* marks = root->AddComponent<StripMesh>();
  // The corners run round the edge of a strip 2 wide and 6 long. It lies at height 0.02 because
  // the ground plane is at 0 and would otherwise coincide with it.
  marks->quads.push_back({{Vector3(-1, 0.02f, 3), Vector3(1, 0.02f, 3), Vector3(1, 0.02f, 9), Vector3(-1, 0.02f, 9)},
                          Color{0.1f, 0.1f, 0.1f, 0.8f}});

  const std::string shot = (outputDir() / "window-fixture.png").string();
  // A picture left by an earlier run would let the checks below pass although this run wrote none.
  std::filesystem::remove(shot);
  WindowOptions options;
  options.frames = 12;
  options.screenshotPath = shot;
  // Frame 8 comes after the press at frame 2 and the release at frame 4, and well before the run
  // ends at 12.
  options.screenshotFrame = 8;
  options.throttle = false;
  // Filled in at frame 2, then used again for the release and, after the run, to find the button
  // in the picture. The callback holds it by reference, so it is declared before the session and
  // outlives it.
  UIRect button;
  options.afterFrame = [&](int64_t frame) {
    if (frame == 2) {
      // A failed ASSERT leaves only this callback, not the test. No press would then be pushed,
      // and the click count below would fail as well.
      ASSERT_TRUE(UISystem::get().screenRect(play, button));
      int x = static_cast<int>(button.x + button.width / 2), y = static_cast<int>(button.y + button.height / 2);
      pushMouse(SDL_MOUSEMOTION, x, y);
      pushMouse(SDL_MOUSEBUTTONDOWN, x, y);
    }
    // The release waits two frames so that the pressed state can be observed in between; it is
    // checked before the release is queued.
    if (frame == 4) {
      EXPECT_TRUE(play->GetComponent<Button>()->pressed()) << "the press shows before the release";
      pushMouse(SDL_MOUSEBUTTONUP, static_cast<int>(button.x + button.width / 2),
                static_cast<int>(button.y + button.height / 2));
    }
  };
  WindowSession session(engine, options);
  std::string error;
  // The rest needs an open window, so the test stops here with the session's own message when
  // there is none.
  ASSERT_TRUE(session.open(error)) << error;
  EXPECT_EQ(session.videoDriver(), "x11");
  EXPECT_EQ(session.width(), 1280);
  EXPECT_EQ(session.height(), 720);
  EXPECT_EQ(session.run(), 0);
  EXPECT_EQ(clicks, 1) << "press at frame 2 and release at frame 4 on the button make one click";
  // The reference points into the session's renderer, so it is read while the session is still
  // alive.
  const GLRenderer::Stats& stats = session.renderer()->lastStats();
  EXPECT_EQ(stats.views, 2) << "the world camera, then the coin camera over it";
  EXPECT_GT(stats.drawCalls, 8);
  EXPECT_GT(stats.shadowCasters, 0);
  EXPECT_GT(stats.particles, 0);

  // Without a picture `rgb` would stay empty and the pixel lookups below would read outside it, so
  // the test stops here.
  ASSERT_TRUE(std::filesystem::exists(shot));
  std::vector<uint8_t> rgb;
  ImageStats s = inspect(shot, &rgb);
  EXPECT_EQ(s.width, 1280);
  EXPECT_EQ(s.height, 720);
  EXPECT_GT(s.distinctColours, 500u) << "a blank or flat picture";
  EXPECT_GT(s.lumaDeviation, 15.0);
  // Rows follow each other from the top, 3 bytes a pixel: pixel(640, 4) begins at byte (4 * 1280 +
  // 640) * 3 = 17280.
  auto pixel = [&](int x, int y) { return &rgb[(static_cast<size_t>(y) * 1280 + static_cast<size_t>(x)) * 3]; };
  // A point 12 pixels inside the left edge at half height keeps clear of the rounded corners and
  // of the label in the middle. The button's colour has red 255 and blue about 26, so the limits
  // of 180 and 90 leave room for shading and blending.
  const uint8_t* onButton = pixel(static_cast<int>(button.x + 12), static_cast<int>(button.y + button.height / 2));
  EXPECT_GT(onButton[0], 180) << "the orange button";
  EXPECT_LT(onButton[2], 90);
  // The sky material has more blue than red at its top and at its horizon, and so does the fog, so
  // this holds wherever the gradient is sampled above the horizon.
  const uint8_t* sky = pixel(640, 4);
  EXPECT_GT(sky[2], sky[0]) << "a blue sky at the top";
}

// Each quality level draws the whole window: the low level's smaller picture is scaled up to
// cover it, and the shadow map is as large as the level (and the software rasteriser) allows.
TEST(WindowTest, EveryQualityLevelCoversTheWindowAtItsOwnResolution) {
  XVFB_TEST_PRELUDE();
  ::setenv("ALSOFT_DRIVERS", "null", 0);
  // The low level renders at 0.7 of the window in each direction: 1280 * 0.7 = 896 and 720 * 0.7 =
  // 504. The other two render at full size.
  struct Case {
    int quality;
    int width, height;     // of the 3D picture
    bool shadows;
  } cases[] = {{0, 896, 504, false}, {1, 1280, 720, true}, {2, 1280, 720, true}};
  // The level is static state that outlives each engine below, so it is remembered here and put
  // back after the loop.
  const int keptLevel = QualitySettings::GetQualityLevel();
  testsupport::TempFolder content;
  writeContent(content.path());
  for (const Case& c : cases) {
    SCOPED_TRACE("quality " + std::to_string(c.quality));
    Application::resetQuit();
    EngineOptions engineOptions;
    engineOptions.contentDir = content.path();
    // Engine and session are local to the loop body, so each level starts with new ones and
    // nothing drawn at the level before can carry over.
    Engine engine(engineOptions);
    SceneBuild::instantiateJson(engine, kFixtureScene, "fixture scene");
    // Set before the session opens, so that every frame of the run is drawn at this level.
    QualitySettings::SetQualityLevel(c.quality);
    const std::string shot = (outputDir() / ("window-quality-" + std::to_string(c.quality) + ".png")).string();
    std::filesystem::remove(shot);
    WindowOptions options;
    options.frames = 4;
    options.screenshotPath = shot;
    options.throttle = false;
    WindowSession session(engine, options);
    std::string error;
    ASSERT_TRUE(session.open(error)) << error;
    EXPECT_EQ(session.run(), 0);
    const GLRenderer::Stats& stats = session.renderer()->lastStats();
    EXPECT_EQ(stats.renderWidth, c.width);
    EXPECT_EQ(stats.renderHeight, c.height);
    // Only a lower bound is checked, because the size reached depends on the machine's renderer; 0
    // means that there is no shadow map.
    if (c.shadows) EXPECT_GE(stats.shadowMapSize, 1024);
    else EXPECT_EQ(stats.shadowMapSize, 0);
    std::vector<uint8_t> rgb;
    ImageStats s = inspect(shot, &rgb);
    // The window's size is expected even at the low level, since the picture is scaled up. The
    // lookups below rely on it: they use a row length of 1280 and coordinates up to 1279 and 719.
    ASSERT_EQ(s.width, 1280);
    ASSERT_EQ(s.height, 720);
    auto pixel = [&](int x, int y) { return &rgb[(static_cast<size_t>(y) * 1280 + static_cast<size_t>(x)) * 3]; };
    // The window starts black: a corner or edge the picture does not reach stays so.
    for (auto [x, y] : {std::pair{0, 0}, {1279, 0}, {0, 719}, {1279, 719}, {1279, 360}, {640, 719}}) {
      // The limit is low enough for dark surfaces: black adds up to 0, while a drawn pixel of 20,
      // 20, 20 adds up to 60 and passes.
      const uint8_t* p = pixel(x, y);
      EXPECT_GT(p[0] + p[1] + p[2], 30) << "pixel " << x << "," << y << " is not drawn";
    }
    // Both ends and the middle are sampled. If the 896 pixel picture were not scaled up, x 1279
    // would stay black, and 0 is not greater than 0.
    for (int x : {0, 640, 1279}) EXPECT_GT(pixel(x, 0)[2], pixel(x, 0)[0]) << "the blue sky across the top, at x " << x;
  }
  QualitySettings::SetQualityLevel(keptLevel);
}

TEST(WindowTest, WithoutADisplayItRefusesAndSuggestsHeadless) {
  // Runs in this process: it needs no display, only the lack of one.
  std::string saved = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
  // The values are copied into strings because the pointers from getenv may no longer be valid
  // once the environment is changed.
  std::string savedWayland = std::getenv("WAYLAND_DISPLAY") ? std::getenv("WAYLAND_DISPLAY") : "";
  std::string savedDriver = std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "";
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  ::unsetenv("SDL_VIDEODRIVER");
  // Created only after the variables are gone, so that nothing in it can find the display either.
  Engine engine;
  {
    // Each attempt has its own capture, so the count of 1 belongs to that attempt alone.
    LogCapture log;
    EXPECT_EQ(runWindowed(engine, WindowOptions{}), 1);
    EXPECT_EQ(log.count(LogLevel::Error, "--headless"), 1);
  }
  ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
  {
    LogCapture log;
    // SDL's offscreen driver works without a display, so unlike the first attempt this one does
    // not depend on SDL finding no video at all.
    EXPECT_EQ(runWindowed(engine, WindowOptions{}), 1) << "an invisible window is no window";
    EXPECT_EQ(log.count(LogLevel::Error, "--headless"), 1);
  }
  // A refused start must leave no render backend registered, or later code would take it for a
  // usable one.
  EXPECT_EQ(RenderSystem::get().backend(), nullptr);
  if (!saved.empty()) ::setenv("DISPLAY", saved.c_str(), 1);
  if (!savedWayland.empty()) ::setenv("WAYLAND_DISPLAY", savedWayland.c_str(), 1);
  // This test set the driver to "offscreen" itself, so it has to be unset if it had no value
  // before. The other two were only removed, so for them there is nothing to undo in that case.
  if (savedDriver.empty()) ::unsetenv("SDL_VIDEODRIVER");
  else ::setenv("SDL_VIDEODRIVER", savedDriver.c_str(), 1);
}

}  // namespace

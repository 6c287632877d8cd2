/*
 * Checks materials from three sides: values set in code, the copy a renderer makes for itself, and
 * JSON files loaded through the engine's assets. The fixture gives the engine a temporary content
 * folder, so a test must write its files there before loading them. The last test follows a sky
 * from a scene's settings through the render frame to the reset on unload.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Core.h"
#include "platform/core/SceneBuild.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"

using namespace engine;

namespace {

// A content folder of its own, with the material files a test writes.
class MaterialTest : public ::testing::Test {
 protected:
  // The process id and test name keep tests that run at the same time out of each other's folders.
  MaterialTest()
      : dir_(std::filesystem::temp_directory_path() / ("materials-" + std::to_string(::getpid()) + "-" +
                                                        ::testing::UnitTest::GetInstance()->current_test_info()->name())),
        engine(makeOptions()) {}
  ~MaterialTest() override { std::filesystem::remove_all(dir_); }

  // Runs while the engine member is being initialised, and creates the folder before the engine is
  // given its path.
  EngineOptions makeOptions() {
    std::filesystem::create_directories(dir_ / "materials");
    EngineOptions o;
    o.contentDir = dir_.string();
    return o;
  }
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before a load can follow.
  void write(const std::string& name, const std::string& text) { std::ofstream(dir_ / "materials" / (name + ".json")) << text; }

  // Must stay declared before engine: members are initialised in declaration order, and
  // makeOptions reads this path.
  std::filesystem::path dir_;
  Engine engine;
};

TEST_F(MaterialTest, TextureOffsetOfMainTexRoundTripsAndOtherNamesAreSeparate) {
  Material m("Road");
  EXPECT_EQ(m.GetTextureOffset("_MainTex"), Vector2(0, 0));
  m.SetTextureOffset("_MainTex", {-0.25f, 0.5f});
  EXPECT_EQ(m.GetTextureOffset("_MainTex"), Vector2(-0.25f, 0.5f));
  EXPECT_EQ(m.mainTextureOffset(), Vector2(-0.25f, 0.5f));
  // A name that was not set reads as offset 0, and setting an offset leaves the scale at 1.
  EXPECT_EQ(m.GetTextureOffset("_BumpMap"), Vector2(0, 0));
  EXPECT_EQ(m.GetTextureScale("_MainTex"), Vector2(1, 1));
}

TEST_F(MaterialTest, ARenderersOwnMaterialLeavesTheSharedOneAndTheOtherRenderersAlone) {
  auto shared = std::make_shared<Material>("Belt");
  auto* a = GameObject::Create("a")->AddComponent<MeshRenderer>();
  auto* b = GameObject::Create("b")->AddComponent<MeshRenderer>();
  a->materials = {shared};
  b->materials = {shared};
  // The first material() call copies the shared material for this renderer; changes to the copy do
  // not reach b.
  std::shared_ptr<Material> own = a->material();
  own->SetTextureOffset("_MainTex", {0.5f, 0});
  EXPECT_EQ(a->material(), own) << "the copy is made once";
  EXPECT_EQ(own->name(), "Belt (Instance)");
  EXPECT_EQ(shared->mainTextureOffset(), Vector2(0, 0));
  EXPECT_EQ(b->sharedMaterial(), shared);
  // Assigning a paint replaces the copy; material() then copies the new paint.
  auto paint = std::make_shared<Material>("Red paint");
  a->setMaterial(paint);
  EXPECT_EQ(a->sharedMaterial(), paint);
  EXPECT_NE(a->material(), paint);
}

TEST_F(MaterialTest, FilesAndColourNamesLoadAndMistakesNameTheFileAndField) {
  write("Sky", R"({"shader": "Skybox", "skyTop": [0, 0, 1], "skyBottom": [0.5, 0.5, 0.5]})");
  write("Bad", R"({"shader": "Standard", "colour": [1, 0, 0]})");
  write("BadShader", R"({"shader": "Glass"})");
  auto sky = engine.assets().load<Material>("Sky");
  ASSERT_TRUE(sky);
  EXPECT_EQ(sky->shader, Material::Shader::Skybox);
  // The file gives three numbers, and alpha is filled in as 1.
  EXPECT_EQ(sky->skyTop, (Color{0, 0, 1, 1}));
  auto orange = engine.assets().load<Material>("#FF8000");
  // The middle pair, hex 80, is 128, so green is 128/255, about 0.502.
  EXPECT_NEAR(orange->color.g, 128.0f / 255, 1e-6);
  // An unknown field, an unknown shader, a file that does not exist and a colour with five digits
  // instead of six: the error has to contain the name that was asked for.
  for (const char* bad : {"Bad", "BadShader", "Missing", "#12345"}) {
    try {
      engine.assets().load<Material>(bad);
      ADD_FAILURE() << bad << " loaded";
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find(bad), std::string::npos) << e.what();
    }
  }
  try {
    engine.assets().load<Material>("Bad");
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("\"colour\""), std::string::npos) << e.what();
  }
}

TEST_F(MaterialTest, SceneRenderSettingsSetTheSkyAndAnUnloadGoesBackToDefaults) {
  write("Dusk", R"({"shader": "Skybox", "skyTop": [0.3, 0.1, 0.4]})");
  EXPECT_EQ(RenderSettings::skybox(), nullptr);
  SceneBuild::instantiateJson(engine, R"({"name": "Lighting", "components": [
      {"type": "SceneRenderSettings", "skybox": "Dusk", "fog": true, "fogDensity": 0.01}]})", "test");
  ASSERT_TRUE(RenderSettings::skybox());
  EXPECT_EQ(RenderSettings::skybox()->name(), "Dusk");
  EXPECT_TRUE(RenderSettings::current().fog);
  // Replaces the scene's sky from code. The next frame must carry it, and the unload must clear it
  // along with the fog.
  RenderSettings::setSkybox(std::make_shared<Material>("Noon"));
  EXPECT_EQ(RenderSystem::get().buildFrame().settings.skybox->name(), "Noon");
  RenderSystem::get().sceneUnloading();
  EXPECT_EQ(RenderSettings::skybox(), nullptr);
  EXPECT_FALSE(RenderSettings::current().fog);
}

}  // namespace

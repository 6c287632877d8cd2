// The scene loader on any file, placed as a scene and as a prefab beside the shipped content:
// a file it cannot use is a scene error, never a crash or another exception, and a scene it
// loads runs a frame.
#include <cstdint>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "app/CommandLine.h"
#include "app/Game.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneError.h"
#include "platform/core/SceneManager.h"
#include "platform/io/DataFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string folder = [] {
    fuzz::quietLog();
    const std::string f = fuzz::scratchFolder();
    std::filesystem::create_directories(f + "/scenes");
    std::filesystem::create_directories(f + "/prefabs");
    engine::DataFolder::configure({f + "/data", f + "/config"});
    return f;
  }();
  const std::string input(reinterpret_cast<const char*>(data), size);
  fuzz::writeFile(folder + "/scenes/Fuzz.json", input);
  fuzz::writeFile(folder + "/prefabs/Fuzz.json", input);

  engine::Engine engine;
  app::Options options;
  options.headless = true;
  app::installSystems(engine, options);
  engine.scenes().addSearchPath(folder);
  try {
    engine.scenes().loadNow("Fuzz");
  } catch (const engine::SceneError&) {
    return 0;
  }
  engine.step(1.0f / 60.0f);
  return 0;
}

/*
 * Resolves a sprite name to a sprite, trying the built-in shapes first, then a JSON description,
 * then a bare PNG, and throws if none fits. Because of that order, a file named after a built-in
 * shape is not reached, and a JSON file hides a PNG of the same name.
 */
#include "platform/ui/Sprite.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/core/Assets.h"
#include "platform/core/JsonAssetFile.h"
#include "platform/core/JsonColor.h"
#include "platform/io/JsonNumber.h"
#include "platform/ui/IconLibrary.h"

namespace engine {

// Makes a new sprite on each call, so callers do not share one object.
std::shared_ptr<Sprite> Sprite::builtIn(const std::string& name) {
  if (name == "white") return std::make_shared<Sprite>(name);
  if (name == "rounded") return std::make_shared<Sprite>(name, "", Color::white(), 24.0f);
  if (name == "circle") return std::make_shared<Sprite>(name, "", Color::white(), kEllipse);
  return nullptr;
}

namespace {

std::shared_ptr<Asset> loadSprite(Assets& assets, const std::string& name) {
  if (auto s = Sprite::builtIn(name)) return s;
  namespace fs = std::filesystem;
  fs::path dir = fs::path(assets.contentDir()) / "sprites";
  JsonAssetFile file(assets, "Sprite", "sprites", name);
  if (file.exists()) {
    const fs::path json = file.path();
    nlohmann::json j = file.object();
    auto sprite = std::make_shared<Sprite>(name);
    for (auto& [key, value] : j.items()) {
      // The inner errors do not say where they arose, so each is rethrown with the file and field
      // in front.
      try {
        if (key == "texture") sprite->texture = value.get<std::string>();
        else if (key == "color") sprite->color = colorFromJson(value);
        else if (key == "cornerRadius") sprite->cornerRadius = floatFromJson(value);
        else if (key == "style") sprite->style = value.get<std::string>();
        else if (key == "icon") {
          sprite->icon = value.get<std::string>();
          // Checked while loading, so a misspelt icon is reported against the sprite's file.
          if (!IconLibrary::find(sprite->icon)) throw std::runtime_error("no icon named \"" + sprite->icon + "\"");
        }
        else throw std::runtime_error("unknown field");
      } catch (const std::exception& e) {
        throw std::runtime_error(json.string() + ": field \"" + key + "\": " + e.what());
      }
    }
    // rfind from position 0 can match only at the start, so this is a prefix test: names beginning
    // with "builtin:" are not looked up on disk, others must exist in the content folder.
    if (!sprite->texture.empty() && sprite->texture.rfind("builtin:", 0) != 0 &&
        !fs::exists(fs::path(assets.contentDir()) / sprite->texture))
      throw std::runtime_error(json.string() + ": texture " + sprite->texture + " does not exist");
    return sprite;
  }
  if (fs::exists(dir / (name + ".png"))) return std::make_shared<Sprite>(name, "sprites/" + name + ".png");
  throw std::runtime_error("Sprite '" + name + "': no sprites/" + name + ".json or .png in " + assets.contentDir() +
                           " and not a built-in sprite (white, rounded, circle)");
}

}  // namespace

ENGINE_REGISTER_ASSET_LOADER(Sprite, loadSprite)

}  // namespace engine

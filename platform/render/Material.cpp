/*
 * Builds materials either from a colour written as their name or from a JSON file, and makes
 * separate copies for renderers that change theirs. The loader tries the hex form first, so such a
 * name never reaches the disk. Otherwise it walks the file's keys, and a key it does not know is
 * an error rather than ignored. Texture offsets and scales live in maps by property name, where a
 * missing entry reads as the neutral value.
 */
#include "platform/render/Material.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/core/Assets.h"
#include "platform/core/JsonAssetFile.h"
#include "platform/core/JsonColor.h"
#include "platform/io/JsonNumber.h"

namespace engine {

std::shared_ptr<Material> Material::instance() const {
  // The name is fixed at construction, so the copy is built field by field.
  auto named = std::make_shared<Material>(name() + " (Instance)");
  // Each field has to be listed here: one left out would silently fall back to its default in
  // every copy.
  named->shader = shader;
  named->mapping = mapping;
  named->color = color;
  named->texture = texture;
  // Only the pointer is copied, so all copies share one decoded image.
  named->textureImage = textureImage;
  named->emission = emission;
  named->smoothness = smoothness;
  named->skyTop = skyTop;
  named->skyHorizon = skyHorizon;
  named->skyBottom = skyBottom;
  named->offsets_ = offsets_;
  named->scales_ = scales_;
  return named;
}

void Material::SetTextureOffset(const std::string& property, Vector2 offset) { offsets_[property] = offset; }

Vector2 Material::GetTextureOffset(const std::string& property) const {
  auto it = offsets_.find(property);
  return it == offsets_.end() ? Vector2(0, 0) : it->second;
}

void Material::SetTextureScale(const std::string& property, Vector2 scale) { scales_[property] = scale; }

Vector2 Material::GetTextureScale(const std::string& property) const {
  auto it = scales_.find(property);
  // The neutral scale is 1, not 0, which would squeeze the texture to a single point.
  return it == scales_.end() ? Vector2(1, 1) : it->second;
}

Material::Shader Material::shaderFromName(const std::string& name, bool& ok) {
  ok = true;
  if (name == "Standard") return Shader::Standard;
  if (name == "Unlit") return Shader::Unlit;
  if (name == "Transparent") return Shader::Transparent;
  if (name == "Additive") return Shader::Additive;
  if (name == "Skybox") return Shader::Skybox;
  // The returned Standard is only a placeholder here; callers must look at ok, as loadMaterial
  // does.
  ok = false;
  return Shader::Standard;
}

bool Material::parseHexColor(const std::string& name, Color& out) {
  if ((name.size() != 7 && name.size() != 9) || name[0] != '#') return false;
  // strtol would also take signs and spaces, so each digit is checked first. The cast is needed
  // because isxdigit is undefined for negative char values.
  for (size_t i = 1; i < name.size(); ++i)
    if (!std::isxdigit(static_cast<unsigned char>(name[i]))) return false;
  // Reads two hex digits as 0..1, so "#FF8000" gives (1, 0.502, 0) with alpha 1.
  auto byte = [&](size_t at) { return static_cast<float>(std::strtol(name.substr(at, 2).c_str(), nullptr, 16)) / 255.0f; };
  out = Color{byte(1), byte(3), byte(5), name.size() == 9 ? byte(7) : 1.0f};
  return true;
}

namespace {

Vector2 readVector2(const nlohmann::json& j) {
  // Exactly two entries are required, so a single number or a third coordinate is reported instead
  // of being guessed at.
  if (!j.is_array() || j.size() != 2) throw std::runtime_error("expected [x, y], got " + describeJson(j));
  return Vector2(floatFromJson(j[0]), floatFromJson(j[1]));
}

std::shared_ptr<Asset> loadMaterial(Assets& assets, const std::string& name) {
  Color hex;
  if (Material::parseHexColor(name, hex)) {
    auto m = std::make_shared<Material>(name);
    m->color = hex;
    // "#FF000080" has alpha of about 0.5 and must be blended, while "#FF0000FF" stays Standard.
    if (hex.a < 1) m->shader = Material::Shader::Transparent;
    return m;
  }
  namespace fs = std::filesystem;
  JsonAssetFile file(assets, "Material", "materials", name);
  const fs::path path = file.path();
  nlohmann::json j = file.object();
  auto m = std::make_shared<Material>(name);
  for (auto& [key, value] : j.items()) {
    try {
      if (key == "shader") {
        bool ok = false;
        m->shader = Material::shaderFromName(value.get<std::string>(), ok);
        if (!ok) throw std::runtime_error("unknown shader (Standard, Unlit, Transparent, Additive, Skybox)");
      } else if (key == "mapping") {
        std::string v = value.get<std::string>();
        if (v == "mesh") m->mapping = Material::Mapping::Mesh;
        else if (v == "metres") m->mapping = Material::Mapping::Metres;
        else if (v == "road") m->mapping = Material::Mapping::Road;
        else throw std::runtime_error("unknown mapping (mesh, metres, road)");
      } else if (key == "color") m->color = colorFromJson(value);
      else if (key == "texture") m->texture = value.get<std::string>();
      else if (key == "emission") m->emission = colorFromJson(value);
      else if (key == "smoothness") m->smoothness = floatFromJson(value);
      else if (key == "skyTop") m->skyTop = colorFromJson(value);
      else if (key == "skyHorizon") m->skyHorizon = colorFromJson(value);
      else if (key == "skyBottom") m->skyBottom = colorFromJson(value);
      else if (key == "mainTextureOffset") m->SetTextureOffset("_MainTex", readVector2(value));
      else if (key == "mainTextureScale") m->SetTextureScale("_MainTex", readVector2(value));
      else throw std::runtime_error("unknown field");
    } catch (const std::exception& e) {
      // Adds the file and field to whatever went wrong, including the JSON library's own type
      // errors, so the throws above need only the bare reason.
      throw std::runtime_error(path.string() + ": field \"" + key + "\": " + e.what());
    }
  }
  // Checked once all keys are read, since it concerns the finished material. Names starting with
  // "builtin:" are generated and have no file to look for.
  if (!m->texture.empty() && m->texture.rfind("builtin:", 0) != 0 && !fs::exists(fs::path(assets.contentDir()) / m->texture))
    throw std::runtime_error(path.string() + ": texture " + m->texture + " does not exist");
  return m;
}

}  // namespace

ENGINE_REGISTER_ASSET_LOADER(Material, loadMaterial)

}  // namespace engine

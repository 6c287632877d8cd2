/*
 * Locates one JSON asset and reads it on demand: the constructor only builds the path, text()
 * loads the file and object() parses what text() returns. Nothing is cached, so each call reads
 * the file again.
 */
#include "platform/core/JsonAssetFile.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/core/Assets.h"
#include "platform/io/Files.h"

namespace engine {

JsonAssetFile::JsonAssetFile(const Assets& assets, std::string kind, std::string folder, std::string name)
    : kind_(std::move(kind)), folder_(std::move(folder)), name_(std::move(name)), contentDir_(assets.contentDir()) {
  path_ = Files::Join(Files::Join(contentDir_, folder_), name_ + ".json");
}

bool JsonAssetFile::exists() const { return Files::Exists(path_) && !Files::IsDirectory(path_); }

std::string JsonAssetFile::text() const {
  if (!exists())
    throw std::runtime_error(kind_ + " '" + name_ + "': no " + folder_ + "/" + name_ + ".json in " + contentDir_);
  FileText file = Files::ReadAll(path_);
  if (!file.ok()) throw std::runtime_error(kind_ + " '" + name_ + "': " + file.status.message());
  return file.text;
}

nlohmann::json JsonAssetFile::object() const {
  nlohmann::json j;
  // Only the library's own exceptions are rewrapped; a std::runtime_error from text() is not one
  // of them and passes through with its message intact.
  try {
    j = nlohmann::json::parse(text());
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error(path_ + ": not valid JSON: " + e.what());
  }
  if (!j.is_object()) throw std::runtime_error(path_ + ": the file holds one JSON object, not " + j.type_name());
  return j;
}

}  // namespace engine

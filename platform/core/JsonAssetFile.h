#pragma once
// The file an asset of the content folder is read from: <content>/<folder>/<name>.json, for the
// asset loaders that keep their data as JSON (materials, sprites, animator controllers). Every
// failure is a std::runtime_error that names the asset or the file.
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine {

class Assets;

class JsonAssetFile {
 public:
  /// `kind` names the asset in messages ("Material"), `folder` is its folder in the content.
  JsonAssetFile(const Assets& assets, std::string kind, std::string folder, std::string name);

  const std::string& path() const { return path_; }
  bool exists() const;
  /// The whole file; throws "<kind> '<name>': no <folder>/<name>.json in <content>" when there is none.
  std::string text() const;
  /// The file as one JSON object; throws naming the path when it is missing, not JSON or not an object.
  nlohmann::json object() const;

 private:
  std::string kind_, folder_, name_, contentDir_, path_;
};

}  // namespace engine

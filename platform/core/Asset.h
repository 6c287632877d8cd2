#pragma once
// Base of shared, named content: audio clips, sprites, materials. Fields refer to assets by
// name in scene files; the asset library loads each once.
#include <string>

namespace engine {

class Asset {
 public:
  explicit Asset(std::string name) : name_(std::move(name)) {}
  virtual ~Asset() = default;
  const std::string& name() const { return name_; }

 private:
  std::string name_;
};

}  // namespace engine

#pragma once
// A scene or prefab file that cannot be loaded. The message names the file, the object path and
// the component and field where the problem is.
#include <stdexcept>
#include <string>

namespace engine {

class SceneError : public std::runtime_error {
 public:
  explicit SceneError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace engine

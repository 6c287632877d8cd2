#pragma once
// A loaded scene: its name and its root objects in order. The engine keeps one active scene
// plus the scene of objects that survive scene loads.
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  const std::vector<GameObject*>& roots() const { return roots_; }
  void addRoot(GameObject* object) { roots_.push_back(object); }
  void removeRoot(GameObject* object);

 private:
  std::string name_;
  std::vector<GameObject*> roots_;
};

}  // namespace engine

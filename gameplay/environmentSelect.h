#pragma once
// Picks one of the scene's sky boxes at random when a gameplay scene starts.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"

namespace engine {
class Material;
}

class environmentSelect : public engine::Component {
  ENGINE_COMPONENT(environmentSelect, engine::Component)
 public:
  std::vector<std::shared_ptr<engine::Material>> skyBoxes;
  bool isGamePlay = false;

  void Start() override;

  static void reflect(engine::TypeBuilder<environmentSelect>& t);
};

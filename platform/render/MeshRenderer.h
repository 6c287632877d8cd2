#pragma once
// Draws one of the built-in meshes (see PrimitiveMesh.h) with the object's transform. The
// materials list is shared with other renderers; material() gives this renderer a copy of its
// own first, so scrolling or tinting one object leaves the others as they were.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace engine {

template <class T> class TypeBuilder;
class Material;

class MeshRenderer : public Component {
  ENGINE_COMPONENT(MeshRenderer, Component)
 public:
  std::string mesh = "box";
  std::vector<std::shared_ptr<Material>> materials;
  bool castShadows = true;
  bool receiveShadows = true;

  /// The first material, shared (null when there is none).
  std::shared_ptr<Material> sharedMaterial() const;
  /// This renderer's own copy of its first material, made on first use (null without one).
  std::shared_ptr<Material> material();
  /// Puts `m` in the first slot (paint variants, outfits).
  void setMaterial(std::shared_ptr<Material> m);

  static void reflect(TypeBuilder<MeshRenderer>& t);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::shared_ptr<Material> instanced_;  // the copy material() made, while it is still in slot 0
};

}  // namespace engine

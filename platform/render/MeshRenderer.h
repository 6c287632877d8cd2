#pragma once
// Draws a model's node (a .glb in the content folder, see Model.h) or, without a model, one of
// the built-in meshes (see PrimitiveMesh.h), with the object's transform. A model draws each part
// with the model's own material unless the renderer's materials list has one in that part's slot
// (slot 0 is a car's paint, so a paint variant is one entry). The
// materials list is shared with other renderers; material() gives this renderer a copy of its
// own first, so scrolling or tinting one object leaves the others as they were.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace engine {

template <class T> class TypeBuilder;
class Material;
class Model;
struct PartedMesh;

class MeshRenderer : public Component {
  ENGINE_COMPONENT(MeshRenderer, Component)
 public:
  std::string mesh = "box";
  std::shared_ptr<Model> model;  // when set, drawn in place of `mesh`
  std::string node;              // the model's node to draw (with its children); empty: all of it
  // The same node of a simpler model, drawn where the model is a few pixels on screen
  // (DetailLevel.h); its parts stand for the model's parts, in order, with the same materials.
  std::shared_ptr<Model> farModel;
  std::vector<std::shared_ptr<Material>> materials;
  bool castShadows = true;
  bool receiveShadows = true;
  bool isStatic = false;  // never moves once placed: drawn merged with other static pieces (StaticBatcher.h)

  /// The first material, shared (null when there is none).
  std::shared_ptr<Material> sharedMaterial() const;
  /// This renderer's own copy of its first material, made on first use (null without one).
  std::shared_ptr<Material> material();
  /// Puts `m` in the first slot (paint variants, outfits).
  void setMaterial(std::shared_ptr<Material> m);

  /// The model's geometry for `node`, merged by material (or the posed mesh, when one is set);
  /// null without a model.
  std::shared_ptr<const PartedMesh> modelMesh() const;
  /// The far model's geometry for `node`; null without a far model or while a posed mesh is drawn.
  std::shared_ptr<const PartedMesh> farMesh() const;
  /// Draws `mesh` in place of the model's node: a skinned mesh posed each frame (AnimatedSkin).
  /// Its parts are the node's parts, so the materials slots keep their meaning. Null: the node.
  /// `pose`, when given, brings the mesh to the current pose; the renderer calls it only when
  /// it draws the mesh (RenderItem::pose).
  void setPosedMesh(std::shared_ptr<const PartedMesh> mesh, std::function<void()> pose = {}) {
    posed_ = std::move(mesh);
    pose_ = posed_ ? std::move(pose) : std::function<void()>();
  }
  const std::function<void()>& poseOnDemand() const { return pose_; }
  std::string validate() const override;

  static void reflect(TypeBuilder<MeshRenderer>& t);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::shared_ptr<Material> instanced_;  // the copy material() made, while it is still in slot 0
  std::shared_ptr<const PartedMesh> posed_;
  std::function<void()> pose_;
};

}  // namespace engine

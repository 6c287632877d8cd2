/*
 * Describes what an object draws and keeps the render system's renderer list in step with enabling
 * and disabling. Geometry comes from the model's bake, unless a posed mesh stands in for it;
 * without a model, the mesh name selects a built-in shape. validate() checks node names and part
 * counts by baking, so those meshes are already cached when they are first asked for. Materials
 * stay shared until material() puts a private copy in slot 0.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/io/Log.h"
#include "platform/render/Material.h"
#include "platform/render/Model.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/render/RenderSystem.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(MeshRenderer)

void MeshRenderer::reflect(TypeBuilder<MeshRenderer>& t) {
  t.field("mesh", &MeshRenderer::mesh)
      .field("model", &MeshRenderer::model)
      .field("node", &MeshRenderer::node)
      .field("farModel", &MeshRenderer::farModel)
      .field("materials", &MeshRenderer::materials)
      .field("castShadows", &MeshRenderer::castShadows)
      .field("receiveShadows", &MeshRenderer::receiveShadows)
      .field("static", &MeshRenderer::isStatic);
}

std::shared_ptr<const PartedMesh> MeshRenderer::modelMesh() const {
  if (!model) return nullptr;
  return posed_ ? posed_ : model->bake(node);
}

std::shared_ptr<const PartedMesh> MeshRenderer::farMesh() const {
  // The far model holds only the unposed shape, so a posed mesh has no far version.
  if (!model || !farModel || posed_) return nullptr;
  return farModel->bake(node);
}

std::string MeshRenderer::validate() const {
  // A run that draws nothing leaves its models unread, and so the look-up of their nodes.
  if (RenderSystem::visualsSkipped()) return {};
  // bake() gives null only for a node name the model lacks; an empty name means the whole model.
  if (model && !model->bake(node)) return "MeshRenderer.node: no node '" + node + "' in " + model->name();
  if (farModel) {
    if (!model) return "MeshRenderer.farModel: " + farModel->name() + " given without a model";
    std::shared_ptr<const PartedMesh> far = farModel->bake(node);
    if (!far) return "MeshRenderer.farModel: no node '" + node + "' in " + farModel->name();
    // Far parts use the near model's material slots by position, so differing counts would leave
    // parts without a matching slot.
    if (far->parts.size() != model->bake(node)->parts.size())
      return "MeshRenderer.farModel: " + farModel->name() + " has " + std::to_string(far->parts.size()) +
             " parts where " + model->name() + " has " + std::to_string(model->bake(node)->parts.size());
  }
  return {};
}

void MeshRenderer::Awake() {
  // Only a warning, because an unknown mesh name still draws; the name is not looked at when a
  // model is set.
  if (!model && !PrimitiveMesh::exists(mesh))
    Log::warning(gameObject()->name() + " (MeshRenderer): unknown mesh \"" + mesh + "\"; it draws as a box");
}

void MeshRenderer::OnEnable() { RenderSystem::get().renderers().add(this); }
void MeshRenderer::OnDisable() {
  if (RenderSystem* r = RenderSystem::find()) r->renderers().remove(this);
}

std::shared_ptr<Material> MeshRenderer::sharedMaterial() const { return materials.empty() ? nullptr : materials[0]; }

std::shared_ptr<Material> MeshRenderer::material() {
  if (materials.empty() || !materials[0]) return nullptr;
  // Repeated calls return the same copy. If slot 0 was replaced since, for example by setMaterial,
  // it differs from instanced_ and the new material is copied in turn.
  if (materials[0] != instanced_) {
    instanced_ = materials[0]->instance();
    materials[0] = instanced_;
  }
  return instanced_;
}

void MeshRenderer::setMaterial(std::shared_ptr<Material> m) {
  // Later slots are left untouched.
  if (materials.empty()) materials.push_back(std::move(m));
  else materials[0] = std::move(m);
}

}  // namespace engine

#include "platform/render/RenderSystem.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/io/QualitySettings.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Model.h"
#include "platform/render/ParticleSystem.h"

namespace engine {

RenderSystem::RenderSystem() = default;
RenderSystem::~RenderSystem() = default;

RenderSystem* RenderSystem::find() {
  if (!Engine::exists()) return nullptr;
  return Engine::current().system<RenderSystem>();
}

RenderSystem& RenderSystem::get() {
  return Engine::current().ensureSystem<RenderSystem>();
}

RenderFrame RenderSystem::buildFrame() {
  RenderFrame frame;
  frame.quality = QualitySettings::GetQualityLevel();
  frame.settings = settings_;

  for (Camera* c : Camera::allCameras()) {
    RenderView v;
    v.worldToCamera = c->worldToCameraMatrix();
    v.position = c->transform()->position();
    v.fieldOfView = c->fieldOfView;
    v.nearClip = c->nearClipPlane;
    v.farClip = c->farClipPlane;
    v.depth = c->depth;
    v.clearFlags = c->clearFlags;
    v.background = c->backgroundColor;
    v.cullingMask = c->cullingMask;
    frame.views.push_back(v);
  }

  std::vector<MeshRenderer*> statics;
  for (MeshRenderer* r : renderers_.live()) {
    if (!r->isActiveAndEnabled() || r->isDestroying()) continue;
    if (r->isStatic) {
      statics.push_back(r);
      continue;
    }
    RenderItem item;
    item.mesh = r->mesh;
    item.localToWorld = r->transform()->localToWorldMatrix();
    item.material = r->sharedMaterial();
    item.castShadows = r->castShadows;
    item.receiveShadows = r->receiveShadows;
    item.layer = r->gameObject()->layer();
    std::shared_ptr<const PartedMesh> parted = r->modelMesh();
    if (!parted) {
      frame.items.push_back(std::move(item));
      continue;
    }
    // One item per material run; the renderer's own material in a slot replaces the model's.
    item.modelMesh = parted;
    const auto& own = r->model->materials();
    for (size_t i = 0; i < parted->parts.size(); ++i) {
      RenderItem run = item;
      run.part = static_cast<int>(i);
      int m = parted->parts[i].material;
      if (i < r->materials.size() && r->materials[i]) run.material = r->materials[i];
      else run.material = m >= 0 && m < static_cast<int>(own.size()) ? own[static_cast<size_t>(m)] : nullptr;
      frame.items.push_back(std::move(run));
    }
  }

  const std::vector<RenderItem>& batched = batcher_.items(statics);
  frame.items.insert(frame.items.end(), batched.begin(), batched.end());

  // The sun: the brightest enabled light.
  for (Light* l : lights_.live()) {
    if (!l->isActiveAndEnabled() || l->isDestroying()) continue;
    if (frame.light.present && l->intensity <= frame.light.intensity) continue;
    frame.light.present = true;
    frame.light.direction = l->transform()->forward();
    frame.light.color = l->color;
    frame.light.intensity = l->intensity;
    frame.light.shadows = l->shadows != Light::Shadows::None;
    frame.light.shadowStrength = l->shadowStrength;
  }

  for (ParticleSystem* p : particles_.live()) {
    if (!p->isActiveAndEnabled() || p->particleCount() == 0) continue;
    RenderParticleBatch batch;
    batch.additive = p->additive;
    batch.layer = p->gameObject()->layer();
    batch.particles.reserve(p->particles().size());
    for (const auto& q : p->particles()) batch.particles.push_back({q.position, p->sizeOf(q), p->colorOf(q)});
    frame.particles.push_back(std::move(batch));
  }
  return frame;
}

void RenderSystem::render() {
  if (!backend_) return;
  backend_->draw(buildFrame());
  ++framesDrawn_;
}

void RenderSystem::sceneUnloading() { settings_ = RenderSettingsValues{}; }

}  // namespace engine

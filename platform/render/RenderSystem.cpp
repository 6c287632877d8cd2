/*
 * Turns the components currently registered with the engine into one RenderFrame per render phase
 * and hands it to the back end. Renderers, lights, emitters and strips come from registries that
 * hold the live components, and buildFrame reads them afresh on each call. Static renderers go
 * through the batcher, which answers from its cache unless their list has changed. The order
 * inside buildFrame matters in one place: the sun has to be chosen before the particles, because
 * lit particles are tinted by it.
 */
#include "platform/render/RenderSystem.h"

#include <algorithm>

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
#include "platform/render/StripMesh.h"

namespace engine {

RenderSystem::RenderSystem() = default;
RenderSystem::~RenderSystem() = default;

RenderSystem* RenderSystem::find() { return Engine::runningSystem<RenderSystem>(); }

bool RenderSystem::visualsSkipped() {
  const RenderSystem* r = find();
  // Without a render system the answer is false, so effects are still made.
  return r && r->skipVisuals_ && !r->backend_;
}

RenderSystem& RenderSystem::get() {
  return Engine::current().ensureSystem<RenderSystem>();
}

RenderFrame RenderSystem::buildFrame() {
  RenderFrame frame;
  frame.quality = QualitySettings::GetQualityLevel();
  // A copy, so changes to the live settings after this point do not reach the frame.
  frame.settings = settings_;

  // Views keep the order of allCameras; depth is only passed along, not sorted on here.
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
    // A renderer can still be registered while it is disabled or being destroyed, so both are
    // checked.
    if (!r->isActiveAndEnabled() || r->isDestroying()) continue;
    // Static renderers are only collected here; their merged items are appended after all the
    // moving ones.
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
    item.pose = r->poseOnDemand();
    item.farMesh = r->farMesh();
    // Runs address both meshes by part index, so the counts have to agree: with three near parts
    // and two far ones, run.part = 2 would have no far counterpart.
    if (item.farMesh && item.farMesh->parts.size() != parted->parts.size()) item.farMesh = nullptr;  // validate() says why
    const auto& own = r->model->materials();
    for (size_t i = 0; i < parted->parts.size(); ++i) {
      RenderItem run = item;
      run.part = static_cast<int>(i);
      int m = parted->parts[i].material;
      // With materials = {null, red} on a three-part model, part 1 is red and parts 0 and 2 keep
      // the model's own. A model index outside its material list gives a null material.
      if (i < r->materials.size() && r->materials[i]) run.material = r->materials[i];
      else run.material = m >= 0 && m < static_cast<int>(own.size()) ? own[static_cast<size_t>(m)] : nullptr;
      frame.items.push_back(std::move(run));
    }
  }

  // Called even when statics is empty, so that the batcher drops the items of pieces that have
  // gone. The items are copied because the vector belongs to the batcher's cache.
  const std::vector<RenderItem>& batched = batcher_.items(statics);
  frame.items.insert(frame.items.end(), batched.begin(), batched.end());

  // The sun: the brightest enabled light.
  for (Light* l : lights_.live()) {
    if (!l->isActiveAndEnabled() || l->isDestroying()) continue;
    // The first usable light is taken whatever its intensity; after that only a strictly brighter
    // one replaces it, so a tie keeps the earlier light.
    if (frame.light.present && l->intensity <= frame.light.intensity) continue;
    frame.light.present = true;
    frame.light.direction = l->transform()->forward();
    frame.light.color = l->color;
    frame.light.intensity = l->intensity;
    frame.light.shadows = l->shadows != Light::Shadows::None;
    frame.light.shadowStrength = l->shadowStrength;
  }

  // A lit particle (smoke, dust) takes the light a cloud gets: all of the ambient light and
  // part of the sun (a puff is lit on one side and seen from all), never brighter than its
  // own colour. White smoke at night is dim and bluish, at noon nearly its own white.
  Color cloudLight = frame.settings.ambientLight;
  if (frame.light.present) {
    // direction.y is negative when the light shines downwards. At intensity 1 and direction.y =
    // -0.5 the factor is 0.6 * 0.5 = 0.3, so a white sun lifts the default ambient red from 0.42
    // to 0.72. A sun shining level or upwards adds nothing.
    const float sun = 0.6f * frame.light.intensity * std::max(0.0f, -frame.light.direction.y);
    cloudLight.r += frame.light.color.r * sun;
    cloudLight.g += frame.light.color.g * sun;
    cloudLight.b += frame.light.color.b * sun;
  }
  cloudLight = {std::min(1.0f, cloudLight.r), std::min(1.0f, cloudLight.g), std::min(1.0f, cloudLight.b), 1};

  // Emitters that blend alike on one layer share a batch: one draw each, however many emitters.
  for (ParticleSystem* p : particles_.live()) {
    // Emitters without particles are left out, so they never open an empty batch.
    if (!p->isActiveAndEnabled() || p->particleCount() == 0) continue;
    const int layer = p->gameObject()->layer();
    auto batch = std::find_if(frame.particles.begin(), frame.particles.end(),
                              [&](const RenderParticleBatch& b) { return b.additive == p->additive && b.layer == layer; });
    if (batch == frame.particles.end()) {
      frame.particles.push_back({});
      // push_back may move the vector's storage, so the iterator is taken again.
      batch = frame.particles.end() - 1;
      batch->additive = p->additive;
      batch->layer = layer;
    }
    for (const auto& q : p->particles()) {
      Color c = p->colorOf(q);
      if (p->lit) c = {c.r * cloudLight.r, c.g * cloudLight.g, c.b * cloudLight.b, c.a};
      batch->particles.push_back({q.position, p->sizeOf(q), c});
    }
  }

  for (StripMesh* s : strips_.live()) {
    if (!s->isActiveAndEnabled() || s->quads.empty()) continue;
    const int layer = s->gameObject()->layer();
    auto batch = std::find_if(frame.strips.begin(), frame.strips.end(), [&](const RenderStripBatch& b) { return b.layer == layer; });
    if (batch == frame.strips.end()) {
      frame.strips.push_back({});
      batch = frame.strips.end() - 1;
      batch->layer = layer;
    }
    for (const StripMesh::Quad& q : s->quads) {
      // The middle value tells the side across the strip: -1 on the left edge, 1 on the right.
      const RenderStripVertex sl{q.corners[0], -1, q.color}, sr{q.corners[1], 1, q.color};
      const RenderStripVertex er{q.corners[2], 1, q.color}, el{q.corners[3], -1, q.color};
      // Two triangles that share the diagonal from start left to end right. There is no index
      // list, so a quad costs six vertices and three quads cost 18.
      batch->vertices.insert(batch->vertices.end(), {sl, sr, er, sl, er, el});
    }
  }
  return frame;
}

void RenderSystem::render() {
  // Without a back end no frame is built and the count stays where it is.
  if (!backend_) return;
  backend_->draw(buildFrame());
  ++framesDrawn_;
}

// Assigning a fresh value also lets go of the scene's sky box material.
void RenderSystem::sceneUnloading() { settings_ = RenderSettingsValues{}; }

}  // namespace engine

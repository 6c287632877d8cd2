#include "platform/character/AnimatedSkin.h"

#include <cmath>

#include "platform/character/Animator.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/io/Log.h"
#include "platform/math/Math.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Model.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SkinnedMesh.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(AnimatedSkin)

void AnimatedSkin::reflect(TypeBuilder<AnimatedSkin>& t) {
  t.field("renderer", &AnimatedSkin::renderer).field("model", &AnimatedSkin::model).field("fade", &AnimatedSkin::fade);
}

void AnimatedSkin::Awake() {
  if (model && renderer) renderer->model = model;
  if (!RenderSystem::visualsSkipped()) prepare();  // else the model is never read
}

// Bakes the renderer's skinned node once per model; false when there is nothing to pose.
bool AnimatedSkin::prepare() {
  MeshRenderer* r = renderer.get();
  if (!r || !r->model) return false;
  if (r->model == bakedFor_) return skin_ != nullptr;
  bakedFor_ = r->model;
  skin_ = r->model->bakeSkinned(r->node);
  pose_ = r->model->restPose();
  playing_.clear();
  if (!skin_) {
    Log::warning(gameObject()->name() + " (AnimatedSkin): node '" + r->node + "' of " + r->model->name() + " has no skin");
    posed_.reset();
    bending_.reset();
    r->setPosedMesh(nullptr);
    return false;
  }
  posed_ = std::make_shared<PartedMesh>();
  skin_->poseInto(*r->model, pose_, *posed_);
  bending_ = std::make_shared<Bending>(Bending{skin_, r->model, pose_, posed_, true});
  r->setPosedMesh(posed_, [bending = bending_] { bending->run(); });
  return true;
}

void AnimatedSkin::LateUpdate() {
  // A pose only shapes the picture: the boarding follows the Animator's clock, not the skin.
  if (RenderSystem::visualsSkipped() || !prepare()) return;
  const Model& m = *renderer->model;
  auto* animator = gameObject()->GetComponent<Animator>();
  if (!animator || !animator->controller) return;
  const AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
  if (state.name.empty()) return;
  const std::string playing = state.name + "/" + state.motion;
  const ModelAnimation* clip = m.findAnimation(state.motion);
  if (!clip) {
    if (warned_.insert(state.motion).second)
      Log::warning(gameObject()->name() + " (AnimatedSkin): no clip '" + state.motion + "' in " + m.name());
    return;
  }
  if (playing != playing_) {
    // A new motion starts from the pose on screen, unless nothing was posed yet.
    fadeLeft_ = playing_.empty() ? 0 : fade;
    from_ = pose_;
    playing_ = playing;
  }
  float t = state.normalizedTime;
  t = state.loop ? t - std::floor(t) : Mathf::Clamp01(t);
  clip_ = clip->name;
  seconds_ = t * clip->duration;
  std::vector<NodeTRS> target = m.restPose();
  clip->apply(seconds_, target);
  if (fadeLeft_ > 0 && fade > 0 && from_.size() == target.size()) {
    const float w = 1 - Mathf::Clamp01(fadeLeft_ / fade);
    for (size_t i = 0; i < target.size(); ++i) target[i] = NodeTRS::mix(from_[i], target[i], w);
    fadeLeft_ -= Time::deltaTime();
  }
  pose_ = std::move(target);
  // Bent when it is drawn (or asked for), not here: most frames a driver is off the screen.
  bending_->pose = pose_;
  bending_->done = false;
}

void AnimatedSkin::Bending::run() {
  if (done || !skin || !model || !mesh) return;
  skin->poseInto(*model, pose, *mesh);
  done = true;
}

std::shared_ptr<const PartedMesh> AnimatedSkin::posedMesh() {
  if (bending_) bending_->run();
  return posed_;
}

}  // namespace engine

#pragma once
// The renderer's share of the engine: the registries of enabled cameras, renderers, lights and
// particle systems, the render settings of the active scene, and the render phase, which
// gathers a RenderFrame and hands it to the back end (none when headless).
#include <memory>

#include "platform/core/EngineSystem.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/StaticBatcher.h"

namespace engine {

class Camera;
class MeshRenderer;
class Light;
class ParticleSystem;
class StripMesh;

class RenderSystem final : public EngineSystem {
 public:
  RenderSystem();
  ~RenderSystem() override;

  /// The render system of the running engine; added (without a back end) on first use.
  static RenderSystem& get();
  /// The render system of the running engine, or null.
  static RenderSystem* find();

  void setBackend(std::unique_ptr<RenderBackend> backend) { backend_ = std::move(backend); }
  RenderBackend* backend() const { return backend_.get(); }

  /// Whether a run that draws nothing may leave out what only changes the picture (a --fast
  /// headless run; off by default, so tests of effects see them made). A back end, once set,
  /// always gets its effects.
  void setSkipVisuals(bool skip) { skipVisuals_ = skip; }
  /// True when visual-only work (particles, skid marks, skin poses, decor that spins or
  /// scrolls with no collider) may be left out now: the running engine's render system skips
  /// visuals and has no back end. Nothing that gameplay reads may depend on it.
  static bool visualsSkipped();

  ComponentRegistry<Camera>& cameras() { return cameras_; }
  ComponentRegistry<MeshRenderer>& renderers() { return renderers_; }
  ComponentRegistry<Light>& lights() { return lights_; }
  ComponentRegistry<ParticleSystem>& particles() { return particles_; }
  ComponentRegistry<StripMesh>& strips() { return strips_; }
  RenderSettingsValues& settings() { return settings_; }

  /// What would be drawn now.
  RenderFrame buildFrame();
  /// Frames handed to the back end so far.
  uint64_t framesDrawn() const { return framesDrawn_; }
  const StaticBatcher& batcher() const { return batcher_; }

  void render() override;
  void sceneUnloading() override;

 private:
  std::unique_ptr<RenderBackend> backend_;
  ComponentRegistry<Camera> cameras_;
  ComponentRegistry<MeshRenderer> renderers_;
  ComponentRegistry<Light> lights_;
  ComponentRegistry<ParticleSystem> particles_;
  ComponentRegistry<StripMesh> strips_;
  RenderSettingsValues settings_;
  StaticBatcher batcher_;
  uint64_t framesDrawn_ = 0;
  bool skipVisuals_ = false;
};

}  // namespace engine

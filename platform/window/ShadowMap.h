#pragma once
// The sun's shadow map: depth as seen from the light, over a square area round the point the
// camera looks at, so that shadows near the player are sharp wherever the level goes.
//
// The sun does not move during a level and most casters never move either, so their depth is
// kept in a second map of its own: the area moves in steps of an eighth of its width, and the
// static casters are drawn again only when it steps, when the light turns or when the static
// casters change (the caller's key). Each frame the kept depth is copied into the map the
// surfaces read, and only the moving casters (cars, drivers, coins) are drawn on top of it.
#include <cstddef>
#include <cstdint>

#include "platform/math/Math.h"

namespace engine {

class ShadowMap {
 public:
  static constexpr int kStepsAcross = 8;  // the area moves in steps of its width over this

  ShadowMap() = default;
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  /// Makes the map `size` texels square (re-created when the size changes; the kept depth is dropped).
  void ensure(int size);
  /// Aims the light's view at `focus`, covering `extent` metres each way, for light travelling
  /// along `direction`. The area moves in whole steps (kStepsAcross), each a whole number of
  /// texels, so that static shadows stay on the same texels and do not shimmer or swim, and
  /// only once the focus is well into the next step.
  void aim(const Vector3& focus, const Vector3& direction, float extent);
  /// Whether the static depth is kept between frames (on; off draws every caster every frame).
  void setCaching(bool on);
  /// Starts the frame's map. Returns true when the static casters must be drawn now, into the
  /// bound target (the kept depth is stale for this area, light and `staticKey`, or caching is
  /// off); false when the kept depth serves. Either way, moveOn() follows before the moving casters.
  bool begin(uint64_t staticKey);
  /// Binds the map the surfaces read, holding the static casters' depth; the moving casters go on top.
  void moveOn();
  void end(int viewportWidth, int viewportHeight, unsigned framebuffer);

  const Matrix4& lightViewProj() const { return viewProj_; }
  unsigned texture() const { return texture_; }
  int size() const { return size_; }
  float extent() const { return extent_; }
  /// Folds `bytes` of `data` into `seed` (the static casters' key is built with it).
  static uint64_t hash(uint64_t seed, const void* data, size_t bytes);
  static constexpr uint64_t kHashSeed = 0xcbf29ce484222325ull;

  /// How many times the static casters were drawn into the kept map (tests: not every frame).
  int staticDraws() const { return staticDraws_; }

 private:
  void copyStatic();

  unsigned fbo_ = 0, texture_ = 0;              // what the surfaces read
  unsigned staticFbo_ = 0, staticTexture_ = 0;  // the static casters' kept depth
  int size_ = 0;
  float extent_ = 1;
  Matrix4 viewProj_{1};
  uint64_t areaKey_ = 0;  // the aimed area and light
  Vector3 centre_{0, 0, 0};  // of the area, in the light's view
  float keptStep_ = 0;       // the step it was placed with
  bool aimed_ = false;
  bool caching_ = true;
  bool kept_ = false;     // the static map holds `keptKey_`
  uint64_t keptKey_ = 0;
  bool drewStatic_ = false;
  int staticDraws_ = 0;
  bool copyImage_ = false;  // glCopyImageSubData is there (a plain copy, cheaper than a blit)
};

}  // namespace engine

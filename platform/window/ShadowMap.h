#pragma once
// The sun's shadow map: depth as seen from the light, over a square area round the point the
// camera looks at, so that shadows near the player are sharp wherever the level goes.
#include "platform/math/Math.h"

namespace engine {

class ShadowMap {
 public:
  ShadowMap() = default;
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  /// Makes the map `size` texels square (re-created when the size changes).
  void ensure(int size);
  /// Aims the light's view at `focus`, covering `extent` metres each way, for light travelling
  /// along `direction`. Snaps to whole texels so shadows do not shimmer as the camera moves.
  void aim(const Vector3& focus, const Vector3& direction, float extent);
  /// Binds the map as the render target (depth only) and clears it.
  void begin();
  void end(int viewportWidth, int viewportHeight, unsigned framebuffer);

  const Matrix4& lightViewProj() const { return viewProj_; }
  unsigned texture() const { return texture_; }
  int size() const { return size_; }
  float extent() const { return extent_; }

 private:
  unsigned fbo_ = 0, texture_ = 0;
  int size_ = 0;
  float extent_ = 1;
  Matrix4 viewProj_{1};
};

}  // namespace engine

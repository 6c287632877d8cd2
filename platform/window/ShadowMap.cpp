#include "platform/window/ShadowMap.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/window/GLHeaders.h"
#include "platform/window/GLTextureSampling.h"

namespace engine {

ShadowMap::~ShadowMap() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (texture_) glDeleteTextures(1, &texture_);
}

void ShadowMap::ensure(int size) {
  if (size == size_ && fbo_) return;
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (texture_) glDeleteTextures(1, &texture_);
  size_ = size;
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
  useLinearClampedSampling();
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void ShadowMap::aim(const Vector3& focus, const Vector3& direction, float extent) {
  extent_ = extent;
  Vector3 dir = glm::length(direction) > 1e-6f ? glm::normalize(direction) : Vector3(0, -1, 0);
  Vector3 up = std::fabs(dir.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
  const float depth = extent * 4;
  // A light view that only rotates (it does not follow the focus), so that the box can be
  // moved in whole texels and the shadows do not shimmer as the camera moves.
  Matrix4 view = glm::lookAtLH(Vector3(0), dir, up);
  Vector4 centre = view * Vector4(focus, 1);
  float texel = 2 * extent / static_cast<float>(size_ > 0 ? size_ : 1);
  float cx = std::floor(centre.x / texel) * texel, cy = std::floor(centre.y / texel) * texel;
  Matrix4 proj = glm::orthoLH_NO(cx - extent, cx + extent, cy - extent, cy + extent, centre.z - depth / 2,
                                 centre.z + depth / 2);
  viewProj_ = proj * view;
}

void ShadowMap::begin() {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, size_, size_);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.0f);
}

void ShadowMap::end(int viewportWidth, int viewportHeight, unsigned framebuffer) {
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, viewportWidth, viewportHeight);
}

}  // namespace engine

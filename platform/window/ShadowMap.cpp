#include "platform/window/ShadowMap.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/window/GLHeaders.h"
#include "platform/window/GLTextureSampling.h"

namespace engine {

namespace {

void makeDepthTarget(int size, unsigned& texture, unsigned& fbo) {
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
  useLinearClampedSampling();
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
}

bool hasCopyImage() {
  GLint major = 0, minor = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  glGetIntegerv(GL_MINOR_VERSION, &minor);
  if (major > 4 || (major == 4 && minor >= 3)) return true;
  GLint count = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &count);
  for (GLint i = 0; i < count; ++i) {
    const char* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
    if (name && std::strcmp(name, "GL_ARB_copy_image") == 0) return true;
  }
  return false;
}

}  // namespace

uint64_t ShadowMap::hash(uint64_t seed, const void* data, size_t bytes) {
  // FNV-1a: cheap, and the keys it makes are only compared for equality.
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < bytes; ++i) seed = (seed ^ p[i]) * 0x100000001b3ull;
  return seed;
}

ShadowMap::~ShadowMap() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (texture_) glDeleteTextures(1, &texture_);
  if (staticFbo_) glDeleteFramebuffers(1, &staticFbo_);
  if (staticTexture_) glDeleteTextures(1, &staticTexture_);
}

void ShadowMap::ensure(int size) {
  if (size == size_ && fbo_) return;
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (texture_) glDeleteTextures(1, &texture_);
  if (staticFbo_) glDeleteFramebuffers(1, &staticFbo_);
  if (staticTexture_) glDeleteTextures(1, &staticTexture_);
  size_ = size;
  kept_ = false;
  makeDepthTarget(size, texture_, fbo_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  makeDepthTarget(size, staticTexture_, staticFbo_);  // only copied from, never sampled
  glBindTexture(GL_TEXTURE_2D, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  copyImage_ = hasCopyImage();
}

void ShadowMap::aim(const Vector3& focus, const Vector3& direction, float extent) {
  extent_ = extent;
  Vector3 dir = glm::length(direction) > 1e-6f ? glm::normalize(direction) : Vector3(0, -1, 0);
  Vector3 up = std::fabs(dir.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
  const float depth = extent * 4;
  // A light view that only rotates (it does not follow the focus), so that the box moves over
  // a fixed grid: in whole steps of whole texels across, and in the same steps along the light,
  // so that a static caster's depth is the same in every box that holds it.
  Matrix4 view = glm::lookAtLH(Vector3(0), dir, up);
  Vector4 centre = view * Vector4(focus, 1);
  const int size = size_ > 0 ? size_ : 1;
  float texel = 2 * extent / static_cast<float>(size);
  const float step = texel * static_cast<float>(std::max(1, size / kStepsAcross));
  // Along the light the area's depth range has room to spare, so it moves in longer steps.
  const float depthStep = step * kStepsAcross / 4;
  // The area stays put until the focus is well past the middle of the next step, so that a
  // camera going to and fro over a step's edge does not move it back and forth.
  auto follow = [&](float& kept, float at, float unit) {
    if (!aimed_ || std::fabs(at - kept) > unit * 0.75f || unit != keptStep_) kept = std::round(at / unit) * unit;
  };
  follow(centre_.x, centre.x, step);
  follow(centre_.y, centre.y, step);
  follow(centre_.z, centre.z, depthStep);
  aimed_ = true;
  keptStep_ = step;
  const float cx = centre_.x, cy = centre_.y, cz = centre_.z;
  Matrix4 proj = glm::orthoLH_NO(cx - extent, cx + extent, cy - extent, cy + extent, cz - depth / 2, cz + depth / 2);
  viewProj_ = proj * view;
  const float area[] = {cx, cy, cz, extent, dir.x, dir.y, dir.z, static_cast<float>(size)};
  areaKey_ = hash(kHashSeed, area, sizeof area);
}

// Off, the static map is left as it is: its key still says what it holds.
void ShadowMap::setCaching(bool on) { caching_ = on; }

bool ShadowMap::begin(uint64_t staticKey) {
  const uint64_t key = hash(areaKey_, &staticKey, sizeof staticKey);
  drewStatic_ = !caching_ || !kept_ || key != keptKey_;
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.0f);
  if (!drewStatic_) return false;
  glBindFramebuffer(GL_FRAMEBUFFER, caching_ ? staticFbo_ : fbo_);
  glViewport(0, 0, size_, size_);
  glClear(GL_DEPTH_BUFFER_BIT);
  if (caching_) {  // without it the kept map is left as it was, and its key with it
    kept_ = true;
    keptKey_ = key;
    ++staticDraws_;
  }
  return true;
}

void ShadowMap::moveOn() {
  if (!caching_) return;  // every caster goes into the one map
  copyStatic();
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, size_, size_);
}

void ShadowMap::copyStatic() {
  if (copyImage_) {
    glCopyImageSubData(staticTexture_, GL_TEXTURE_2D, 0, 0, 0, 0, texture_, GL_TEXTURE_2D, 0, 0, 0, 0, size_, size_, 1);
    return;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, staticFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
  glBlitFramebuffer(0, 0, size_, size_, 0, 0, size_, size_, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
}

void ShadowMap::end(int viewportWidth, int viewportHeight, unsigned framebuffer) {
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, viewportWidth, viewportHeight);
}

}  // namespace engine

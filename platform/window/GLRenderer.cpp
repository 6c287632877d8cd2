#include "platform/window/GLRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/io/Log.h"
#include "platform/render/DetailLevel.h"
#include "platform/render/Material.h"
#include "platform/render/Model.h"
#include "platform/window/GLHeaders.h"
#include "platform/window/GLTextureSampling.h"
#include "platform/window/FogReach.h"
#include "platform/window/GLShader.h"
#include "platform/window/RendererShaders.h"
#include "platform/window/SkyRamp.h"

namespace engine {

namespace {

struct QualityLevel {
  float renderScale;   // of the window's resolution
  int samples;         // multisampling (1: none)
  int shadowSize;      // 0: no shadows
  int shadowTaps;
  float shadowExtent;  // metres each way round the focus
  float smallRange;    // metres beyond which small pieces (props, coins, posts) are not drawn
};
constexpr QualityLevel kQuality[3] = {
    {0.7f, 1, 0, 0, 0, 160},
    {1.0f, 1, 1024, 1, 45, 260},
    {1.0f, 4, 2048, 4, 60, 400},
};
constexpr float kSmallRadius = 4;  // metres: what counts as a small piece for the draw distance

bool isTransparent(const Material* m) {
  return m && (m->shader == Material::Shader::Transparent || m->shader == Material::Shader::Additive || m->color.a < 0.999f);
}

struct Frustum {
  Vector4 planes[6];
  explicit Frustum(const Matrix4& m) {
    auto row = [&](int i) { return Vector4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    planes[0] = row(3) + row(0);
    planes[1] = row(3) - row(0);
    planes[2] = row(3) + row(1);
    planes[3] = row(3) - row(1);
    planes[4] = row(3) + row(2);
    planes[5] = row(3) - row(2);
  }
  bool visible(const Vector3& c, float r) const {
    for (const Vector4& p : planes) {
      float len = glm::length(Vector3(p));
      if (glm::dot(Vector3(p), c) + p.w < -r * len) return false;
    }
    return true;
  }
};

Vector3 rgb(const Color& c) { return {c.r, c.g, c.b}; }

Matrix4 projection(const RenderView& view, int w, int h) {
  float aspect = static_cast<float>(w) / static_cast<float>(h);
  float n = std::max(view.nearClip, 0.01f);
  float f = std::max(view.farClip, n + 0.1f);
  return glm::perspectiveLH_NO(Mathf::Clamp(view.fieldOfView, 1.0f, 179.0f) * Mathf::Deg2Rad, aspect, n, f);
}

}  // namespace

struct GLRenderer::Prepared {
  const RenderItem* item = nullptr;
  const GLMesh* mesh = nullptr;
  GLMesh::Run run;
  const GLMesh* farMesh = nullptr;  // the far version (DetailLevel.h), when there is one
  GLMesh::Run farRun;
  const Material* material = nullptr;
  Matrix4 model{1};
  glm::mat3 normalMatrix{1};
  bool mirrored = false;  // negative scale: the winding is reversed
  bool transparent = false;
  Vector3 centre{0, 0, 0};
  float radius = 0;
  float top = 0;  // the highest world height of its bounding box
  bool inShadowMap = false;  // its bounds reach into this frame's shadow map (else lookups would find nothing)
};

GLRenderer::GLRenderer(const std::string& contentDir) : textures_(contentDir) {
  // Software rasterisers shade every sample of a multisampled target: there it costs several
  // times the frame, so the top level does without it.
  const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  std::string renderer = name ? name : "";
  softwareGL_ = renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos ||
                renderer.find("SWR") != std::string::npos;
  if (softwareGL_) Log::info("Renderer: software OpenGL (" + renderer + "), no multisampling");
  // A window made for quality level 0 has no depth buffer (WindowSession): there every level's
  // 3D picture has a target of its own, and the window only takes the finished picture and the UI.
  GLint depthType = GL_NONE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &depthType);
  while (glGetError() != GL_NO_ERROR) {
  }
  windowDepth_ = depthType != GL_NONE;
  if (!windowDepth_) Log::info("Renderer: the window has no depth buffer; every level draws into a picture of its own");
  shadow_ = std::make_unique<GLShader>("shadow", shaders::kShadowVertex, shaders::kShadowFragment);
  sky_ = std::make_unique<GLShader>("sky", shaders::kSkyVertex, shaders::kSkyFragment);
  particle_ = std::make_unique<GLShader>("particle", shaders::kParticleVertex, shaders::kParticleFragment);
  upscale_ = std::make_unique<GLShader>("upscale", shaders::kUpscaleVertex, shaders::kUpscaleFragment);
  upscale_->use();
  upscale_->set("uPicture", 0);
  glGenVertexArrays(1, &emptyVao_);

  glGenVertexArrays(1, &particleVao_);
  glGenBuffers(1, &particleVbo_);
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  const GLsizei stride = 10 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(9 * sizeof(float)));
  glBindVertexArray(0);

}

GLRenderer::~GLRenderer() {
  glDeleteVertexArrays(1, &emptyVao_);
  glDeleteVertexArrays(1, &particleVao_);
  glDeleteBuffers(1, &particleVbo_);
  if (targetFbo_) glDeleteFramebuffers(1, &targetFbo_);
  if (targetColor_) glDeleteRenderbuffers(1, &targetColor_);
  if (targetDepth_) glDeleteRenderbuffers(1, &targetDepth_);
  if (targetTexture_) glDeleteTextures(1, &targetTexture_);
  if (skyRamp_) glDeleteTextures(1, &skyRamp_);
}

void GLRenderer::setScreenSize(int width, int height) {
  screenWidth_ = std::max(1, width);
  screenHeight_ = std::max(1, height);
}

void GLRenderer::ensureTarget(int width, int height, int samples) {
  const bool fullSize = width == screenWidth_ && height == screenHeight_;
  if (targetFbo_ && width == targetWidth_ && height == targetHeight_ && samples == targetSamples_ &&
      fullSize == targetFullSize_)
    return;
  if (!targetFbo_) {
    glGenFramebuffers(1, &targetFbo_);
    glGenRenderbuffers(1, &targetColor_);
    glGenRenderbuffers(1, &targetDepth_);
  }
  targetWidth_ = width;
  targetHeight_ = height;
  targetSamples_ = samples;
  targetFullSize_ = fullSize;
  glBindFramebuffer(GL_FRAMEBUFFER, targetFbo_);
  if (samples > 1) {
    // Resolved by a blit to the window, at the same size.
    glBindRenderbuffer(GL_RENDERBUFFER, targetColor_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, targetColor_);
  } else {
    // The picture in a texture that drawUpscale() draws over the window: scaled up for the lower
    // levels, copied as it is at full size. Its texels are in the order blue, green, red, alpha
    // (an unsized format with BGRA data picks it), the window's own: llvmpipe then fills the
    // window's rectangle by its fixed-point code rather than the shader's (see drawUpscale).
    if (!targetTexture_) glGenTextures(1, &targetTexture_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, targetTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    useLinearClampedSampling();
    if (fullSize) {
      // One texel a pixel: copied exactly.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glBindTexture(GL_TEXTURE_2D, 0);  // drawn into, never sampled by a surface
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, targetTexture_, 0);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, targetDepth_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0, GL_DEPTH_COMPONENT24, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, targetDepth_);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GLRenderer::draw(const RenderFrame& frame) {
  // Before the wait for the frame before (the present): while the rasteriser still draws it.
  poseDrawnMeshes(frame);
  if (beforeDraw_) beforeDraw_();
  stats_ = Stats{};
  meshes_.collect();
  QualityLevel q = kQuality[std::clamp(frame.quality, 0, 2)];
  if (softwareGL_) {
    q.samples = 1;
    q.shadowTaps = std::min(q.shadowTaps, 1);
    // There the top level's larger map took three times the middle one's pass (about 6 ms a
    // frame against 2 on two cores) for edges that its one lookup leaves as soft as the middle's.
    q.shadowSize = std::min(q.shadowSize, kQuality[1].shadowSize);
    q.shadowExtent = std::min(q.shadowExtent, kQuality[1].shadowExtent);
  }
  quality_.shadowTaps = q.shadowTaps;
  quality_.shadowSize = q.shadowSize;
  quality_.shadowExtent = q.shadowExtent;
  quality_.smallRange = q.smallRange;
  stats_.renderScale = q.renderScale;
  int w = std::max(1, static_cast<int>(std::lround(screenWidth_ * q.renderScale)));
  int h = std::max(1, static_cast<int>(std::lround(screenHeight_ * q.renderScale)));
  stats_.renderWidth = w;
  stats_.renderHeight = h;
  unsigned framebuffer = 0;
  if (q.renderScale < 1 || q.samples > 1 || !windowDepth_) {
    ensureTarget(w, h, q.samples);
    framebuffer = targetFbo_;
  }
  handOver_ = softwareGL_ && framebuffer != 0;
  opaqueSinceFlush_ = 0;  // the frame before ended with a flush of its own

  std::vector<Prepared> items;
  items.reserve(frame.items.size());
  for (const RenderItem& item : frame.items) {
    Prepared p;
    p.item = &item;
    p.mesh = item.modelMesh ? &meshes_.get(item.modelMesh) : &meshes_.get(item.mesh);
    if (item.part < 0 || item.part >= static_cast<int>(p.mesh->runs.size())) continue;
    p.run = p.mesh->runs[static_cast<size_t>(item.part)];
    if (item.modelMesh && item.farMesh) {
      const GLMesh& far = meshes_.get(item.farMesh);
      if (item.part < static_cast<int>(far.runs.size())) {
        p.farMesh = &far;
        p.farRun = far.runs[static_cast<size_t>(item.part)];
      }
    }
    p.material = item.material.get();
    p.model = item.localToWorld;
    glm::mat3 linear(p.model);
    p.mirrored = glm::determinant(linear) < 0;
    p.normalMatrix = glm::transpose(glm::inverse(linear));
    p.transparent = isTransparent(p.material);
    p.centre = Vector3(p.model * Vector4(p.mesh->centre, 1));
    float scale = std::max({glm::length(linear[0]), glm::length(linear[1]), glm::length(linear[2])});
    p.radius = p.mesh->radius * scale;
    Vector3 half = (p.mesh->hi - p.mesh->lo) * 0.5f;
    p.top = (p.model * Vector4((p.mesh->lo + p.mesh->hi) * 0.5f, 1)).y + std::fabs(p.model[0][1]) * half.x +
            std::fabs(p.model[1][1]) * half.y + std::fabs(p.model[2][1]) * half.z;
    items.push_back(p);
  }

  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, w, h);
  glDepthMask(GL_TRUE);
  if (frame.views.empty()) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  bool shadowReady = false;
  for (const RenderView& view : frame.views) {
    bool wantShadows = frame.light.present && frame.light.shadows && q.shadowSize > 0;
    if (wantShadows && !shadowReady && view.clearFlags != Camera::ClearFlags::DepthOnly) {
      drawShadows(frame, view, items, framebuffer, w, h);
      shadowReady = true;
    }
    drawView(frame, view, items, w, h, wantShadows && shadowReady);
    ++stats_.views;
  }

  if (framebuffer && q.samples > 1) {
    // Resolves the samples, at the same size.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, w, h, 0, 0, screenWidth_, screenHeight_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, screenWidth_, screenHeight_);
  if (framebuffer && q.samples <= 1) drawUpscale();
  glBindVertexArray(0);
  if (overlay_) overlay_();
}

// A character posed on demand is bent only when a view may show it or the sun's shadow map may
// hold it: tested with the bounds of the pose drawn last, widened for a new pose.
void GLRenderer::poseDrawnMeshes(const RenderFrame& frame) {
  const bool shadowsWanted = frame.light.present && frame.light.shadows && kQuality[std::clamp(frame.quality, 0, 2)].shadowSize > 0;
  std::vector<Frustum> viewFrustums;
  for (const RenderView& view : frame.views) viewFrustums.emplace_back(projection(view, screenWidth_, screenHeight_) * view.worldToCamera);
  for (const RenderItem& item : frame.items) {
    if (!item.pose || !item.modelMesh) continue;
    const GLMesh* last = meshes_.find(item.modelMesh);
    bool seen = shadowsWanted || !last;
    if (!seen) {
      const Vector3 centre(item.localToWorld * Vector4(last->centre, 1));
      const glm::mat3 linear(item.localToWorld);
      const float radius = last->radius * std::max({glm::length(linear[0]), glm::length(linear[1]), glm::length(linear[2])});
      for (size_t i = 0; i < frame.views.size() && !seen; ++i)
        seen = (frame.views[i].cullingMask & (1 << (item.layer & 31))) && viewFrustums[i].visible(centre, radius * 1.5f + 0.5f);
    }
    if (seen) item.pose();
  }
}

// A textured rectangle over the whole window, two triangles listed one by one. On llvmpipe with
// a window that has no depth buffer, a BGRA picture and no blending, it takes the driver's linear
// path: the two triangles are binned as one rectangle and each 64x64 tile is filled by a bilinear
// fetch in 8-bit fixed point (a level or two off the shader's lookup here and there), at a
// fraction of the shader's cost; a picture of the window's size is copied row by row.
// glBlitFramebuffer takes no such path and costs what the shader does.
void GLRenderer::drawUpscale() {
  upscale_->use();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, targetTexture_);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 6);
  // Handed to the rasteriser before the UI: a tile that the UI's triangles also cover is filled
  // by the shader, for every draw in it, when both are rasterised together.
  if (softwareGL_) glFlush();
  glBindTexture(GL_TEXTURE_2D, 0);  // the next frame draws into it
  ++stats_.drawCalls;
}

void GLRenderer::drawShadows(const RenderFrame& frame, const RenderView& view, std::vector<Prepared>& items,
                             unsigned framebuffer, int w, int h) {
  shadowMap_.ensure(quality_.shadowSize);
  stats_.shadowMapSize = quality_.shadowSize;
  // Centre the map a little ahead of the camera, where the player looks.
  Vector3 forward = glm::normalize(Vector3(glm::inverse(view.worldToCamera) * Vector4(0, 0, 1, 0)));
  Vector3 focus = view.position + forward * (quality_.shadowExtent * 0.6f);
  shadowMap_.aim(focus, frame.light.direction, quality_.shadowExtent);
  Frustum lightFrustum(shadowMap_.lightViewProj());
  // A surface wholly outside the map is drawn without looking its shadow up: there the lookup
  // gives full light anyway (the map's edge fades to none), and on a software rasteriser it is a
  // good part of a pixel's shading. The margin is the lookup's offset off the surface.
  const float lookupOffset = 2 * quality_.shadowExtent / static_cast<float>(quality_.shadowSize) + 0.01f;
  for (Prepared& p : items) p.inShadowMap = lightFrustum.visible(p.centre, p.radius + lookupOffset);
  auto casts = [&](const Prepared& p) { return p.item->castShadows && !p.transparent && p.inShadowMap; };
  // The static casters' key: which meshes, where. A batch merged again is a new mesh.
  uint64_t staticKey = ShadowMap::kHashSeed;
  for (const Prepared& p : items) {
    if (!p.item->isStatic || !casts(p)) continue;
    const void* mesh = p.item->modelMesh ? static_cast<const void*>(p.item->modelMesh.get()) : p.mesh;
    const uint64_t revision = p.item->modelMesh ? p.item->modelMesh->revision : 0;
    staticKey = ShadowMap::hash(staticKey, &mesh, sizeof mesh);
    staticKey = ShadowMap::hash(staticKey, &revision, sizeof revision);
    staticKey = ShadowMap::hash(staticKey, &p.run, sizeof p.run);
    staticKey = ShadowMap::hash(staticKey, &p.model, sizeof p.model);
  }
  shadow_->use();
  shadow_->set("uLightViewProj", shadowMap_.lightViewProj());
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);  // thin pieces (planes, loops) must cast from both sides
  glDisable(GL_BLEND);
  auto cast = [&](const Prepared& p) {
    shadow_->set("uModel", p.model);
    glBindVertexArray(p.mesh->vao);
    drawRun(p);
    ++stats_.shadowCasters;
  };
  if (shadowMap_.begin(staticKey)) {
    stats_.shadowStaticDrawn = true;
    for (const Prepared& p : items)
      if (p.item->isStatic && casts(p)) cast(p);
  }
  shadowMap_.moveOn();
  for (const Prepared& p : items)
    if (!p.item->isStatic && casts(p)) cast(p);
  shadowMap_.end(w, h, framebuffer);
}

void GLRenderer::setSurface(const Prepared& p, bool shadowed) {
  const Material* m = p.material;
  static const Material fallback("Default");
  if (!m) m = &fallback;
  bool lit = m->shader == Material::Shader::Standard || m->shader == Material::Shader::Transparent;
  int taps = shadowed && p.item->receiveShadows && lit && p.inShadowMap ? quality_.shadowTaps : 0;
  if (taps > 0) ++stats_.shadowReceivers;
  bool textured = m->textureImage || !m->texture.empty();
  useSurface(taps, lit, textured);
  surface_->set("uModel", p.model);
  surface_->set("uNormalMatrix", p.normalMatrix);
  surface_->set("uColor", m->color);
  surface_->set("uEmission", rgb(m->emission));
  float smoothness = Mathf::Clamp01(m->smoothness);
  surface_->set("uSmoothness", smoothness);
  surface_->set("uSpecularPower", Mathf::Lerp(8.0f, 160.0f, smoothness));
  Vector2 scale = m->GetTextureScale("_MainTex"), offset = m->GetTextureOffset("_MainTex");
  surface_->set("uUvTransform", Vector4(scale.x, scale.y, offset.x, offset.y));
  surface_->set("uUvMode", static_cast<int>(m->mapping));
  if (m->mapping != Material::Mapping::Mesh)
    surface_->set("uObjectScale", Vector3(glm::length(Vector3(p.model[0])), glm::length(Vector3(p.model[1])),
                                          glm::length(Vector3(p.model[2]))));
  if (!textured) return;  // its program samples nothing
  glActiveTexture(GL_TEXTURE0);
  unsigned texture = m->textureImage ? textures_.get(*m->textureImage).id : textures_.get(m->texture).id;
  glBindTexture(GL_TEXTURE_2D, texture);
}

void GLRenderer::drawRun(const Prepared& p) {
  glDrawElements(GL_TRIANGLES, p.run.indexCount, GL_UNSIGNED_INT,
                 reinterpret_cast<void*>(static_cast<uintptr_t>(p.run.firstIndex) * sizeof(uint32_t)));
}

void GLRenderer::drawSky(const RenderFrame& frame, const Matrix4& viewProj, const Vector3& cameraPosition) {
  static const Material defaultSky = [] {
    Material m("Default sky");
    m.shader = Material::Shader::Skybox;
    return m;
  }();
  const Material* m = frame.settings.skybox ? frame.settings.skybox.get() : &defaultSky;
  SkyColours colours;
  if (m->shader == Material::Shader::Skybox) {
    colours.top = rgb(m->skyTop);
    colours.horizon = rgb(m->skyHorizon);
    colours.bottom = rgb(m->skyBottom);
  } else {
    // Any other material as a sky: its colour, darker overhead.
    colours.top = rgb(m->color) * 0.7f;
    colours.horizon = rgb(m->color);
    colours.bottom = rgb(m->color) * 0.5f;
  }
  colours.fog = frame.settings.fog;
  colours.fogColor = frame.settings.fog ? rgb(frame.settings.fogColor) : Vector3(0);
  glActiveTexture(GL_TEXTURE2);
  if (!skyRamp_) {
    glGenTextures(1, &skyRamp_);
    glBindTexture(GL_TEXTURE_2D, skyRamp_);
    useLinearClampedSampling();
  }
  glBindTexture(GL_TEXTURE_2D, skyRamp_);
  if (!skyRampColours_ || !(*skyRampColours_ == colours)) {
    std::vector<uint8_t> texels = SkyRamp::build(colours);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, SkyRamp::kSize, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    skyRampColours_ = colours;
  }
  sky_->use();
  sky_->set("uSkyRamp", 2);
  sky_->set("uInverseViewProj", glm::inverse(viewProj));  // used per corner only
  sky_->set("uCameraPosition", cameraPosition);
  Vector3 toward = -frame.light.direction;
  sky_->set("uTowardSun", glm::length(toward) > 1e-6f ? glm::normalize(toward) : Vector3(0, 1, 0));
  sky_->set("uSunColor", frame.light.present ? rgb(frame.light.color) * frame.light.intensity : Vector3(0));
  // At the far plane behind everything drawn so far: only the gaps are shaded.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
  glActiveTexture(GL_TEXTURE0);
  ++stats_.drawCalls;
}

void GLRenderer::drawView(const RenderFrame& frame, const RenderView& view, const std::vector<Prepared>& items, int w,
                          int h, bool shadowed) {
  Matrix4 viewProj = clearView(view, w, h);
  beginViewUniforms(frame, view, viewProj, shadowed);
  std::vector<const Prepared*> opaque, seeThrough;
  std::vector<Prepared> farCopies;
  farCopies.reserve(items.size());  // never moves: the lists point into it
  collectVisible(view, viewProj, items, farCopies, opaque, seeThrough);
  drawOpaque(opaque, shadowed);
  // The sky after the opaque surfaces: only the gaps they left are shaded.
  if (view.clearFlags == Camera::ClearFlags::Skybox) {
    drawSky(frame, viewProj, view.position);
    surface_ = nullptr;  // the next surface puts its program back in use
  }
  // Marks on the road before see-through surfaces, so that those cover them.
  if (!frame.strips.empty()) {
    drawStrips(frame, view, viewProj);
    surface_ = nullptr;
  }
  drawSeeThrough(seeThrough, shadowed);
  drawParticles(frame, view, viewProj);
  glFrontFace(GL_CCW);
}

Matrix4 GLRenderer::clearView(const RenderView& view, int w, int h) {
  Matrix4 proj = projection(view, w, h);
  glDepthMask(GL_TRUE);
  switch (view.clearFlags) {
    case Camera::ClearFlags::Skybox:
    case Camera::ClearFlags::DepthOnly:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case Camera::ClearFlags::SolidColor:
      glClearColor(view.background.r, view.background.g, view.background.b, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
  }
  return proj * view.worldToCamera;
}

void GLRenderer::beginViewUniforms(const RenderFrame& frame, const RenderView& view, const Matrix4& viewProj,
                                   bool shadowed) {
  viewState_.frame = &frame;
  viewState_.view = &view;
  viewState_.viewProj = viewProj;
  viewState_.shadowed = shadowed;
  viewState_.fogMode = frame.settings.fog ? static_cast<int>(frame.settings.fogMode) + 1 : 0;
  ++viewState_.stamp;
  surface_ = nullptr;
  if (shadowed) {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap_.texture());
  }
}

GLShader& GLRenderer::useSurface(int shadowTaps, bool lit, bool textured) {
  const int quality = std::clamp(viewState_.frame->quality, 0, 2);
  const int tapsCode = shadowTaps >= 4 ? 2 : shadowTaps > 0 ? 1 : 0;
  const int key = (((quality * 3 + tapsCode) * 4 + viewState_.fogMode) * 2 + (lit ? 1 : 0)) * 2 + (textured ? 1 : 0);
  SurfaceProgram& program = surfaces_[key];
  if (!program.shader) {
    std::string defines = "#version 330 core\n#define QUALITY " + std::to_string(quality) + "\n#define SHADOW_TAPS " +
                          std::to_string(tapsCode == 2 ? 4 : tapsCode) + "\n#define FOG_MODE " +
                          std::to_string(viewState_.fogMode) + "\n#define LIT " + (lit ? "1" : "0") +
                          "\n#define TEXTURED " + (textured ? "1" : "0") + "\n";
    std::string vertex = defines + shaders::kSurfaceVertex, fragment = defines + shaders::kSurfaceFragment;
    program.shader = std::make_unique<GLShader>("surface (key " + std::to_string(key) + ")", vertex.c_str(), fragment.c_str());
    program.shader->use();
    program.shader->set("uTexture", 0);
    program.shader->set("uShadowMap", 1);
  }
  if (surface_ != program.shader.get()) {
    surface_ = program.shader.get();
    surface_->use();
  }
  if (program.viewStamp != viewState_.stamp) {
    program.viewStamp = viewState_.stamp;
    setViewUniforms(*surface_);
  }
  return *surface_;
}

void GLRenderer::setViewUniforms(GLShader& shader) {
  const RenderFrame& frame = *viewState_.frame;
  shader.set("uViewProj", viewState_.viewProj);
  shader.set("uCameraPosition", viewState_.view->position);
  shader.set("uSunDirection", frame.light.direction);
  shader.set("uSunColor", frame.light.present ? rgb(frame.light.color) * frame.light.intensity : Vector3(0));
  shader.set("uAmbient", rgb(frame.settings.ambientLight));
  shader.set("uFogColor", rgb(frame.settings.fogColor));
  shader.set("uFogParams", Vector3(frame.settings.fogDensity, frame.settings.fogStartDistance, frame.settings.fogEndDistance));
  if (viewState_.shadowed) {
    shader.set("uLightViewProj", shadowMap_.lightViewProj());
    shader.set("uShadowStrength", Mathf::Clamp01(frame.light.shadowStrength));
    shader.set("uShadowTexel", 1.0f / static_cast<float>(shadowMap_.size()));
    shader.set("uShadowNormalOffset", 2.0f * shadowMap_.extent() / static_cast<float>(shadowMap_.size()));
  }
}

void GLRenderer::collectVisible(const RenderView& view, const Matrix4& viewProj, const std::vector<Prepared>& items,
                                std::vector<Prepared>& farCopies, std::vector<const Prepared*>& opaque,
                                std::vector<const Prepared*>& seeThrough) {
  Frustum frustum(viewProj);
  // A piece that would cover less than about a pixel at this distance is not drawn: far coins,
  // posts and props cost a draw each and shade nothing visible. Small pieces also end at the
  // quality's draw distance, where fog and size leave little of them.
  float pixelAngle = Mathf::Clamp(view.fieldOfView, 1.0f, 179.0f) * Mathf::Deg2Rad / 720.0f;
  const RenderSettingsValues& settings = viewState_.frame->settings;
  const bool fogBand = fogCulling_ && view.clearFlags == Camera::ClearFlags::Skybox;
  for (const Prepared& p : items) {
    if (!(view.cullingMask & (1 << (p.item->layer & 31)))) continue;
    float distance = glm::length(p.centre - view.position);
    if (!frustum.visible(p.centre, p.radius) || p.radius < distance * pixelAngle * 0.75f ||
        (p.radius < kSmallRadius && distance > quality_.smallRange)) {
      ++stats_.culled;
      continue;
    }
    // Wholly in the fog's colour, where the sky behind it has that colour too (a view cleared
    // to a plain colour has no such band). See-through surfaces stay: they blend over what is
    // behind them.
    if (fogBand && !p.transparent && FogReach::hides(settings, distance - p.radius, p.top - view.position.y)) {
      ++stats_.culled;
      ++stats_.fogged;
      continue;
    }
    const Prepared* drawn = &p;
    // Its bounds and placement stay the near model's: the far one has the same outline.
    if (p.farMesh && DetailLevel::useFar(p.radius, distance, view.fieldOfView)) {
      Prepared& far = farCopies.emplace_back(p);
      far.mesh = p.farMesh;
      far.run = p.farRun;
      drawn = &far;
      ++stats_.farDetail;
    }
    (p.transparent ? seeThrough : opaque).push_back(drawn);
  }
  // Near to far, so that the depth test spares the shading of hidden surfaces; huge pieces (the
  // ground, terrain) last, as nearly everything stands in front of them.
  auto distance = [&](const Prepared* p) {
    return glm::length(p->centre - view.position) + (p->radius > 50 ? 1e6f : 0.0f);
  };
  std::sort(opaque.begin(), opaque.end(), [&](const Prepared* a, const Prepared* b) { return distance(a) < distance(b); });
  std::sort(seeThrough.begin(), seeThrough.end(), [&](const Prepared* a, const Prepared* b) {
    return glm::length(a->centre - view.position) > glm::length(b->centre - view.position);
  });
}

void GLRenderer::drawOpaque(const std::vector<const Prepared*>& opaque, bool shadowed) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);
  for (const Prepared* p : opaque) {
    // The meshes wind clockwise on screen in this left-handed world; a mirrored one the other way.
    glFrontFace(p->mirrored ? GL_CCW : GL_CW);
    setSurface(*p, shadowed);
    glBindVertexArray(p->mesh->vao);
    drawRun(*p);
    ++stats_.drawCalls;
    stats_.triangles += p->run.indexCount / 3;
    // A software rasteriser starts on a frame's triangles only when they are flushed to it: handed
    // over in parts, its threads shade the first while this thread sets up the next, instead of
    // waiting for the whole picture. Only into a target of the renderer's own (every level when
    // the window has no depth buffer): there it gained (quality 0 on two cores, 360 frames, four
    // runs in turns: 35.0 to 45.7 fps; quality 2 in its full-size target, three runs each:
    // 30.3-32.2 fps with the parts, 22.9-25.2 without), drawn straight into the window it lost
    // (quality 1: 28.9 to 24.9).
    if (handOver_ && ++opaqueSinceFlush_ == kDrawsPerHandOver) {
      glFlush();
      opaqueSinceFlush_ = 0;
      ++stats_.handOvers;
    }
  }
}

void GLRenderer::drawSeeThrough(const std::vector<const Prepared*>& seeThrough, bool shadowed) {
  if (seeThrough.empty()) return;
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  for (const Prepared* p : seeThrough) {
    bool additive = p->material && p->material->shader == Material::Shader::Additive;
    glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    glFrontFace(p->mirrored ? GL_CCW : GL_CW);
    setSurface(*p, shadowed);
    glBindVertexArray(p->mesh->vao);
    drawRun(*p);
    ++stats_.drawCalls;
    stats_.triangles += p->run.indexCount / 3;
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void GLRenderer::useParticleProgram(const RenderFrame& frame, const RenderView& view, const Matrix4& viewProj) {
  particle_->use();
  particle_->set("uViewProj", viewProj);
  const Matrix4& v = view.worldToCamera;
  particle_->set("uCameraRight", Vector3(v[0][0], v[1][0], v[2][0]));
  particle_->set("uCameraUp", Vector3(v[0][1], v[1][1], v[2][1]));
  particle_->set("uCameraPosition", view.position);
  particle_->set("uFogMode", frame.settings.fog ? static_cast<int>(frame.settings.fogMode) + 1 : 0);
  particle_->set("uFogParams", Vector3(frame.settings.fogDensity, frame.settings.fogStartDistance, frame.settings.fogEndDistance));
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
}

// Ground strips through the particle program: with no size a vertex stays where it is, and its
// corner coordinate (the `across` of the strip) softens the strip's edges as it does a particle's.
void GLRenderer::drawStrips(const RenderFrame& frame, const RenderView& view, const Matrix4& viewProj) {
  if (frame.strips.empty()) return;
  useParticleProgram(frame, view, viewProj);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1, -2);  // in front of the road they lie on
  std::vector<float> data;
  for (const RenderStripBatch& batch : frame.strips) {
    if (!(view.cullingMask & (1 << (batch.layer & 31)))) continue;
    data.clear();
    data.reserve(batch.vertices.size() * 10);
    for (const RenderStripVertex& v : batch.vertices)
      data.insert(data.end(), {v.position.x, v.position.y, v.position.z, v.across * 0.45f, 0.0f, v.color.r, v.color.g,
                               v.color.b, v.color.a, 0.0f});
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch.vertices.size()));
    ++stats_.drawCalls;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void GLRenderer::drawParticles(const RenderFrame& frame, const RenderView& view, const Matrix4& viewProj) {
  if (frame.particles.empty()) return;
  useParticleProgram(frame, view, viewProj);
  static const float corners[6][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  std::vector<float> data;
  for (const RenderParticleBatch& batch : frame.particles) {
    if (!(view.cullingMask & (1 << (batch.layer & 31)))) continue;
    data.clear();
    data.reserve(batch.particles.size() * 60);
    for (const RenderParticle& p : batch.particles)
      for (const auto& c : corners)
        data.insert(data.end(), {p.position.x, p.position.y, p.position.z, c[0], c[1], p.color.r, p.color.g, p.color.b,
                                 p.color.a, p.size});
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STREAM_DRAW);
    glBlendFunc(GL_SRC_ALPHA, batch.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch.particles.size() * 6));
    stats_.particles += static_cast<int>(batch.particles.size());
    ++stats_.drawCalls;
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

}  // namespace engine

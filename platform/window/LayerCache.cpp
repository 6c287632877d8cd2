#include "platform/window/LayerCache.h"

#include <imgui.h>
#include <imgui_internal.h>  // ImDrawList::_ResetForNewFrame: a draw list of our own
#include <backends/imgui_impl_opengl3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/window/GLHeaders.h"
#include "platform/window/GLTextureSampling.h"

namespace engine {

namespace {

constexpr int64_t kForgetAfterFrames = 60;
constexpr int kLargestSide = 2048;

// Colour divided by alpha again, so that the texture blends as every other UI draw does (a
// change of blending would split the UI's draws and cost a software rasteriser a state change
// each; the error of the division at eight bits is multiplied back by the same alpha).
void unpremultiply(std::vector<unsigned char>& rgba) {
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
    unsigned a = rgba[i + 3];
    if (a == 0 || a == 255) continue;
    for (size_t k = 0; k < 3; ++k) rgba[i + k] = static_cast<unsigned char>(std::min(255u, (rgba[i + k] * 255u + a / 2) / a));
  }
}

}  // namespace

LayerCache::~LayerCache() {
  for (auto& [key, entry] : entries_)
    if (entry.texture) glDeleteTextures(1, &entry.texture);
}

void LayerCache::beginFrame() {
  ++frame_;
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (frame_ - it->second.lastFrame > kForgetAfterFrames) {
      if (it->second.texture) glDeleteTextures(1, &it->second.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

int LayerCache::textures() const {
  int n = 0;
  for (const auto& [key, entry] : entries_) n += entry.texture ? 1 : 0;
  return n;
}

void LayerCache::draw(ImDrawList* list, const std::string& key, float x0, float y0, float x1, float y1, float alpha,
                      const Painter& paint) {
  // Whole pixels round the shape, with one to spare for the edges' smoothing.
  int left = static_cast<int>(std::floor(x0)) - 1, top = static_cast<int>(std::floor(y0)) - 1;
  int width = static_cast<int>(std::ceil(x1)) + 1 - left, height = static_cast<int>(std::ceil(y1)) + 1 - top;
  if (!enabled_ || width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide) {
    paint(list, alpha);
    return;
  }
  // The texture holds the shape at its place within a pixel: the same shape a fraction of a
  // pixel further on is another picture.
  char within[48];
  std::snprintf(within, sizeof within, "@%.3f,%.3f %dx%d|", x0 - std::floor(x0), y0 - std::floor(y0), width, height);
  auto [it, added] = entries_.try_emplace(within + key);
  Entry& entry = it->second;
  // A shape seen for the first time may be on its way somewhere (growing, sliding, changing
  // colour): it is baked only when it comes again in the next frame.
  bool steady = !added && entry.lastFrame == frame_ - 1;
  entry.lastFrame = frame_;
  if (!entry.texture && !entry.failed && steady) {
    entry.texture = bake(left, top, width, height, paint);
    entry.failed = !entry.texture;
  }
  if (!entry.texture) {
    paint(list, alpha);
    return;
  }
  auto a = static_cast<ImU32>(std::clamp(alpha, 0.0f, 1.0f) * 255.0f + 0.5f);
  ImVec2 p0(static_cast<float>(left), static_cast<float>(top));
  ImVec2 p1(p0.x + static_cast<float>(width), p0.y + static_cast<float>(height));
  // The picture's first row is its bottom, as GL draws into textures.
  list->AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(entry.texture)), p0, p1, ImVec2(0, 1),
                 ImVec2(1, 0), IM_COL32(255, 255, 255, a));
}

unsigned LayerCache::bake(int x, int y, int width, int height, const Painter& paint) {
  ImDrawList layers(ImGui::GetDrawListSharedData());
  layers._ResetForNewFrame();
  ImVec2 origin(static_cast<float>(x), static_cast<float>(y));
  layers.PushClipRect(origin, ImVec2(origin.x + static_cast<float>(width), origin.y + static_cast<float>(height)));
  layers.PushTextureID(ImGui::GetIO().Fonts->TexID);
  paint(&layers, 1.0f);

  GLint framebuffer = 0, texture2d = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture2d);
  GLfloat clear[4];
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
  GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);

  GLuint texture = 0, fbo = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // Drawn back where it was made, texel for pixel (linear, as the font atlas: one shader for both).
  useLinearClampedSampling();
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (complete) {
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    // ImGui blends colour by the source's alpha and alpha by one, so on a clear target the
    // layers leave colour times alpha: premultiplied.
    ImDrawList* lists[] = {&layers};
    ImDrawData data;
    data.Valid = true;
    data.CmdListsCount = 1;
    data.CmdLists = lists;
    data.TotalVtxCount = layers.VtxBuffer.Size;
    data.TotalIdxCount = layers.IdxBuffer.Size;
    data.DisplayPos = origin;
    data.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
    data.FramebufferScale = ImVec2(1, 1);
    ImGui_ImplOpenGL3_RenderDrawData(&data);
  }
  if (complete) {
    std::vector<unsigned char> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    GLint packAlignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
    unpremultiply(rgba);
    GLint unpackAlignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpackAlignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignment);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
  glDeleteFramebuffers(1, &fbo);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture2d));
  glClearColor(clear[0], clear[1], clear[2], clear[3]);
  if (scissor) glEnable(GL_SCISSOR_TEST);
  if (!complete) {
    glDeleteTextures(1, &texture);
    return 0;
  }
  return texture;
}

}  // namespace engine

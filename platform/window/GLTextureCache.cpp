/*
 * Hands out GL textures by path or image name, making each on its first request and keeping it
 * until the cache is destroyed. A request looks in the shared map first; on a miss the pixels come
 * from a generator, an image file or a model's image, and all of them go through upload(). An id
 * of 0 marks a failure on the way, which the path lookup turns into a white texel. The GL context
 * must be current for lookups that miss and for destruction.
 */
#include "platform/window/GLTextureCache.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/io/Log.h"
#include "platform/render/Model.h"
#include "platform/window/GLHeaders.h"
#include "platform/window/ImageFile.h"

namespace engine {

GLTextureCache::GLTextureCache(std::string contentDir) : contentDir_(std::move(contentDir)) {}

GLTextureCache::~GLTextureCache() {
  for (auto& [path, t] : textures_) glDeleteTextures(1, &t.id);
}

// Leaves the new texture bound to GL_TEXTURE_2D and the unpack alignment at 1.
GLTexture GLTextureCache::upload(const unsigned char* rgba, int width, int height, bool mipmaps) {
  GLTexture t;
  t.width = width;
  t.height = height;
  glGenTextures(1, &t.id);
  glBindTexture(GL_TEXTURE_2D, t.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  if (mipmaps) {
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  } else {
    // GL's default minifying filter expects mipmaps; without this line a texture that has none
    // would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  }
  return t;
}

GLTexture GLTextureCache::generate(const std::string& name) {
  const int n = name == "builtin:white" ? 1 : 128;
  // Filling with 255 makes every texel opaque, since put() writes only the three colours, and is
  // all that the 1 x 1 white needs.
  std::vector<uint8_t> px(static_cast<size_t>(n * n * 4), 255);
  auto put = [&](int x, int y, float v) {
    uint8_t g = static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    size_t i = static_cast<size_t>((y * n + x) * 4);
    px[i] = px[i + 1] = px[i + 2] = g;
  };
  // A small deterministic hash for the noisy ones.
  auto hash = [](int x, int y) {
    // Unsigned arithmetic wraps, so the same texel gives the same value in every run.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
  };
  for (int y = 0; y < n && n > 1; ++y)
    for (int x = 0; x < n; ++x) {
      // Squares of 16 texels: (20, 5) gives 1 + 0, odd, so white; (5, 5) gives 0, so 0.78, stored
      // as 199. The period of 32 divides 128, so repeats join without a seam.
      if (name == "builtin:checker") put(x, y, ((x / 16 + y / 16) % 2) ? 1.0f : 0.78f);
      else if (name == "builtin:grid") put(x, y, (x % 32 < 2 || y % 32 < 2) ? 0.7f : 1.0f);
      else if (name == "builtin:stripes") put(x, y, ((x + y) / 16) % 2 ? 1.0f : 0.2f);
      else if (name == "builtin:noise") put(x, y, 0.85f + 0.15f * hash(x, y));
      else if (name == "builtin:asphalt") put(x, y, 0.8f + 0.12f * hash(x, y) + 0.08f * hash(x / 4, y / 4));
      else return GLTexture{};
    }
  return upload(px.data(), n, n, n > 1);
}

const GLTexture& GLTextureCache::get(const ModelImage& image) {
  auto it = textures_.find(image.name);
  if (it != textures_.end()) return it->second;
  // Image names share the map with paths, so a name equal to a cached path returns that path's
  // texture.
  return textures_.emplace(image.name, upload(image.rgba.data(), image.width, image.height, true)).first->second;
}

const GLTexture& GLTextureCache::get(const std::string& path) {
  auto it = textures_.find(path);
  if (it != textures_.end()) return it->second;
  GLTexture t;
  if (path.rfind("builtin:", 0) == 0) {
    t = generate(path);
    if (!t.id) Log::warning("Texture \"" + path + "\" is not a built-in texture; drawing it white");
  } else {
    std::string full = !path.empty() && path[0] == '/' ? path : contentDir_ + "/" + path;
    std::string problem;
    if (std::optional<ImageFile> image = ImageFile::read(full, &problem))
      t = upload(image->rgba.data(), image->width, image->height, true);
    else
      Log::warning("Texture cannot be loaded, drawing it white: " + problem);
  }
  if (!t.id) {
    static const uint8_t whitePixel[4] = {255, 255, 255, 255};
    t = upload(whitePixel, 1, 1, false);
  }
  return textures_.emplace(path, t).first->second;
}

}  // namespace engine

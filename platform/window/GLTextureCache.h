#pragma once
// Textures on the GPU, loaded once by path from the content folder (PNG, JPEG... through stb),
// shared by the 3D renderer and the UI. Names starting "builtin:" are generated: "builtin:white",
// "builtin:checker", "builtin:grid", "builtin:stripes", "builtin:noise", "builtin:asphalt".
// A texture that cannot be loaded is reported once and drawn white.
#include <map>
#include <string>

namespace engine {

struct ModelImage;

struct GLTexture {
  unsigned id = 0;
  int width = 1, height = 1;
};

class GLTextureCache {
 public:
  explicit GLTextureCache(std::string contentDir);
  ~GLTextureCache();
  GLTextureCache(const GLTextureCache&) = delete;
  GLTextureCache& operator=(const GLTextureCache&) = delete;

  /// The texture at `path` (relative to the content folder, or absolute).
  const GLTexture& get(const std::string& path);
  /// An image embedded in a model, under its name. glTF's texture rows run top first, as the
  /// image's do, so it is uploaded unflipped.
  const GLTexture& get(const ModelImage& image);
  const GLTexture& white() { return get("builtin:white"); }

 private:
  GLTexture upload(const unsigned char* rgba, int width, int height, bool mipmaps);
  GLTexture generate(const std::string& name);

  std::string contentDir_;
  std::map<std::string, GLTexture> textures_;
};

}  // namespace engine

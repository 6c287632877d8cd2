#pragma once
// UI shapes made of several layers, drawn once into a texture of their own and shown from it
// afterwards. A skinned button is its drop shadow, its border, its shaded fill and its gloss; a
// title its shadow, an outline of eight offset copies of the letters and the letters: each a
// pass over the same pixels, which a software rasteriser pays for in every frame, plus the many
// thin triangles of rounded shapes. A shape that looks the same in two frames running is drawn
// into a texture (its layers composed there as they are on the screen) and later frames draw it
// as one quad, faded as a whole, blended as every other UI draw. A shape that is not drawn for
// a second gives its texture back.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

struct ImDrawList;

namespace engine {

class LayerCache {
 public:
  /// Draws a shape's layers into `list` where they go on the screen, every colour's alpha
  /// multiplied by `alpha`.
  using Painter = std::function<void(ImDrawList* list, float alpha)>;

  LayerCache() = default;
  /// Needs the GL context the textures were made in to be current.
  ~LayerCache();
  LayerCache(const LayerCache&) = delete;
  LayerCache& operator=(const LayerCache&) = delete;

  /// Starts a frame: shapes not drawn for a while are forgotten.
  void beginFrame();
  /// Draws the shape `key` (everything that decides its look but its place and fade) whose
  /// layers stay within the screen rectangle from (x0, y0) to (x1, y1): from its texture when
  /// it has one, else through `paint`.
  void draw(ImDrawList* list, const std::string& key, float x0, float y0, float x1, float y1, float alpha,
            const Painter& paint);

  /// Off: every shape is drawn through its painter (to compare the two).
  void setEnabled(bool on) { enabled_ = on; }
  /// Shapes drawn from a texture of their own now.
  int textures() const;

 private:
  struct Entry {
    unsigned texture = 0;
    int64_t lastFrame = 0;
    bool failed = false;  // no texture could be made: drawn through its painter
  };
  /// The texture of a shape's layers over the screen pixels from (x, y), `width` x `height`,
  /// or 0 when it cannot be made.
  static unsigned bake(int x, int y, int width, int height, const Painter& paint);

  std::unordered_map<std::string, Entry> entries_;
  int64_t frame_ = 0;
  bool enabled_ = true;
};

}  // namespace engine

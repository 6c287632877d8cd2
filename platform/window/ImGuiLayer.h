#pragma once
// Dear ImGui as the UI's drawing layer: its context, the game's font (DejaVu Sans, regular and
// bold, baked at two sizes and scaled between them) and the OpenGL 3 back end. Only ImGui's
// draw lists are used; ImGui's own windows, widgets and input are not.
struct ImFont;

namespace engine {

class ImGuiLayer {
 public:
  /// Needs a current OpenGL 3.3 context.
  ImGuiLayer();
  ~ImGuiLayer();
  ImGuiLayer(const ImGuiLayer&) = delete;
  ImGuiLayer& operator=(const ImGuiLayer&) = delete;

  void beginFrame(int width, int height, float deltaSeconds);
  /// Renders what was drawn since beginFrame into the current framebuffer.
  void endFrame();

  /// The baked font best suited to text `pixelSize` high.
  ImFont* font(bool bold, float pixelSize) const;
  bool hasGameFont() const { return hasGameFont_; }

 private:
  static constexpr int kSizes = 2;
  ImFont* regular_[kSizes] = {};
  ImFont* bold_[kSizes] = {};
  bool hasGameFont_ = false;
};

}  // namespace engine

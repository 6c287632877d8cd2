#pragma once
// Dear ImGui as the UI's drawing layer: its context, the game's font (DejaVu Sans, regular and
// bold, baked at two sizes and scaled between them), the display fonts that UI skins name for
// titles (loaded from the content folder the first time a title asks for one) and the OpenGL 3
// back end. Only ImGui's draw lists are used; ImGui's own windows, widgets and input are not.
#include <map>
#include <string>
#include <vector>

struct ImFont;

namespace engine {

class ImGuiLayer {
 public:
  /// Needs a current OpenGL 3.3 context.
  explicit ImGuiLayer(std::string contentDir = {});
  ~ImGuiLayer();
  ImGuiLayer(const ImGuiLayer&) = delete;
  ImGuiLayer& operator=(const ImGuiLayer&) = delete;

  void beginFrame(int width, int height, float deltaSeconds);
  /// Renders what was drawn since beginFrame into the current framebuffer.
  void endFrame();

  /// The baked font best suited to text `pixelSize` high.
  ImFont* font(bool bold, float pixelSize) const;
  bool hasGameFont() const { return hasGameFont_; }
  /// The display font at `path` (in the content folder) best suited to `pixelSize`, or null
  /// while it is not loaded yet: the first ask queues it for the next frame (ImGui's font atlas
  /// cannot change inside a frame). A font that cannot be read is reported once and stays null.
  ImFont* displayFont(const std::string& path, float pixelSize);

 private:
  static constexpr int kSizes = 2;
  ImFont* regular_[kSizes] = {};
  ImFont* bold_[kSizes] = {};
  bool hasGameFont_ = false;

  void loadQueuedFonts();
  struct DisplayFont {
    ImFont* sizes[kSizes] = {};
    bool failed = false;
  };
  std::string contentDir_;
  std::map<std::string, DisplayFont> display_;
  std::vector<std::string> queued_;
};

}  // namespace engine

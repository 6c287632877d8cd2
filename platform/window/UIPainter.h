#pragma once
// Draws the laid-out UI (see UILayout) into ImGui's background draw list: images with their
// sprites, tints and fills (horizontal and vertical bars are clipped shapes, radial fills are
// pie fans), texts wrapped and aligned in their rectangles, sliders, and the looks of buttons
// (tinted by state, pressed ones drawn slightly smaller). Canvas-group fades multiply alphas.
#include <string>
#include <vector>

#include "platform/ui/UILayout.h"

struct ImDrawList;

namespace engine {

class GLTextureCache;
class ImGuiLayer;
class Image;
class Text;

class UIPainter {
 public:
  UIPainter(ImGuiLayer& imgui, GLTextureCache& textures) : imgui_(imgui), textures_(textures) {}

  void paint(const std::vector<UIElement>& elements);

  /// Breaks `text` into lines no wider than `maxWidth` pixels at `pixelSize` (0: no limit);
  /// explicit line breaks are kept.
  static std::vector<std::string> wrap(const void* font, float pixelSize, const std::string& text, float maxWidth);

 private:
  void paintImage(ImDrawList* list, const UIElement& e, const Image& image);
  void paintText(ImDrawList* list, const UIElement& e, const Text& text);
  void paintSlider(ImDrawList* list, const UIElement& e);
  /// The ring round the control that keyboard and pad navigation focus, while it is shown.
  void paintFocus(ImDrawList* list, const std::vector<UIElement>& elements);

  ImGuiLayer& imgui_;
  GLTextureCache& textures_;
};

}  // namespace engine

#pragma once
// Draws the laid-out UI (see UILayout) into ImGui's background draw list: images with their
// sprites, tints and fills (horizontal and vertical bars are clipped shapes, radial fills are
// pie fans), texts wrapped and aligned in their rectangles, vector icons, sliders, and the looks
// of buttons. An image that names a style of its canvas's skin is drawn in it (shadow, border,
// gradient, gloss, rounded corners) and a button on it shows its state as the skin says; without
// a skin buttons are tinted by state and pressed ones drawn slightly smaller. Titles use the
// skin's display font and colours. Canvas-group fades and entrances multiply alphas.
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/ui/UILayout.h"

struct ImDrawList;

namespace engine {

class GLTextureCache;
class ImGuiLayer;
class Icon;
struct IconShape;
class Image;
class Text;
class UISkin;
struct UIStyle;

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
  void paintIcon(ImDrawList* list, const UIElement& e, const Icon& icon);
  void drawIcon(ImDrawList* list, const UIRect& r, const IconShape& shape, const Color& colour, float alpha);
  /// A styled rectangle: shadow, border, vertical gradient and gloss, all rounded alike.
  void paintStyled(ImDrawList* list, const UIRect& r, const UIStyle& look, const Color& tint, float alpha, float scale);
  /// A style the skin does not have is reported once per name, then drawn plain.
  const UIStyle* styleFor(const UISkin* skin, const std::string& name);
  /// The ring round the control that keyboard and pad navigation focus, while it is shown.
  void paintFocus(ImDrawList* list, const std::vector<UIElement>& elements);

  ImGuiLayer& imgui_;
  GLTextureCache& textures_;
  std::vector<std::string> reportedStyles_;
};

}  // namespace engine

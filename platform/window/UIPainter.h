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
#include "platform/window/LayerCache.h"

struct ImDrawList;
struct ImFont;
struct ImVec2;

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
  /// Skinned shapes, titles and icons drawn once and shown from a texture (on by default; off
  /// draws every layer in every frame).
  LayerCache& layers() { return layers_; }

  /// Breaks `text` into lines no wider than `maxWidth` pixels at `pixelSize` (0: no limit);
  /// explicit line breaks are kept.
  static std::vector<std::string> wrap(const void* font, float pixelSize, const std::string& text, float maxWidth);

 private:
  void paintImage(ImDrawList* list, const UIElement& e, const Image& image);
  void paintText(ImDrawList* list, const UIElement& e, const Text& text);
  /// One line of a title in the skin's look, its top left at `pos` (whole pixels), `width` wide.
  void paintTitleLine(ImDrawList* list, const UIElement& e, const Text& text, ImFont* font, float size, ImVec2 pos,
                      float width, const std::string& line);
  void paintSlider(ImDrawList* list, const UIElement& e);
  void paintIcon(ImDrawList* list, const UIElement& e, const Icon& icon);
  /// An icon, from the layer cache.
  void paintIconShape(ImDrawList* list, const UIRect& r, const IconShape& shape, const Color& colour, float alpha);
  static void drawIcon(ImDrawList* list, const UIRect& r, const IconShape& shape, const Color& colour, float alpha);
  /// A styled rectangle: shadow, border, vertical gradient and gloss, all rounded alike; from
  /// the layer cache when it has more than its fill.
  void paintStyled(ImDrawList* list, const UIRect& r, const UIStyle& look, const Color& tint, float alpha, float scale);
  static void drawStyled(ImDrawList* list, const UIRect& r, const UIStyle& look, const Color& tint, float alpha,
                         float scale);
  /// A style the skin does not have is reported once per name, then drawn plain.
  const UIStyle* styleFor(const UISkin* skin, const std::string& name);
  /// The ring round the control that keyboard and pad navigation focus, while it is shown.
  void paintFocus(ImDrawList* list, const std::vector<UIElement>& elements);

  ImGuiLayer& imgui_;
  GLTextureCache& textures_;
  std::vector<std::string> reportedStyles_;
  LayerCache layers_;
};

}  // namespace engine

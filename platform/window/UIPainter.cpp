/*
 * Paints a laid-out list of UI elements into ImGui's background draw list, in list order, and puts
 * the focus ring on top. An element's graphic picks its route (image, text or icon), and a slider
 * is added after it. Shapes with several layers, title lines and icons go through layers_, which
 * gets a key, bounds, an alpha and a callback that draws; plain shapes and partly filled bars go
 * straight to the list. The key has to name whatever shapes the picture apart from position and
 * alpha. Colours, fonts and button looks come from the canvas's skin, with plain fallbacks without
 * one.
 */
#include "platform/window/UIPainter.h"

#include <imgui.h>
#include <imgui_internal.h>  // ShadeVertsLinearColorGradientKeepAlpha: gradients on rounded shapes

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/io/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Icon.h"
#include "platform/ui/IconLibrary.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISkin.h"
#include "platform/ui/UISystem.h"
#include "platform/window/GLTextureCache.h"
#include "platform/window/ImGuiLayer.h"

namespace engine {

namespace {

// The channels are clamped after `alpha` is multiplied in, so colours brighter than 1 cannot spill
// into a neighbouring byte. The cache keys call this with alpha 1, which keeps an element's fade
// out of them.
ImU32 toU32(const Color& c, float alpha) {
  return ImGui::ColorConvertFloat4ToU32(
      ImVec4(Mathf::Clamp01(c.r), Mathf::Clamp01(c.g), Mathf::Clamp01(c.b), Mathf::Clamp01(c.a * alpha)));
}

Color multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

ImTextureID textureId(unsigned id) { return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(id)); }

// The point where a ray from the centre of `r` at `angle` (radians, 0 up, clockwise on screen)
// leaves the rectangle, or the ellipse inside it.
ImVec2 edgePoint(const UIRect& r, float angle, bool ellipse) {
  float cx = r.x + r.width / 2, cy = r.y + r.height / 2;
  float dx = std::sin(angle), dy = -std::cos(angle);
  if (ellipse) return ImVec2(cx + dx * r.width / 2, cy + dy * r.height / 2);
  // The ray meets a vertical side after tx and a horizontal one after ty; the nearer is the way
  // out. In a 200 by 100 rectangle at PI/2, tx is 100 and ty is 1e9, giving the middle of the
  // right side. The 1e9 stands in for a division by nearly zero.
  float tx = std::fabs(dx) > 1e-6f ? (r.width / 2) / std::fabs(dx) : 1e9f;
  float ty = std::fabs(dy) > 1e-6f ? (r.height / 2) / std::fabs(dy) : 1e9f;
  float t = std::min(tx, ty);
  return ImVec2(cx + dx * t, cy + dy * t);
}

// Null when the element has no canvas or the canvas has no skin; callers treat both as unskinned.
const UISkin* skinOf(const UIElement& e) { return e.canvas ? e.canvas->skin.get() : nullptr; }

// The button whose look an element follows: the one on it or on its nearest parent, within its canvas.
const Button* owningButton(const UIElement& e) {
  // The climb starts at the element's own object and passes over disabled buttons. The canvas's
  // object is tested for a button before the loop stops there, so a button on the canvas itself
  // counts, but nothing above it does.
  for (const Transform* t = e.object->transform(); t; t = t->parent()) {
    const GameObject* o = t->gameObject();
    if (auto* b = o->GetComponent<Button>(); b && b->enabled()) return b;
    if (e.canvas && o == e.canvas->gameObject()) break;
  }
  return nullptr;
}

// Shade 1 leaves the colour alone; 0.75 mixes in black with weight 0.25, and 1.25 mixes in white
// with the same weight.
Color shaded(const Color& c, float shade) {
  if (shade < 1) return mixColor(c, Color::black(), 1 - shade);
  if (shade > 1) return mixColor(c, Color::white(), shade - 1);
  return c;
}

// Twice the signed area; positive when the points run clockwise on a y-down screen.
float windingArea(const std::vector<ImVec2>& p) {
  // The shoelace sum, with the modulo closing the loop from the last point to the first. For
  // (0,0), (1,0), (1,1) the terms are 0, 1 and 0: the sum 1 is positive, so clockwise, and twice
  // the triangle's area of 0.5.
  float a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const ImVec2& u = p[i];
    const ImVec2& v = p[(i + 1) % p.size()];
    a += u.x * v.y - v.x * u.y;
  }
  return a;
}

}  // namespace

// Splits at newlines, then fills lines greedily with words. `fontPtr` must point to an ImFont. A
// maxWidth of zero or less turns wrapping off, and a single word wider than maxWidth stays whole
// on a line of its own. The result has at least one line: empty text gives one empty line.
std::vector<std::string> UIPainter::wrap(const void* fontPtr, float pixelSize, const std::string& text, float maxWidth) {
  const ImFont* font = static_cast<const ImFont*>(fontPtr);
  auto width = [&](const std::string& s) { return font->CalcTextSizeA(pixelSize, FLT_MAX, 0, s.c_str()).x; };
  std::vector<std::string> lines;
  size_t start = 0;
  // `<=` rather than `<` lets a text that ends in a newline yield its last, empty line: for "a\n"
  // start becomes 2, equal to the size, and an empty paragraph is added.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    std::string paragraph = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (maxWidth <= 0 || width(paragraph) <= maxWidth) {
      lines.push_back(paragraph);
    } else {
      std::string line;
      size_t i = 0;
      while (i < paragraph.size()) {
        size_t space = paragraph.find(' ', i);
        std::string word = paragraph.substr(i, space == std::string::npos ? std::string::npos : space - i);
        std::string candidate = line.empty() ? word : line + " " + word;
        // The check for an empty line keeps an overlong first word from pushing an empty line
        // before it. With maxWidth 100, a line measuring 60 whose candidate with the next word
        // measures 120 is pushed, and that word starts the next line; the space between them is
        // dropped.
        if (!line.empty() && width(candidate) > maxWidth) {
          lines.push_back(line);
          line = word;
        } else {
          line = candidate;
        }
        if (space == std::string::npos) break;
        i = space + 1;
      }
      // The loop pushes a line only when a further word overflows it, so the last one is still
      // waiting here.
      lines.push_back(line);
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

// Later elements cover earlier ones, so the order of `elements` is the stacking order.
// layers_.beginFrame() comes before the first draw through layers_, and the ring goes last so that
// no element hides it.
void UIPainter::paint(const std::vector<UIElement>& elements) {
  ImDrawList* list = ImGui::GetBackgroundDrawList();
  layers_.beginFrame();
  for (const UIElement& laid : elements) {
    if (laid.alpha <= 0.001f) continue;
    // A copy, so that the sink of a pressed button moves what is drawn and not the caller's
    // layout. paintFocus reads the original list, so its ring stays put while the button sinks.
    UIElement e = laid;
    // A held skinned button sinks with its label and icon.
    if (const UISkin* skin = skinOf(e))
      if (const Button* b = owningButton(e); b && b->pressed()) e.rect.y += skin->pressedSink * e.scale;
    if (auto* image = dynamic_cast<const Image*>(e.graphic)) paintImage(list, e, *image);
    else if (auto* text = dynamic_cast<const Text*>(e.graphic)) paintText(list, e, *text);
    else if (auto* icon = dynamic_cast<const Icon*>(e.graphic)) paintIcon(list, e, *icon);
    // Not part of the chain above: an element can have both a graphic and a slider, and the slider
    // then lies over the graphic.
    if (e.slider) paintSlider(list, e);
  }
  paintFocus(list, elements);
}

// Draws at most one ring, round the first element that belongs to the focused object, and returns.
// If that object is not in the list, nothing is drawn.
void UIPainter::paintFocus(ImDrawList* list, const std::vector<UIElement>& elements) {
  const UISystem* ui = UISystem::find();
  if (!ui || !ui->navigation().visible()) return;
  const GameObject* focused = ui->navigation().focused()->gameObject();
  for (const UIElement& e : elements) {
    if (e.object != focused) continue;
    // A bright ring just outside the control, thick enough to see across the room, with a dark
    // edge so it reads on light and dark buttons alike; its corners follow the control's.
    const UISkin* skin = skinOf(e);
    Color ring = skin ? skin->focusColor : Color{1.0f, 0.85f, 0.1f, 1};
    Color edge = skin ? skin->focusOutline : Color{0, 0, 0, 0.6f};
    // The gap and the width scale with the canvas but are held to at least 3 pixels, so the ring
    // stays visible on a small window.
    float gap = std::max(3.0f, (skin ? skin->focusGap : 8.0f) * e.scale);
    float thickness = std::max(3.0f, (skin ? skin->focusWidth : 6.0f) * e.scale);
    // A stroke is centred on its path, so the path sits half a thickness beyond the gap. With a
    // gap of 8 and a thickness of 6, grow is 11 and the ring covers about 8 to 14 pixels out from
    // the control.
    float grow = gap + thickness / 2;
    float corner = grow * 2;
    if (auto* image = dynamic_cast<const Image*>(e.graphic); image && skin) {
      // The sprite's style goes before the image's own, as in paintImage, so the ring follows the
      // shape that was drawn. Adding `grow` to that shape's radius keeps the two curves
      // concentric.
      const std::string& name = image->sprite && !image->sprite->style.empty() ? image->sprite->style : image->style;
      if (const UIStyle* style = skin->style(name))
        corner = (style->cornerRadius == UIStyle::kPill ? e.rect.height / 2 : style->cornerRadius * e.scale) + grow;
    }
    ImVec2 a(e.rect.x - grow, e.rect.y - grow), b(e.rect.x + e.rect.width + grow, e.rect.y + e.rect.height + grow);
    // The dark edge goes first and is 4 pixels thicker, so after the ring covers its middle about
    // 2 pixels remain on either side.
    list->AddRect(a, b, toU32(edge, e.alpha), corner, 0, thickness + 4);
    list->AddRect(a, b, toU32(ring, e.alpha), corner, 0, thickness);
    return;
  }
}

// Returns null for an empty name, a missing skin or an unknown style, and callers then draw a
// plain shape. An unknown style is asked for again on each paint, so reportedStyles_ limits the
// warning to one for a pair of skin and style name.
const UIStyle* UIPainter::styleFor(const UISkin* skin, const std::string& name) {
  if (name.empty() || !skin) return nullptr;
  if (const UIStyle* s = skin->style(name)) return s;
  std::string key = skin->name() + "/" + name;
  if (std::find(reportedStyles_.begin(), reportedStyles_.end(), key) == reportedStyles_.end()) {
    reportedStyles_.push_back(key);
    Log::warning("UI skin " + skin->name() + " has no style \"" + name + "\"; drawn as a plain shape");
  }
  return nullptr;
}

void UIPainter::paintStyled(ImDrawList* list, const UIRect& r, const UIStyle& look, const Color& tint, float alpha,
                            float scale) {
  // A border counts only if it has both width and some alpha, the same test drawStyled makes
  // before drawing one.
  bool layered = look.shadow > 0 || (look.borderWidth > 0 && look.border.a > 0) || look.gloss > 0;
  if (!layered) {  // one shape: no cheaper from a texture
    drawStyled(list, r, look, tint, alpha, scale);
    return;
  }
  char key[200];
  // Holds the values drawStyled reads, except the position and the alpha, which are passed
  // separately. A new style field that changes the drawing must be added here too, or two looks
  // that differ only in it would share a key.
  std::snprintf(key, sizeof key, "styled %.3f %.3f %.3f %.3f %.3f %.3f %.3f %08x %08x %08x %08x", r.width, r.height,
                scale, look.shadow, look.borderWidth, look.cornerRadius, look.gloss, toU32(look.border, 1),
                toU32(look.fill, 1), toU32(look.fillBottom, 1), toU32(tint, 1));
  // The shadow is the shape moved straight down, so the bounds grow at the bottom alone: a shadow
  // of 4 at scale 1.5 adds 6 pixels.
  float drop = look.shadow > 0 ? look.shadow * scale : 0.0f;
  layers_.draw(list, key, r.x, r.y, r.x + r.width, r.y + r.height + drop, alpha,
               [&](ImDrawList* into, float a) { drawStyled(into, r, look, tint, a, scale); });
}

// Paints from the bottom up: shadow, border, fill, gloss. The border is a full shape that the
// inset fill then covers, so a translucent fill lets the border's colour through.
void UIPainter::drawStyled(ImDrawList* list, const UIRect& r, const UIStyle& look, const Color& tint, float alpha,
                           float scale) {
  float rounding = look.cornerRadius == UIStyle::kPill ? std::min(r.width, r.height) / 2 : look.cornerRadius * scale;
  // No corner can be rounder than half the shorter side. On a 200 by 60 shape, a radius of 20 at
  // scale 2 asks for 40 and gets 30.
  rounding = std::min(rounding, std::min(r.width, r.height) / 2);
  ImVec2 a(r.x, r.y), b(r.x + r.width, r.y + r.height);
  if (look.shadow > 0) {
    float drop = look.shadow * scale;
    list->AddRectFilled(ImVec2(a.x, a.y + drop), ImVec2(b.x, b.y + drop), toU32(Color{0, 0, 0, 0.35f * tint.a}, alpha),
                        rounding);
  }
  float border = look.borderWidth * scale;
  if (border > 0 && look.border.a > 0) {
    list->AddRectFilled(a, b, toU32(multiply(look.border, tint), alpha), rounding);
    a = ImVec2(a.x + border, a.y + border);
    b = ImVec2(b.x - border, b.y - border);
    // Taking the border's width off the radius keeps the border equally thick round the corners.
    // When the border uses up the whole shape, the next check returns, so neither a fill nor a
    // gloss of negative size is drawn.
    rounding = std::max(0.0f, rounding - border);
    if (b.x <= a.x || b.y <= a.y) return;
  }
  // The fill is drawn in one colour, then its vertices are shaded top to bottom.
  int first = list->VtxBuffer.Size;
  list->AddRectFilled(a, b, IM_COL32_WHITE, rounding);
  // Recolours the vertices added since `first` according to their height, leaving earlier shapes
  // in the list alone. `first` must therefore be read just before the shape is added.
  ImGui::ShadeVertsLinearColorGradientKeepAlpha(list, first, list->VtxBuffer.Size, ImVec2(a.x, a.y), ImVec2(a.x, b.y),
                                                toU32(multiply(look.fill, tint), alpha),
                                                toU32(multiply(look.fillBottom, tint), alpha));
  // ShadeVerts keeps the alpha the shape was drawn with (opaque white): set it as the colours
  // say, top to bottom too (linear in height, so the triangles carry it exactly).
  float topAlpha = Mathf::Clamp01(look.fill.a * tint.a * alpha);
  float bottomAlpha = Mathf::Clamp01(look.fillBottom.a * tint.a * alpha);
  // With both ends opaque the vertices already have the right alpha, so the loop is skipped.
  if (topAlpha < 0.999f || bottomAlpha < 0.999f)
    for (int i = first; i < list->VtxBuffer.Size; ++i) {
      ImDrawVert& v = list->VtxBuffer[i];
      // The clamp covers the anti-aliasing vertices that lie slightly outside the shape, and the
      // lower bound of 1 prevents a division by almost nothing on very flat shapes.
      float t = Mathf::Clamp01((v.pos.y - a.y) / std::max(1.0f, b.y - a.y));
      float k = topAlpha + (bottomAlpha - topAlpha) * t;
      ImU32 a8 = (v.col >> IM_COL32_A_SHIFT) & 0xFF;
      // Scales the vertex's alpha instead of replacing it, so the transparent outer vertices of
      // ImGui's anti-aliased edge stay at 0 and the edge stays soft. Halfway between a top alpha
      // of 1 and a bottom alpha of 0.5, k is 0.75 and 255 becomes 191.
      v.col = (v.col & ~IM_COL32_A_MASK) | (static_cast<ImU32>(static_cast<float>(a8) * k + 0.5f) << IM_COL32_A_SHIFT);
    }
  if (look.gloss > 0) {
    // A soft light over the upper half, fading downwards: the top half of the shape in white,
    // its vertices' alpha falling linearly to nothing at the bottom (linear, so the triangles
    // interpolate it exactly).
    float h = (b.y - a.y) * 0.55f;
    int start = list->VtxBuffer.Size;
    list->AddRectFilled(a, ImVec2(b.x, a.y + h), IM_COL32_WHITE, std::min(rounding, h), ImDrawFlags_RoundCornersTop);
    float top = 0.34f * look.gloss * tint.a * alpha;
    for (int i = start; i < list->VtxBuffer.Size; ++i) {
      ImDrawVert& v = list->VtxBuffer[i];
      // With gloss, tint and alpha at 1, a vertex at the top gets alpha 87 and one halfway down
      // the band 43. The division needs h above zero: paintImage turns away empty rectangles and
      // the border step returns when nothing is left inside.
      float ramp = top * Mathf::Clamp01(1 - (v.pos.y - a.y) / h);
      ImU32 a8 = (v.col >> IM_COL32_A_SHIFT) & 0xFF;
      v.col = (v.col & ~IM_COL32_A_MASK) | (static_cast<ImU32>(static_cast<float>(a8) * ramp + 0.5f) << IM_COL32_A_SHIFT);
    }
  }

}

// Tries three routes in turn: a sprite that names a vector icon, a skin style when the sprite has
// no texture, and last a plain or textured shape tinted by the button's state. A partial radial
// fill of a styled image starts on the second route and ends on the third.
void UIPainter::paintImage(ImDrawList* list, const UIElement& e, const Image& image) {
  Color colour = image.color;
  const Sprite* sprite = image.sprite.get();
  if (sprite && !sprite->icon.empty()) {  // a picture that is one of the vector icons
    if (const IconShape* shape = IconLibrary::find(sprite->icon))
      paintIconShape(list, e.rect, *shape, multiply(colour, sprite->color), e.alpha);
    // Returns even when the library does not know the icon, so such a sprite draws nothing instead
    // of a plain box.
    return;
  }
  const UISkin* skin = skinOf(e);
  const UIStyle* style =
      styleFor(skin, sprite && !sprite->style.empty() ? sprite->style : image.style);
  // A texture wins over a style: a sprite with both is drawn as a picture.
  if (style && !(sprite && !sprite->texture.empty())) {
    UIStyle look = *style;
    // Looks at the button on this very object, unlike owningButton, so images on a button's
    // children do not change their style with its state.
    if (auto* button = e.object->GetComponent<Button>(); button && button->enabled()) {
      const UISystem* ui = UISystem::find();
      // Focus looks like hovering, but only while navigation is visible. In the choice below,
      // disabled beats pressed, and pressed beats hovered.
      bool focused = ui && ui->navigation().visible() && ui->navigation().focused() == button;
      UIButtonState state = !button->IsInteractable() ? UIButtonState::Disabled
                            : button->pressed()        ? UIButtonState::Pressed
                            : button->hovered() || focused ? UIButtonState::Hovered
                                                           : UIButtonState::Normal;
      // `skin` cannot be null here, because styleFor returns a style only when it was given a
      // skin.
      look = skin->buttonLook(*style, state);
    }
    if (colour.a * e.alpha <= 0.001f || e.rect.width <= 0 || e.rect.height <= 0) return;
    float fill = image.fillAmount();
    if (image.imageType == Image::Type::Filled && fill < 1.0f &&
        image.fillMethod != Image::FillMethod::Radial360) {
      if (fill <= 0) return;
      // A bar: the whole shape drawn through a clip of the filled part keeps its ends round.
      const UIRect& r = e.rect;
      // The clip starts as the whole shape plus its drop shadow, and the branches below move one
      // side. For a width of 200 and a fill of 0.25, origin 1 keeps the rightmost 50 pixels and
      // other origins the leftmost 50.
      ImVec2 c0(r.x, r.y), c1(r.x + r.width, r.y + r.height + look.shadow * e.scale);
      if (image.fillMethod == Image::FillMethod::Horizontal) {
        if (image.fillOrigin == 1) c0.x = c1.x - r.width * fill;
        else c1.x = c0.x + r.width * fill;
      } else {
        if (image.fillOrigin == 1) c1.y = r.y + r.height * fill;
        else c0.y = r.y + r.height * (1 - fill);
      }
      // `true` intersects this clip with the current one, so an enclosing clip still holds. The
      // push needs its matching pop before the return, or later elements would be clipped as well.
      list->PushClipRect(c0, c1, true);
      drawStyled(list, e.rect, look, colour, e.alpha, e.scale);  // the clip changes as it fills: drawn as it is
      list->PopClipRect();
      return;
    }
    // Filled bars have returned by now, so what gets past this test is a radial fill below 1.
    if (image.imageType != Image::Type::Filled || fill >= 1.0f) {
      paintStyled(list, e.rect, look, colour, e.alpha, e.scale);
      return;
    }
    // Radial fills keep the plain fan below, in the style's colour.
    colour = multiply(colour, look.fill);
  }
  if (sprite) colour = multiply(colour, sprite->color);
  UIRect r = e.rect;
  if (auto* button = e.object->GetComponent<Button>(); button && button->enabled()) {
    colour = multiply(colour, button->stateColor());
    if (button->pressed()) {  // a pressed button sinks a little
      float k = 0.04f;
      // Shrinks by 4% about the centre: 200 by 100 becomes 192 by 96, moved in by 4 and 2.
      r = UIRect{r.x + r.width * k / 2, r.y + r.height * k / 2, r.width * (1 - k), r.height * (1 - k)};
    }
  }
  if (colour.a * e.alpha <= 0.001f || r.width <= 0 || r.height <= 0) return;
  if (image.preserveAspect && sprite && !sprite->texture.empty()) {
    const GLTexture& t = textures_.get(sprite->texture);
    float aspect = static_cast<float>(t.width) / static_cast<float>(t.height);
    // Fits the picture inside the rectangle and centres it. A square texture in 200 by 100 has
    // aspect 1 against 2, so it becomes 100 wide with 50 pixels free on either side.
    if (r.width / r.height > aspect) {
      float w = r.height * aspect;
      r = UIRect{r.x + (r.width - w) / 2, r.y, w, r.height};
    } else {
      float h = r.width / aspect;
      r = UIRect{r.x, r.y + (r.height - h) / 2, r.width, h};
    }
  }
  ImU32 col = toU32(colour, e.alpha);
  bool ellipse = sprite && sprite->cornerRadius == Sprite::kEllipse;
  float rounding = ellipse ? std::min(r.width, r.height) / 2 : (sprite ? std::max(0.0f, sprite->cornerRadius) * e.scale : 0.0f);
  bool textured = sprite && !sprite->texture.empty();
  unsigned tex = textured ? textures_.get(sprite->texture).id : 0;
  ImVec2 a(r.x, r.y), b(r.x + r.width, r.y + r.height);
  // Textures are stored bottom row first, so v runs from 1 at the top to 0 at the bottom.
  auto drawShape = [&](ImVec2 p0, ImVec2 p1) {
    if (textured) list->AddImageRounded(textureId(tex), p0, p1, ImVec2(0, 1), ImVec2(1, 0), col, rounding);
    else list->AddRectFilled(p0, p1, col, rounding);
  };

  float fill = image.fillAmount();
  // fillAmount matters to the Filled type alone; other types are drawn whole whatever it says.
  if (image.imageType != Image::Type::Filled || fill >= 1.0f) {
    drawShape(a, b);
    return;
  }
  if (fill <= 0) return;
  switch (image.fillMethod) {
    case Image::FillMethod::Horizontal:
    case Image::FillMethod::Vertical: {
      // The whole shape drawn through a clip of the filled part keeps rounded ends round.
      ImVec2 c0 = a, c1 = b;
      if (image.fillMethod == Image::FillMethod::Horizontal) {
        if (image.fillOrigin == 1) c0.x = b.x - r.width * fill;
        else c1.x = a.x + r.width * fill;
      } else {
        if (image.fillOrigin == 1) c1.y = a.y + r.height * fill;  // from the top
        else c0.y = b.y - r.height * fill;                        // from the bottom
      }
      list->PushClipRect(c0, c1, true);
      drawShape(a, b);
      list->PopClipRect();
      break;
    }
    case Image::FillMethod::Radial360: {
      // A fan from the centre round the shape's edge, starting at fillOrigin's side.
      // Origins 0 bottom, 1 right, 2 top, 3 left; angles run clockwise from straight up.
      float start = Mathf::PI - static_cast<float>(((image.fillOrigin % 4) + 4) % 4) * (Mathf::PI / 2);
      // A positive sweep runs clockwise. Origin 2 makes `start` 0, straight up, so a clockwise
      // fill of 0.25 runs from the top to the right side. The double modulo above brings negative
      // origins into range: -1 counts as 3.
      float sweep = 2 * Mathf::PI * fill * (image.fillClockwise ? 1.0f : -1.0f);
      // A full turn has 96 segments and a quarter 24; the minimum of 3 covers tiny fills, where
      // 0.01 would give just 1.
      int segments = std::max(3, static_cast<int>(std::ceil(96 * fill)));
      if (textured) list->PushTextureID(textureId(tex));
      // Vertices need a texture coordinate even without a picture. The white pixel in the font's
      // texture lets the vertex colour through unchanged.
      ImVec2 white = ImGui::GetFontTexUvWhitePixel();
      auto uvAt = [&](ImVec2 p) {
        return textured ? ImVec2((p.x - r.x) / r.width, 1 - (p.y - r.y) / r.height) : white;
      };
      ImVec2 centre(r.x + r.width / 2, r.y + r.height / 2);
      // The counts must match the writes below exactly: the centre plus segments + 1 rim points,
      // and three indices a triangle. For 24 segments that is 26 vertices and 72 indices.
      list->PrimReserve(segments * 3, segments + 2);
      // Read after PrimReserve, which may begin a new vertex range, and before PrimWriteVtx, which
      // advances the index.
      ImDrawIdx base = static_cast<ImDrawIdx>(list->_VtxCurrentIdx);
      list->PrimWriteVtx(centre, uvAt(centre), col);
      for (int i = 0; i <= segments; ++i) {
        ImVec2 p = edgePoint(r, start + sweep * static_cast<float>(i) / static_cast<float>(segments), ellipse);
        list->PrimWriteVtx(p, uvAt(p), col);
      }
      for (int i = 0; i < segments; ++i) {
        list->PrimWriteIdx(base);
        list->PrimWriteIdx(static_cast<ImDrawIdx>(base + 1 + i));
        list->PrimWriteIdx(static_cast<ImDrawIdx>(base + 2 + i));
      }
      if (textured) list->PopTextureID();
      break;
    }
  }
}

void UIPainter::paintText(ImDrawList* list, const UIElement& e, const Text& text) {
  if (text.text.empty()) return;
  float size = std::max(1.0f, static_cast<float>(text.fontSize) * e.scale);
  const UISkin* skin = skinOf(e);
  bool title = text.fontStyle == FontStyle::Title;
  ImFont* font = nullptr;
  if (title && skin && !skin->titleFont.empty()) font = imgui_.displayFont(skin->titleFont, size);
  // Also the fallback when displayFont has no font to give. A title then still takes
  // paintTitleLine as long as there is a skin.
  if (!font) font = imgui_.font(text.fontStyle != FontStyle::Normal, size);
  std::vector<std::string> lines = wrap(font, size, text.text, e.rect.width);
  float lineHeight = size * 1.1f;
  float total = lineHeight * static_cast<float>(lines.size());
  int anchor = static_cast<int>(text.alignment);
  // Relies on the alignment values running row by row, three to a row: 5 gives column 2 and row 1,
  // so right-aligned and vertically centred. Text taller than its rectangle overflows equally
  // above and below when centred.
  int column = anchor % 3, row = anchor / 3;  // 0 left/top, 1 centre, 2 right/bottom
  float y = e.rect.y;
  if (row == 1) y += (e.rect.height - total) / 2;
  if (row == 2) y += e.rect.height - total;
  ImU32 col = toU32(text.color, e.alpha);
  ImU32 shadow = toU32(Color{0, 0, 0, 0.55f * text.color.a}, e.alpha);
  float drop = std::max(1.0f, size * 0.06f);
  for (const std::string& line : lines) {
    float w = font->CalcTextSizeA(size, FLT_MAX, 0, line.c_str()).x;
    float x = e.rect.x;
    if (column == 1) x += (e.rect.width - w) / 2;
    if (column == 2) x += e.rect.width - w;
    // Line boxes are a bit taller than the glyphs; centre the glyphs in them.
    ImVec2 pos(std::round(x), std::round(y + (lineHeight - size) / 2));
    if (title && skin) {
      paintTitleLine(list, e, text, font, size, pos, w, line);
    } else {
      if (text.shadow) list->AddText(font, size, ImVec2(pos.x + drop, pos.y + drop), shadow, line.c_str());
      list->AddText(font, size, pos, col, line.c_str());
    }
    y += lineHeight;
  }
}

void UIPainter::paintTitleLine(ImDrawList* list, const UIElement& e, const Text& text, ImFont* font, float size,
                               ImVec2 pos, float width, const std::string& line) {
  // Needs an element with a skin; paintText checks for one before calling.
  const UISkin& skin = *skinOf(e);
  float outline = skin.titleOutlineWidth * e.scale;
  float drop = std::max(1.0f, size * 0.06f);
  bool shadow = text.shadow;
  Color shadowColour{0, 0, 0, 0.55f * text.color.a};
  Color edge{skin.titleOutline.r, skin.titleOutline.g, skin.titleOutline.b, skin.titleOutline.a * text.color.a};
  Color top = multiply(skin.titleTop, text.color), bottom = multiply(skin.titleBottom, text.color);
  // The drop shadow, an outline of eight offset copies, then the letters shaded top to bottom
  // (the shading keeps the letters' own alpha, so they carry the fade too).
  auto layers = [&](ImDrawList* into, float alpha) {
    if (shadow) into->AddText(font, size, ImVec2(pos.x + drop, pos.y + drop), toU32(shadowColour, alpha), line.c_str());
    if (outline > 0)
      for (int k = 0; k < 8; ++k) {
        // Steps of 45 degrees, so the copies sit evenly on a circle with the outline's width as
        // its radius.
        float ang = static_cast<float>(k) * Mathf::PI / 4;
        into->AddText(font, size, ImVec2(pos.x + std::cos(ang) * outline, pos.y + std::sin(ang) * outline),
                      toU32(edge, alpha), line.c_str());
      }
    int first = into->VtxBuffer.Size;
    // Drawn in white because the shading that follows replaces the colour and keeps the alpha. The
    // gradient runs from 20% to 90% of the font size, 10 to 45 pixels down at size 50, so that it
    // falls on the letters and not on the space around them.
    into->AddText(font, size, pos, toU32(Color{1, 1, 1, text.color.a}, alpha), line.c_str());
    ImGui::ShadeVertsLinearColorGradientKeepAlpha(into, first, into->VtxBuffer.Size, ImVec2(pos.x, pos.y + size * 0.2f),
                                                  ImVec2(pos.x, pos.y + size * 0.9f), toU32(top, alpha),
                                                  toU32(bottom, alpha));
  };
  char key[160];
  // The line itself is appended to the key as a string in the draw call, so its length does not
  // depend on this buffer.
  std::snprintf(key, sizeof key, "title %p %.3f %.3f %d %08x %08x %08x %08x|", static_cast<const void*>(font), size,
                outline, shadow ? 1 : 0, toU32(shadowColour, 1), toU32(edge, 1), toU32(top, 1), toU32(bottom, 1));
  // Glyphs stay within the font's ascent and descent and may overhang their advance a little;
  // the outline and the shadow reach further.
  float glyphHeight = size * std::max(1.0f, (font->Ascent - font->Descent) / font->FontSize);
  // For size 50 and an outline of 3 this is 3 + 3 + 5 = 11 pixels on each side. Ink beyond these
  // bounds would fall outside the area given to layers_.
  float reach = outline + drop + size * 0.1f;
  layers_.draw(list, key + line, pos.x - reach, pos.y - reach, pos.x + width + reach, pos.y + glyphHeight + reach, e.alpha,
               layers);
}

void UIPainter::paintSlider(ImDrawList* list, const UIElement& e) {
  const Slider& s = *e.slider;
  float alpha = e.alpha * (s.IsInteractable() ? 1.0f : 0.5f);
  const UIRect& r = e.rect;
  float trackHeight = std::max(4.0f, r.height * 0.35f);
  float knob = r.height * 0.9f;
  float cy = r.y + r.height / 2;
  // The knob's centre travels half a knob in from both ends, so the knob stays inside the
  // rectangle. At 200 by 40 the knob is 36 wide and its centre moves from 18 to 182, with the
  // middle value at 100.
  float left = r.x + knob / 2, right = r.x + r.width - knob / 2;
  float x = left + (right - left) * s.normalizedValue();
  ImVec2 t0(r.x, cy - trackHeight / 2), t1(r.x + r.width, cy + trackHeight / 2);
  list->AddRectFilled(t0, t1, toU32(s.backgroundColor, alpha), trackHeight / 2);
  // The fill is kept at least as long as it is high, so its round ends have room. This matters
  // only for sliders under about 9 pixels high, where the track's minimum of 4 exceeds half the
  // knob.
  list->AddRectFilled(t0, ImVec2(std::max(x, t0.x + trackHeight), t1.y), toU32(s.fillColor, alpha), trackHeight / 2);
  list->AddCircleFilled(ImVec2(x, cy + knob * 0.06f), knob / 2, toU32(Color{0, 0, 0, 0.3f}, alpha));  // soft shadow
  list->AddCircleFilled(ImVec2(x, cy), knob / 2, toU32(s.handleColor, alpha));
}

void UIPainter::paintIcon(ImDrawList* list, const UIElement& e, const Icon& icon) {
  const IconShape* shape = IconLibrary::find(icon.icon);
  if (!shape || icon.color.a * e.alpha <= 0.001f) return;
  Color colour = icon.color;
  // The skin's palette colour for the tone is multiplied by the icon's own colour. A tone the
  // palette lacks leaves the icon's colour as it is, without a warning.
  if (const UISkin* skin = skinOf(e); skin && !icon.tone.empty()) {
    auto it = skin->palette.find(icon.tone);
    if (it != skin->palette.end()) colour = multiply(it->second, colour);
  }
  paintIconShape(list, e.rect, *shape, colour, e.alpha);
}

void UIPainter::paintIconShape(ImDrawList* list, const UIRect& r, const IconShape& shape, const Color& colour,
                               float alpha) {
  char key[120];
  // The shape's address stands for the icon, so a shape has to stay in place and unchanged while
  // its key is in use.
  std::snprintf(key, sizeof key, "icon %p %.3f %.3f %08x", static_cast<const void*>(&shape), r.width, r.height,
                toU32(colour, 1));
  // Strokes and round joints may reach a little past the icon's square.
  float size = std::min(r.width, r.height), margin = size * 0.25f;
  float cx = r.x + r.width / 2, cy = r.y + r.height / 2;
  // The bounds are a centred square with a quarter of its size added on each side: an icon in 40
  // by 40 gets 60 by 60.
  layers_.draw(list, key, cx - size / 2 - margin, cy - size / 2 - margin, cx + size / 2 + margin,
               cy + size / 2 + margin, alpha, [&](ImDrawList* into, float a) { drawIcon(into, r, shape, colour, a); });
}

void UIPainter::drawIcon(ImDrawList* list, const UIRect& r, const IconShape& shape, const Color& colour, float alpha) {
  // Square and centred in the rectangle.
  float size = std::min(r.width, r.height);
  ImVec2 origin(r.x + (r.width - size) / 2, r.y + (r.height - size) / 2);
  // Shape points are fractions of the square, from (0,0) at the top left to (1,1) at the bottom
  // right; radii and thicknesses are scaled by the same size.
  auto at = [&](const Vector2& p) { return ImVec2(origin.x + p.x * size, origin.y + p.y * size); };
  for (const IconPart& part : shape.parts) {
    ImU32 col = toU32(shaded(colour, part.shade), alpha);
    switch (part.kind) {
      case IconPart::Kind::Circle: list->AddCircleFilled(at(part.points[0]), part.radius * size, col, 0); break;
      case IconPart::Kind::Ring: list->AddCircle(at(part.points[0]), part.radius * size, col, 0, part.thickness * size); break;
      case IconPart::Kind::Arc:
        list->PathArcTo(at(part.points[0]), part.radius * size, part.from, part.to, 0);
        list->PathStroke(col, 0, part.thickness * size);
        break;
      case IconPart::Kind::Polygon: {
        std::vector<ImVec2> pts;
        for (const Vector2& p : part.points) pts.push_back(at(p));
        // ImGui's anti-aliased fill wants clockwise points; the library's may run either way.
        if (windingArea(pts) < 0) std::reverse(pts.begin(), pts.end());
        list->AddConvexPolyFilled(pts.data(), static_cast<int>(pts.size()), col);
        break;
      }
      case IconPart::Kind::Box:
        list->AddRectFilled(at(part.points[0]), at(part.points[1]), col, part.radius * size);
        break;
      case IconPart::Kind::Line: {
        std::vector<ImVec2> pts;
        for (const Vector2& p : part.points) pts.push_back(at(p));
        list->AddPolyline(pts.data(), static_cast<int>(pts.size()), col, 0, part.thickness * size);
        // Round joints and ends.
        for (const ImVec2& p : pts) list->AddCircleFilled(p, part.thickness * size / 2, col, 0);
        break;
      }
    }
  }
}

}  // namespace engine

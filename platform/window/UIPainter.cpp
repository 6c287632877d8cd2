#include "platform/window/UIPainter.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "platform/window/GLTextureCache.h"
#include "platform/window/ImGuiLayer.h"

namespace engine {

namespace {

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
  float tx = std::fabs(dx) > 1e-6f ? (r.width / 2) / std::fabs(dx) : 1e9f;
  float ty = std::fabs(dy) > 1e-6f ? (r.height / 2) / std::fabs(dy) : 1e9f;
  float t = std::min(tx, ty);
  return ImVec2(cx + dx * t, cy + dy * t);
}

}  // namespace

std::vector<std::string> UIPainter::wrap(const void* fontPtr, float pixelSize, const std::string& text, float maxWidth) {
  const ImFont* font = static_cast<const ImFont*>(fontPtr);
  auto width = [&](const std::string& s) { return font->CalcTextSizeA(pixelSize, FLT_MAX, 0, s.c_str()).x; };
  std::vector<std::string> lines;
  size_t start = 0;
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
        if (!line.empty() && width(candidate) > maxWidth) {
          lines.push_back(line);
          line = word;
        } else {
          line = candidate;
        }
        if (space == std::string::npos) break;
        i = space + 1;
      }
      lines.push_back(line);
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

void UIPainter::paint(const std::vector<UIElement>& elements) {
  ImDrawList* list = ImGui::GetBackgroundDrawList();
  for (const UIElement& e : elements) {
    if (e.alpha <= 0.001f) continue;
    if (auto* image = dynamic_cast<const Image*>(e.graphic)) paintImage(list, e, *image);
    else if (auto* text = dynamic_cast<const Text*>(e.graphic)) paintText(list, e, *text);
    if (e.slider) paintSlider(list, e);
  }
  paintFocus(list, elements);
}

void UIPainter::paintFocus(ImDrawList* list, const std::vector<UIElement>& elements) {
  const UISystem* ui = UISystem::find();
  if (!ui || !ui->navigation().visible()) return;
  const GameObject* focused = ui->navigation().focused()->gameObject();
  for (const UIElement& e : elements) {
    if (e.object != focused) continue;
    // A bright ring just outside the control, thick enough to see across the room.
    float grow = std::max(4.0f, 8.0f * e.scale);
    float thickness = std::max(3.0f, 6.0f * e.scale);
    ImVec2 a(e.rect.x - grow, e.rect.y - grow), b(e.rect.x + e.rect.width + grow, e.rect.y + e.rect.height + grow);
    list->AddRect(a, b, toU32(Color{0, 0, 0, 0.6f}, e.alpha), grow * 2, 0, thickness + 4);
    list->AddRect(a, b, toU32(Color{1.0f, 0.85f, 0.1f, 1}, e.alpha), grow * 2, 0, thickness);
    return;
  }
}

void UIPainter::paintImage(ImDrawList* list, const UIElement& e, const Image& image) {
  Color colour = image.color;
  const Sprite* sprite = image.sprite.get();
  if (sprite) colour = multiply(colour, sprite->color);
  UIRect r = e.rect;
  if (auto* button = e.object->GetComponent<Button>(); button && button->enabled()) {
    colour = multiply(colour, button->stateColor());
    if (button->pressed()) {  // a pressed button sinks a little
      float k = 0.04f;
      r = UIRect{r.x + r.width * k / 2, r.y + r.height * k / 2, r.width * (1 - k), r.height * (1 - k)};
    }
  }
  if (colour.a * e.alpha <= 0.001f || r.width <= 0 || r.height <= 0) return;
  if (image.preserveAspect && sprite && !sprite->texture.empty()) {
    const GLTexture& t = textures_.get(sprite->texture);
    float aspect = static_cast<float>(t.width) / static_cast<float>(t.height);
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
      float sweep = 2 * Mathf::PI * fill * (image.fillClockwise ? 1.0f : -1.0f);
      int segments = std::max(3, static_cast<int>(std::ceil(96 * fill)));
      if (textured) list->PushTextureID(textureId(tex));
      ImVec2 white = ImGui::GetFontTexUvWhitePixel();
      auto uvAt = [&](ImVec2 p) {
        return textured ? ImVec2((p.x - r.x) / r.width, 1 - (p.y - r.y) / r.height) : white;
      };
      ImVec2 centre(r.x + r.width / 2, r.y + r.height / 2);
      list->PrimReserve(segments * 3, segments + 2);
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
  ImFont* font = imgui_.font(text.fontStyle == FontStyle::Bold, size);
  std::vector<std::string> lines = wrap(font, size, text.text, e.rect.width);
  float lineHeight = size * 1.1f;
  float total = lineHeight * static_cast<float>(lines.size());
  int anchor = static_cast<int>(text.alignment);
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
    if (text.shadow) list->AddText(font, size, ImVec2(pos.x + drop, pos.y + drop), shadow, line.c_str());
    list->AddText(font, size, pos, col, line.c_str());
    y += lineHeight;
  }
}

void UIPainter::paintSlider(ImDrawList* list, const UIElement& e) {
  const Slider& s = *e.slider;
  float alpha = e.alpha * (s.IsInteractable() ? 1.0f : 0.5f);
  const UIRect& r = e.rect;
  float trackHeight = std::max(4.0f, r.height * 0.35f);
  float knob = r.height * 0.9f;
  float cy = r.y + r.height / 2;
  float left = r.x + knob / 2, right = r.x + r.width - knob / 2;
  float x = left + (right - left) * s.normalizedValue();
  ImVec2 t0(r.x, cy - trackHeight / 2), t1(r.x + r.width, cy + trackHeight / 2);
  list->AddRectFilled(t0, t1, toU32(s.backgroundColor, alpha), trackHeight / 2);
  list->AddRectFilled(t0, ImVec2(std::max(x, t0.x + trackHeight), t1.y), toU32(s.fillColor, alpha), trackHeight / 2);
  list->AddCircleFilled(ImVec2(x, cy + knob * 0.06f), knob / 2, toU32(Color{0, 0, 0, 0.3f}, alpha));  // soft shadow
  list->AddCircleFilled(ImVec2(x, cy), knob / 2, toU32(s.handleColor, alpha));
}

}  // namespace engine

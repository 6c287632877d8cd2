#pragma once
// The look of a game's UI in one file: a palette of named colours, named styles for panels and
// buttons (a vertical gradient, a border, rounded corners, a drop shadow, a gloss band, all in
// palette colours), how a button shows its states (hovered, pressed, not interactable), the ring
// round the control that keyboard and pad navigation focus, and the display font and colours of
// titles. Canvases name their skin; images name a style of it. Found as skins/NAME.json:
//   {"palette": {"primary": "#2f9e44", ...},
//    "styles": {"primary": {"fill": "primary", "fillBottom": "primaryDark", "cornerRadius": 24, ...}},
//    "button": {"hoverLighten": 0.14, ...}, "focus": {"color": "focus", ...},
//    "title": {"font": "fonts/Title.otf", "color": "titleTop", ...}}
// Every colour a style, the focus or the title uses is a palette name, so one palette colours
// the whole UI. Loading checks every name and value and names the file and field of a fault.
#include <map>
#include <memory>
#include <string>

#include "platform/core/Asset.h"
#include "platform/math/Math.h"

namespace engine {

/// One named look for a rectangle of UI. Lengths are canvas units (reference-resolution pixels).
struct UIStyle {
  Color fill = Color::white();        // top of the gradient
  Color fillBottom = Color::white();  // bottom of the gradient
  Color border = Color::clear();
  float borderWidth = 0;
  float cornerRadius = 0;  // kPill: half the height, a capsule
  float shadow = 0;        // how far the drop shadow falls below the shape
  float gloss = 0;         // 0..1: strength of the light band over the upper half

  static constexpr float kPill = -1.0f;
};

enum class UIButtonState { Normal, Hovered, Pressed, Disabled };

class UISkin : public Asset {
 public:
  static constexpr const char* kAssetKind = "UISkin";

  explicit UISkin(std::string name) : Asset(std::move(name)) {}

  std::map<std::string, Color> palette;
  std::map<std::string, UIStyle> styles;

  // Button states.
  float hoverLighten = 0.12f;   // 0..1 towards white while the pointer is over a button
  float pressedDarken = 0.2f;   // 0..1 towards black while it is held
  float pressedSink = 4;        // canvas units a held button moves down (its shadow shrinks as much)
  float disabledAlpha = 0.45f;  // alpha of a button that cannot be pressed
  float disabledGrey = 0.6f;    // 0..1 towards grey for it

  // The focus ring of keyboard and pad navigation.
  Color focusColor{1.0f, 0.85f, 0.1f, 1};
  Color focusOutline{0, 0, 0, 0.6f};  // a dark edge round the ring, so it reads on light buttons
  float focusWidth = 6;  // canvas units
  float focusGap = 6;    // canvas units between the control and the ring

  // Titles (texts in the title font style).
  std::string titleFont;  // path in the content folder; empty: the bold UI font
  Color titleTop = Color::white();
  Color titleBottom = Color::white();
  Color titleOutline{0, 0, 0, 0.8f};
  float titleOutlineWidth = 0;  // canvas units

  /// The style of that name, or null.
  const UIStyle* style(const std::string& name) const;
  /// How a button of `style` looks in `state`: lighter when hovered, darker and sunk (less shadow)
  /// when pressed, grey and faded when it cannot be pressed.
  UIStyle buttonLook(const UIStyle& style, UIButtonState state) const;

  /// Reads a skin from its JSON text; `source` names the file in messages.
  static std::shared_ptr<UISkin> parse(const std::string& name, const std::string& text, const std::string& source);
};

/// `c` moved towards `target` by t (0..1), alpha kept.
Color mixColor(const Color& c, const Color& target, float t);

}  // namespace engine

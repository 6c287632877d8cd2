#pragma once
// A UI picture: a sprite (or a plain rectangle without one) tinted by the colour. A Filled image
// shows only the part given by fillAmount (0..1, clamped), growing horizontally, vertically or
// round the centre (Radial360) from the side fillOrigin names: for Horizontal 0 left, 1 right;
// Vertical 0 bottom, 1 top; Radial360 0 bottom, 1 right, 2 top, 3 left. An image that names a
// style of its canvas's skin is drawn in that style (gradient, border, corners, shadow), tinted
// by its colour, and a button on it shows its states as the skin says.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/core/EnumValues.h"

namespace engine {

class Sprite;

class Image : public Graphic {
  ENGINE_COMPONENT(Image, Graphic)
 public:
  enum class Type : int32_t { Simple = 0, Filled = 1 };
  enum class FillMethod : int32_t { Horizontal = 0, Vertical = 1, Radial360 = 2 };

  std::shared_ptr<Sprite> sprite;
  Type imageType = Type::Simple;  // "type" is taken by the component type
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;
  std::string style;  // a style of the canvas's skin (a sprite's own style wins); empty: the plain colour

  float fillAmount() const;
  /// Clamped to [0, 1].
  void setFillAmount(float amount);

  static void reflect(TypeBuilder<Image>& t);

 private:
  float fillAmount_ = 1.0f;
};

template <>
struct EnumValues<Image::Type> : EnumValueList<Image::Type::Simple, Image::Type::Filled> {};
template <>
struct EnumValues<Image::FillMethod> : EnumValueList<Image::FillMethod::Horizontal, Image::FillMethod::Vertical, Image::FillMethod::Radial360> {};

}  // namespace engine

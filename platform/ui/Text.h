#pragma once
// A UI text: a string drawn in the game's font, with colour and alpha, a size in canvas units
// and an alignment inside its rectangle. Text does not catch presses unless asked.
#include <cstdint>
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/core/EnumValues.h"

namespace engine {

enum class TextAnchor : int32_t {
  UpperLeft = 0, UpperCenter = 1, UpperRight = 2,
  MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
  LowerLeft = 6, LowerCenter = 7, LowerRight = 8,
};

// Title: the display font of the canvas's skin, in its title colours and outline.
enum class FontStyle : int32_t { Normal = 0, Bold = 1, Title = 2 };

class Text : public Graphic {
  ENGINE_COMPONENT(Text, Graphic)
 public:
  Text() { raycastTarget = false; }

  std::string text;
  int fontSize = 40;                            // canvas units (reference-resolution pixels)
  TextAnchor alignment = TextAnchor::UpperLeft;
  FontStyle fontStyle = FontStyle::Normal;
  bool shadow = false;                          // a dark drop shadow, for text over the 3D view

  static void reflect(TypeBuilder<Text>& t);
};

template <>
struct EnumValues<TextAnchor> : EnumValueList<TextAnchor::UpperLeft, TextAnchor::UpperCenter, TextAnchor::UpperRight, TextAnchor::MiddleLeft, TextAnchor::MiddleCenter, TextAnchor::MiddleRight, TextAnchor::LowerLeft, TextAnchor::LowerCenter, TextAnchor::LowerRight> {};
template <>
struct EnumValues<FontStyle> : EnumValueList<FontStyle::Normal, FontStyle::Bold, FontStyle::Title> {};

}  // namespace engine

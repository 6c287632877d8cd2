#pragma once
// The values a serialised enum may take, so that the scene and record readers refuse a number
// that names none of them: a switch over it would take no case, a comparison the wrong branch.
// Declared beside the enum, in its namespace:
//   template <> struct EnumValues<Light::Shadows> : EnumValueList<Light::Shadows::None, Light::Shadows::Hard, Light::Shadows::Soft> {};
// An enum without one takes any 32-bit number (bit masks, key codes with gaps).
#include <cstdint>

namespace engine {

template <class T>
struct EnumValues {
  static constexpr bool known = false;
};

template <auto... V>
struct EnumValueList {
  static constexpr bool known = true;
  static constexpr int32_t values[] = {static_cast<int32_t>(V)...};
};

}  // namespace engine

#pragma once
// How the renderer's own textures (shadow map, the lower qualities' picture, the sky ramp, the
// UI's cached layers) are sampled: linearly, clamped at their edges so nothing wraps round.
#include "platform/window/GLHeaders.h"

namespace engine {

/// Sets linear filtering and clamp-to-edge wrapping on the bound 2D texture.
inline void useLinearClampedSampling() {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace engine

#pragma once
// An empty component: the common base of the SingletonPro family.
#include "platform/core/Component.h"

namespace Kestrum {

class ROL : public engine::Component {
  ENGINE_COMPONENT(ROL, engine::Component)
};

}  // namespace Kestrum

/*
 * Registers ROL as a component type; it adds no behaviour.
 */
#include "framework/ROL.h"

#include "platform/core/ComponentType.h"

namespace Kestrum {

ENGINE_REGISTER_COMPONENT(ROL)

}  // namespace Kestrum

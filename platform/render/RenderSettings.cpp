/*
 * Forwards to the render system, adding one if none exists yet.
 */
#include "platform/render/RenderSettings.h"

#include "platform/render/RenderSystem.h"

namespace engine {

RenderSettingsValues& RenderSettings::current() { return RenderSystem::get().settings(); }

}  // namespace engine

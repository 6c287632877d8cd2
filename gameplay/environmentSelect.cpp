/*
 * Swaps the global render sky box once, in Start, and leaves the current one in place when
 * isGamePlay is off or the list is empty.
 */
#include "gameplay/environmentSelect.h"

#include "platform/io/Random.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"

ENGINE_REGISTER_COMPONENT(environmentSelect)

void environmentSelect::reflect(engine::TypeBuilder<environmentSelect>& t) {
  t.field("skyBoxes", &environmentSelect::skyBoxes).field("isGamePlay", &environmentSelect::isGamePlay);
}

void environmentSelect::Start() {
  if (!isGamePlay || skyBoxes.empty()) return;
  // The pick indexes the list directly, so three sky boxes need 0 to 2.
  int pick = engine::Random::Range(0, static_cast<int>(skyBoxes.size()));
  engine::RenderSettings::setSkybox(skyBoxes[static_cast<size_t>(pick)]);
}

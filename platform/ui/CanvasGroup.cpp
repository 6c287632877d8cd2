/*
 * Combines the settings of the enabled canvas groups on an object and its ancestors into one
 * answer for that object.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(CanvasGroup)

void CanvasGroup::reflect(TypeBuilder<CanvasGroup>& t) {
  t.field("alpha", &CanvasGroup::alpha)
      .field("interactable", &CanvasGroup::interactable)
      .field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

namespace {
template <class F>
void forEachGroup(const GameObject* object, F&& f) {
  // Starts at the object itself and climbs to the root. A null object visits no group, so the
  // callers return true, true and 1.
  for (Transform* t = object ? object->transform() : nullptr; t; t = t->parent())
    for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>())
      if (g->enabled()) f(*g);
}
}  // namespace

bool CanvasGroup::groupsAllowInteraction(const GameObject* object) {
  bool ok = true;
  // One group that says no is enough; an inner group can't allow what an outer one forbids.
  forEachGroup(object, [&](const CanvasGroup& g) { ok = ok && g.interactable; });
  return ok;
}

bool CanvasGroup::groupsBlockRaycasts(const GameObject* object) {
  bool ok = true;
  forEachGroup(object, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
  return ok;
}

float CanvasGroup::groupAlpha(const GameObject* object) {
  float a = 1;
  // Two groups at 0.5 give 0.25. Each alpha is clamped first, so a 2 can't brighten a faded
  // parent.
  forEachGroup(object, [&](const CanvasGroup& g) { a *= Mathf::Clamp01(g.alpha); });
  return a;
}

}  // namespace engine

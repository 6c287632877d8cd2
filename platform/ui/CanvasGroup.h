#pragma once
// Fades and locks a whole piece of UI at once: alpha multiplies the alpha of everything under
// it, interactable false stops every button and slider under it, blocksRaycasts false lets
// presses pass through it to what lies beneath. Nested groups combine (alphas multiply).
#include "platform/core/Component.h"

namespace engine {

template <class T> class TypeBuilder;
class GameObject;

class CanvasGroup : public Component {
  ENGINE_COMPONENT(CanvasGroup, Component)
 public:
  float alpha = 1;  // 0..1
  bool interactable = true;
  bool blocksRaycasts = true;

  /// False when an enabled group on the object or one of its parents is not interactable.
  static bool groupsAllowInteraction(const GameObject* object);
  /// False when an enabled group on the object or one of its parents does not block raycasts.
  static bool groupsBlockRaycasts(const GameObject* object);
  /// The product of the alphas of the enabled groups on the object and its parents.
  static float groupAlpha(const GameObject* object);

  static void reflect(TypeBuilder<CanvasGroup>& t);
};

}  // namespace engine

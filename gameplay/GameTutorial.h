#pragma once
// A tutorial level's numbered instructions: shows panel 1, and each time the shown panel is
// confirmed (ShowInstruction with its number) hides it and, 3 s of game time later, shows the
// next one. Three seconds after the last panel is confirmed it reports one objective.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"

class GameTutorial : public engine::Component {
  ENGINE_COMPONENT(GameTutorial, engine::Component)
 public:
  std::vector<engine::Ref<engine::GameObject>> Instruction;  // the panels, in order
  engine::Ref<engine::GameObject> MsgPanel;                  // the frame around them
  bool nextMsg = false;  // the shown instruction may be dismissed
  int32_t x = 0;         // 1-based number of the instruction that may be dismissed next

  void Start() override;
  /// Dismisses instruction `count` when it is the one shown; any other number is ignored.
  void ShowInstruction(int count);

  static void reflect(engine::TypeBuilder<GameTutorial>& t);

 private:
  engine::Routine FollowUp(int count);
  void setActive(int index, bool active);
};

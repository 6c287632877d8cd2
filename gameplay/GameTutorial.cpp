/*
 * Steps through the panels with two fields: x is the number that may be confirmed, nextMsg tells
 * whether a panel is up. ShowInstruction closes a panel and starts FollowUp, which waits and then
 * opens the next one or reports the task.
 */
#include "gameplay/GameTutorial.h"

#include "platform/core/Time.h"
#include "state/GameManager.h"

ENGINE_REGISTER_COMPONENT(GameTutorial)

void GameTutorial::reflect(engine::TypeBuilder<GameTutorial>& t) {
  t.field("Instruction", &GameTutorial::Instruction)
      .field("MsgPanel", &GameTutorial::MsgPanel)
      .method("ShowInstruction", &GameTutorial::ShowInstruction);
}

void GameTutorial::setActive(int index, bool active) {
  if (index < 0 || index >= static_cast<int>(Instruction.size())) return;
  if (engine::GameObject* panel = Instruction[static_cast<size_t>(index)].get()) panel->SetActive(active);
}

void GameTutorial::Start() {
  if (MsgPanel) MsgPanel->SetActive(true);
  setActive(0, true);
  nextMsg = true;
  x = 1;
}

void GameTutorial::ShowInstruction(int count) {
  if (!nextMsg || count != x) return;  // out of turn, or nothing shown
  x = count + 1;
  // The wait in FollowUp runs on game time, so at a scale of 0 it would not end.
  engine::Time::setTimeScale(1.0f);
  if (MsgPanel) MsgPanel->SetActive(false);
  // Numbers count from 1, indices from 0: confirming 2 hides index 1, and FollowUp later shows
  // index 2.
  setActive(count - 1, false);
  nextMsg = false;
  StartCoroutine(FollowUp(count));
}

engine::Routine GameTutorial::FollowUp(int count) {
  co_await engine::waitSeconds(3.0f);
  if (count == static_cast<int>(Instruction.size())) {
    GameManager::Instance().TaskComplete();
    co_return;
  }
  if (MsgPanel) MsgPanel->SetActive(true);
  setActive(count, true);
  nextMsg = true;
}

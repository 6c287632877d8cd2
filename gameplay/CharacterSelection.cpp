/*
 * Steps through a line-up by moving a camera. Next and Prev change CharIndex, set target and raise
 * nextee or prevee; Update then slides the camera each frame until moveCamera reports arrival,
 * which lowers the flag. Start clamps the index first, since the later steps rely on it being in
 * range.
 */
#include "gameplay/CharacterSelection.h"

#include "platform/core/Time.h"

ENGINE_REGISTER_COMPONENT(CharacterSelection)

void CharacterSelection::reflect(engine::TypeBuilder<CharacterSelection>& t) {
  t.field("PrevBtn", &CharacterSelection::PrevBtn)
      .field("NextBtn", &CharacterSelection::NextBtn)
      .field("CharCam", &CharacterSelection::CharCam)
      .field("CharIndex", &CharacterSelection::CharIndex)
      .field("speed", &CharacterSelection::speed)
      .field("totalCharNo", &CharacterSelection::totalCharNo)
      .field("nextee", &CharacterSelection::nextee)
      .field("prevee", &CharacterSelection::prevee)
      .field("target", &CharacterSelection::target);
  t.method("Next", &CharacterSelection::Next)
      .method("Prev", &CharacterSelection::Prev)
      .method("SetNextPrev", &CharacterSelection::SetNextPrev);
}

void CharacterSelection::Start() {
  // The arrows start as the index in view says, whatever the scene left them as.
  CharIndex = clampedIndex(CharIndex);
  SetNextPrev();
}

int32_t CharacterSelection::clampedIndex(int32_t index) const {
  // An empty line-up gives 0 here instead of -1, so the index never turns negative.
  const int32_t last = totalCharNo > 0 ? totalCharNo - 1 : 0;
  return index < 0 ? 0 : (index > last ? last : index);
}

// With 3 drivers and index 2, the clamp turns 3 back into 2, which shows that there is no next
// one.
void CharacterSelection::Next() {
  // At the end of the line-up a press changes nothing: the index must name a driver.
  if (clampedIndex(CharIndex + 1) == CharIndex) return SetNextPrev();
  CharIndex += 1;
  if (engine::GameObject* cam = CharCam.get()) target = cam->transform()->position() - engine::Vector3(kSpacing, 0, 0);
  nextee = true;
  SetNextPrev();
}

void CharacterSelection::Prev() {
  if (clampedIndex(CharIndex - 1) == CharIndex) return SetNextPrev();
  CharIndex -= 1;
  if (engine::GameObject* cam = CharCam.get()) target = cam->transform()->position() + engine::Vector3(kSpacing, 0, 0);
  prevee = true;
  SetNextPrev();
}

void CharacterSelection::SetNextPrev() {
  engine::GameObject* prev = PrevBtn.get();
  engine::GameObject* next = NextBtn.get();
  if (prev) prev->SetActive(CharIndex > 0);
  // With no drivers the test is 0 < -1, so both arrows are hidden.
  if (next) next->SetActive(CharIndex < totalCharNo - 1);
}

bool CharacterSelection::moveCamera(float step) {
  engine::GameObject* cam = CharCam.get();
  // Reporting arrival without a camera lets Update lower the flag.
  if (!cam) return true;
  engine::Vector3 p = cam->transform()->position();
  engine::Vector3 d = target - p;
  float dist = glm::length(d);
  // Landing on the target when it is within one step prevents overshooting, and the zero test
  // keeps the division from running on a zero distance.
  p = dist <= step || dist == 0.0f ? target : p + d / dist * step;
  cam->transform()->setPosition(p);
  return glm::length(target - p) < 0.001f;
}

void CharacterSelection::Update() {
  const float step = speed * engine::Time::deltaTime();
  if (nextee && moveCamera(step)) nextee = false;
  if (prevee && moveCamera(step)) prevee = false;
}

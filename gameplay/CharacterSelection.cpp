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

void CharacterSelection::Next() {
  CharIndex += 1;
  if (engine::GameObject* cam = CharCam.get()) target = cam->transform()->position() - engine::Vector3(kSpacing, 0, 0);
  nextee = true;
  SetNextPrev();
}

void CharacterSelection::Prev() {
  CharIndex -= 1;
  if (engine::GameObject* cam = CharCam.get()) target = cam->transform()->position() + engine::Vector3(kSpacing, 0, 0);
  prevee = true;
  SetNextPrev();
}

void CharacterSelection::SetNextPrev() {
  engine::GameObject* prev = PrevBtn.get();
  engine::GameObject* next = NextBtn.get();
  if (CharIndex == 0) {
    if (prev) prev->SetActive(false);
    if (next) next->SetActive(true);
    return;
  }
  if (prev) prev->SetActive(true);
  if (next) next->SetActive(CharIndex != totalCharNo - 1);
}

bool CharacterSelection::moveCamera(float step) {
  engine::GameObject* cam = CharCam.get();
  if (!cam) return true;
  engine::Vector3 p = cam->transform()->position();
  engine::Vector3 d = target - p;
  float dist = glm::length(d);
  p = dist <= step || dist == 0.0f ? target : p + d / dist * step;
  cam->transform()->setPosition(p);
  return glm::length(target - p) < 0.001f;
}

void CharacterSelection::Update() {
  const float step = speed * engine::Time::deltaTime();
  if (nextee && moveCamera(step)) nextee = false;
  if (prevee && moveCamera(step)) prevee = false;
}

#pragma once
// Browses the driver line-up: the characters stand 4 units apart along world x (the next one
// towards lower x), and the previous and next buttons slide the camera one character over at
// a constant speed. Only the camera moves; CharIndex is the character in view, always one of
// the line-up (0 .. totalCharNo - 1), and the arrows show only where there is a character to go to.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/math/Math.h"

class CharacterSelection : public engine::Component {
  ENGINE_COMPONENT(CharacterSelection, engine::Component)
 public:
  static constexpr float kSpacing = 4.0f;  // world units between characters

  engine::Ref<engine::GameObject> PrevBtn;
  engine::Ref<engine::GameObject> NextBtn;
  engine::Ref<engine::GameObject> CharCam;
  int32_t CharIndex = 0;
  float speed = 1.0f;  // units per second of game time
  int32_t totalCharNo = 0;
  bool nextee = false;
  bool prevee = false;
  engine::Vector3 target{0};

  /// One character on; at the last one nothing moves.
  void Next();
  /// One character back; at the first one nothing moves.
  void Prev();
  /// Hides the previous button at the first character and the next button at the last.
  void SetNextPrev();

  void Start() override;
  void Update() override;
  static void reflect(engine::TypeBuilder<CharacterSelection>& t);

 private:
  /// Moves the camera towards target; true once it is within 0.001.
  bool moveCamera(float step);
  int32_t clampedIndex(int32_t index) const;
};

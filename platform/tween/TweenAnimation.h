#pragma once
// A tween placed in a scene: animates its own object's local position, local rotation (Euler
// angles, the short way), local scale, or the alpha of the image or text on the object. The
// start value is wherever the object is when the animation first begins; DORestart puts it
// back there and plays again from the start of the delay. The tween stays after completing so
// that it can be restarted any number of times; it dies with the component.
#include <cstdint>

#include "platform/core/CallList.h"
#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "platform/core/EnumValues.h"

namespace engine {

template <class T> class TypeBuilder;

class TweenAnimation : public Component {
  ENGINE_COMPONENT(TweenAnimation, Component)
 public:
  enum class AnimationType : int32_t { Move = 0, Rotate = 1, Scale = 2, Fade = 3 };

  AnimationType animationType = AnimationType::Move;
  Vector3 endValueV3{0, 0, 0};    // Move: local position; Rotate: local Euler angles; Scale: local scale
  float endValueFloat = 0;        // Fade: alpha
  float duration = 1;             // seconds
  Ease easeType = Ease::OutQuad;
  float delay = 0;                // seconds before it begins
  bool autoPlay = true;           // plays when the component starts
  int loops = 1;                  // -1: forever
  LoopType loopType = LoopType::Restart;
  bool isIndependentUpdate = false;  // true: real time, runs while the game is paused
  CallList onComplete;            // after the last loop

  /// Plays (making the tween if needed); resumes after DOPause. A completed animation stays put.
  void DOPlay();
  void DOPause();
  /// Back to the start value and plays from the beginning, whether playing, paused or complete.
  void DORestart();
  /// Stops without completing; the next DOPlay or DORestart makes a new tween from where the
  /// object then is.
  void DOKill();

  /// The animation's tween (empty before it was first needed).
  Tween tween() const { return tween_; }

  void Start() override;
  void OnDestroy() override;
  std::string validate() const override;

  static void reflect(TypeBuilder<TweenAnimation>& t);

 private:
  Tween& ensureTween();
  Tween tween_;
};

template <>
struct EnumValues<TweenAnimation::AnimationType> : EnumValueList<TweenAnimation::AnimationType::Move, TweenAnimation::AnimationType::Rotate, TweenAnimation::AnimationType::Scale, TweenAnimation::AnimationType::Fade> {};

}  // namespace engine

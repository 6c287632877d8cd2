/*
 * Builds a tween from the component's serialized fields when one is first needed and keeps its
 * handle for play, pause, restart and kill. ensureTween hands back a paused tween, and its callers
 * decide how it starts. Auto-kill is off, so a completed tween still counts as active and is
 * reused.
 */
#include "platform/tween/TweenAnimation.h"

#include <stdexcept>
#include <string>

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Graphic.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(TweenAnimation)

void TweenAnimation::reflect(TypeBuilder<TweenAnimation>& t) {
  t.field("animationType", &TweenAnimation::animationType)
      .field("endValueV3", &TweenAnimation::endValueV3)
      .field("endValueFloat", &TweenAnimation::endValueFloat)
      .field("duration", &TweenAnimation::duration)
      .field("easeType", &TweenAnimation::easeType)
      .field("delay", &TweenAnimation::delay)
      .field("autoPlay", &TweenAnimation::autoPlay)
      .field("loops", &TweenAnimation::loops)
      .field("loopType", &TweenAnimation::loopType)
      .field("isIndependentUpdate", &TweenAnimation::isIndependentUpdate)
      .field("onComplete", &TweenAnimation::onComplete)
      .method("DOPlay", &TweenAnimation::DOPlay)
      .method("DOPause", &TweenAnimation::DOPause)
      .method("DORestart", &TweenAnimation::DORestart)
      .method("DOKill", &TweenAnimation::DOKill);
}

std::string TweenAnimation::validate() const {
  // Checked as a number, because the enum can hold a value outside its enumerators.
  int type = static_cast<int>(animationType);
  if (type < 0 || type > 3) return "animationType: " + std::to_string(type) + " is not 0 (move) to 3 (fade)";
  if (duration < 0) return "duration: must not be negative";
  if (delay < 0) return "delay: must not be negative";
  // Stricter than SetLoops, which would turn 0 into 1 and -5 into -1.
  if (loops == 0 || loops < -1) return "loops: must be -1 (forever) or at least 1";
  if (animationType == AnimationType::Fade && !GetComponent<Graphic>())
    return "animationType: a fade needs an image or a text on the same object";
  return {};
}

Tween& TweenAnimation::ensureTween() {
  // The fields are read only when a tween is made, so changing them has no effect on an active one
  // until DOKill.
  if (tween_.IsActive()) return tween_;
  switch (animationType) {
    case AnimationType::Move: tween_ = Tweens::LocalMove(transform(), endValueV3, duration); break;
    case AnimationType::Rotate: tween_ = Tweens::LocalRotate(transform(), endValueV3, duration); break;
    case AnimationType::Scale: tween_ = Tweens::Scale(transform(), endValueV3, duration); break;
    case AnimationType::Fade: {
      Graphic* g = GetComponent<Graphic>();
      if (!g) throw std::logic_error("TweenAnimation on " + gameObject()->name() + ": a fade needs an image or a text");
      tween_ = Tweens::Fade(g, endValueFloat, duration);
      break;
    }
  }
  // The action holds a Ref and not the bare pointer, so it can check that the component still
  // exists when the tween completes.
  Ref<TweenAnimation> self(this);
  tween_.SetEase(easeType)
      .SetDelay(delay)
      .SetLoops(loops, loopType)
      .SetUpdate(isIndependentUpdate)
      .SetAutoKill(false)
      .OnComplete([self] {
        if (TweenAnimation* a = self.get()) a->onComplete.Invoke();
      })
      .Pause();
  return tween_;
}

void TweenAnimation::Start() {
  // A tween made by an earlier call keeps its state: DOPlay then DOPause before Start stays
  // paused.
  if (autoPlay && !tween_.IsActive()) ensureTween().Play();
}

void TweenAnimation::DOPlay() { ensureTween().Play(); }

void TweenAnimation::DOPause() { tween_.Pause(); }

// On a tween that has not begun, this writes no value and just starts the delay again.
void TweenAnimation::DORestart() { ensureTween().Restart(); }

void TweenAnimation::DOKill() {
  tween_.Kill(false);
  // Drops this handle's share of the state, and tween() is empty again.
  tween_ = Tween();
}

void TweenAnimation::OnDestroy() { DOKill(); }

}  // namespace engine

#include "framework/ScreenFader.h"

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/io/Log.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"

ENGINE_REGISTER_COMPONENT(ScreenFader)

void ScreenFader::Awake() {
  if (!instance_.alive()) {
    instance_ = this;
    // The canvas that holds the overlay survives with it; a fader at the root keeps itself.
    engine::Transform* parent = transform()->parent();
    engine::GameObject::DontDestroyOnLoad(parent ? parent->gameObject() : gameObject());
  }
  _image = GetComponent<engine::Image>();
  if (engine::Image* i = _image.get()) i->setEnabled(false);
}

engine::Image* ScreenFader::image() {
  if (!_image) _image = GetComponent<engine::Image>();  // an image added after the fader
  return _image.get();
}

engine::Tween ScreenFader::DoFade(float from, float to, float duration, std::function<void()> onEnd,
                                  bool disableFaderOnEnd) {
  engine::Image* overlay = image();
  if (!overlay) {
    engine::Log::warning("ScreenFader on " + gameObject()->name() + " has no Image to fade; the fade is skipped");
    if (onEnd) onEnd();
    return {};
  }
  overlay->setEnabled(true);
  overlay->color.a = from;
  engine::Ref<engine::Image> target(overlay);
  return engine::Tweens::Fade(overlay, to, duration)
      .SetUpdate(true)
      .OnComplete([target, onEnd = std::move(onEnd), disableFaderOnEnd] {
        if (disableFaderOnEnd)
          if (engine::Image* i = target.get()) i->setEnabled(false);
        if (onEnd) onEnd();
      });
}

engine::Tween ScreenFader::FadeIn(float duration, std::function<void()> onEnd, bool disableFaderOnEnd) {
  return DoFade(0, 1, duration, std::move(onEnd), disableFaderOnEnd);
}

engine::Tween ScreenFader::FadeOut(float duration, std::function<void()> onEnd, bool disableFaderOnEnd) {
  return DoFade(1, 0, duration, std::move(onEnd), disableFaderOnEnd);
}

engine::RoutineHandle ScreenFader::FadeInOut(float duration, float inBwDelay, std::function<void()> inBwAction,
                                             std::function<void()> onEnd) {
  return StartCoroutine(FadeInOutRoutine(duration, inBwDelay, std::move(inBwAction), std::move(onEnd)));
}

engine::Routine ScreenFader::FadeInOutRoutine(float duration, float inBwDelay, std::function<void()> inBwAction,
                                              std::function<void()> onEnd) {
  const float half = duration * 0.5f;
  // The first half switches the image off at its end like every disabling fade, and its end
  // action switches it straight back on: the screen stays covered until the second half.
  engine::Ref<engine::Image> overlay(image());
  FadeIn(half, [overlay] {
    if (engine::Image* i = overlay.get()) i->setEnabled(true);
  }, true);
  co_await engine::waitSeconds(inBwDelay + half);
  if (inBwAction) inBwAction();
  FadeOut(half, std::move(onEnd), true);
}

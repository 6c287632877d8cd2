#include "platform/ui/UISystem.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/io/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Slider.h"

namespace engine {

UISystem* UISystem::find() { return Engine::runningSystem<UISystem>(); }

UISystem& UISystem::get() {
  return Engine::current().ensureSystem<UISystem>();
}

void UISystem::addCanvas(Canvas* canvas) { canvases_.add(canvas); }

void UISystem::removeCanvas(Canvas* canvas) { canvases_.remove(canvas); }

std::vector<UIElement> UISystem::layout() const {
  return UILayout::build(canvases_.live(), static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

bool UISystem::screenRect(const GameObject* object, UIRect& out) const {
  for (const UIElement& e : layout())
    if (e.object == object) {
      out = e.rect;
      return true;
    }
  return false;
}

bool UISystem::isPointerOverUI(Vector2 position) const {
  auto elements = layout();
  return UILayout::hit(elements, position).element != nullptr;
}

void UISystem::tap(Vector2 position) {
  queuePointer({PointerEvent::Kind::Down, 0, position});
  queuePointer({PointerEvent::Kind::Up, 0, position});
}

UISystem::PointerState& UISystem::state(int pointer) {
  for (auto& p : pointers_)
    if (p.pointer == pointer) return p;
  pointers_.push_back(PointerState{});
  pointers_.back().pointer = pointer;
  return pointers_.back();
}

void UISystem::dragSlider(Component* handler, const std::vector<UIElement>& layout, Vector2 position) {
  auto* slider = dynamic_cast<Slider*>(handler);
  if (!slider || !slider->IsInteractable()) return;
  for (const UIElement& e : layout)
    if (e.slider == slider && e.rect.width > 0) {
      slider->setNormalizedValue((position.x - e.rect.x) / e.rect.width);
      return;
    }
}

void UISystem::handle(const PointerEvent& e, const std::vector<UIElement>& layout, std::vector<Ref<Button>>& clicks) {
  PointerState& p = state(e.pointer);
  p.position = e.position;
  auto setPressedLook = [&](bool on) {
    if (auto* b = dynamic_cast<Button*>(p.pressed.get())) b->pressed_ = on;
  };
  switch (e.kind) {
    case PointerEvent::Kind::Down: {
      setPressedLook(false);
      p.down = true;
      p.pressed.reset();
      UIHit hit = UILayout::hit(layout, e.position);
      if (auto* b = dynamic_cast<Button*>(hit.handler); b && b->IsInteractable()) {
        p.pressed = Ref<Component>(b);
        b->pressed_ = true;
      } else if (auto* s = dynamic_cast<Slider*>(hit.handler); s && s->IsInteractable()) {
        p.pressed = Ref<Component>(s);
        dragSlider(s, layout, e.position);
      }
      break;
    }
    case PointerEvent::Kind::Move:
      if (!p.down) break;
      if (auto* b = dynamic_cast<Button*>(p.pressed.get()))
        b->pressed_ = UILayout::hit(layout, e.position).handler == b;  // pressed look only while over it
      else if (p.pressed)
        dragSlider(p.pressed.get(), layout, e.position);
      break;
    case PointerEvent::Kind::Up: {
      if (auto* b = dynamic_cast<Button*>(p.pressed.get())) {
        b->pressed_ = false;
        // A click needs the release over the same button the press began on.
        if (UILayout::hit(layout, e.position).handler == b) clicks.emplace_back(b);
      } else if (p.pressed) {
        dragSlider(p.pressed.get(), layout, e.position);
      }
      p.down = false;
      p.pressed.reset();
      break;
    }
    case PointerEvent::Kind::Cancel:
      setPressedLook(false);
      p.down = false;
      p.pressed.reset();
      break;
  }
}

void UISystem::uiFrame() {
  std::vector<PointerEvent> events;
  events.swap(pending_);
  // A frame of driving has no presses, no menu keys, no mouse and no focus: nothing here needs
  // the layout, which is the costly part (a walk of every canvas), and the hover just goes.
  const bool mouse = std::any_of(pointers_.begin(), pointers_.end(),
                                 [](const PointerState& p) { return p.pointer == PointerEvent::kMouse; });
  if (events.empty() && !mouse && navigation_.idle()) {
    pointers_.erase(std::remove_if(pointers_.begin(), pointers_.end(), [](const PointerState& p) { return !p.down; }),
                    pointers_.end());
    if (Button* old = hovered_.get()) old->hovered_ = false;
    hovered_.reset();
    return;
  }
  std::vector<UIElement> elements = layout();
  std::vector<Ref<Button>> clicks;
  for (const PointerEvent& e : events) {
    if (e.kind == PointerEvent::Kind::Down) navigation_.pointerUsed();
    handle(e, elements, clicks);
  }
  navigation_.handle(elements, clicks);
  // A lifted finger is gone; the mouse stays (it still hovers).
  pointers_.erase(std::remove_if(pointers_.begin(), pointers_.end(),
                                 [](const PointerState& p) { return !p.down && p.pointer != PointerEvent::kMouse; }),
                  pointers_.end());

  // Hover follows the mouse only; fingers do not hover.
  if (Button* old = hovered_.get()) old->hovered_ = false;
  hovered_.reset();
  for (auto& p : pointers_)
    if (p.pointer == PointerEvent::kMouse)
      if (auto* b = dynamic_cast<Button*>(UILayout::hit(elements, p.position).handler)) {
        b->hovered_ = true;
        hovered_ = Ref<Button>(b);
      }

  // Clicks run after every press was matched, so a click that changes the UI cannot change
  // what the other presses of this frame hit.
  for (auto& ref : clicks)
    if (Button* b = ref.get()) b->Click();
}

void UISystem::sceneUnloading() {
  pointers_.clear();
  navigation_.reset();
  hovered_.reset();
}

}  // namespace engine

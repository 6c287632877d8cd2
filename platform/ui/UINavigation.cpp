#include "platform/ui/UINavigation.h"

#include <cmath>
#include <limits>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"

namespace engine {

namespace {

Button* buttonOf(const UIElement& e) {
  auto* b = e.object->GetComponent<Button>();
  return b && b->enabled() ? b : nullptr;
}

/// The Button or Slider of an element that navigation may focus, or null.
Component* controlOf(const UIElement& e) {
  if (Button* b = buttonOf(e)) return b->navigable && b->IsInteractable() ? b : nullptr;
  if (e.slider && e.slider->IsInteractable()) return e.slider;
  return nullptr;
}

/// Where the focus starts on a screen: the control marked to take it first, else the first one.
const UIElement* startOf(const std::vector<const UIElement*>& controls) {
  for (const UIElement* e : controls)
    if (Button* b = buttonOf(*e); b && b->firstFocus) return e;
  return controls.front();
}

/// The reachable button that the arrow of `command` presses directly, or null.
Button* arrowButtonOf(const std::vector<const UIElement*>& controls, NavigationCommand command) {
  ArrowKey arrow = command == NavigationCommand::Left    ? ArrowKey::Left
                   : command == NavigationCommand::Right ? ArrowKey::Right
                   : command == NavigationCommand::Up    ? ArrowKey::Up
                   : command == NavigationCommand::Down  ? ArrowKey::Down
                                                         : ArrowKey::None;
  if (arrow == ArrowKey::None) return nullptr;
  for (const UIElement* e : controls)
    if (Button* b = buttonOf(*e); b && b->arrowKey == arrow) return b;
  return nullptr;
}

}  // namespace

std::vector<const UIElement*> UINavigation::reachable(const std::vector<UIElement>& layout, bool backButtonsOnly) {
  std::vector<const UIElement*> out;
  for (const UIElement& e : layout) {
    if (e.rect.width <= 0 || e.rect.height <= 0 || e.alpha <= 0.001f) continue;
    Component* control = nullptr;
    if (backButtonsOnly) {
      Button* b = buttonOf(e);
      if (b && b->backButton && b->IsInteractable()) control = b;
    } else {
      control = controlOf(e);
    }
    if (!control) continue;
    // Reachable only when a tap at its centre would land on it: nothing covers it.
    if (UILayout::hit(layout, e.rect.center()).handler != control) continue;
    out.push_back(&e);
  }
  return out;
}

void UINavigation::setFocus(Component* control) {
  focus_ = Ref<Component>(control);
  visible_ = control != nullptr;
  focusRectKnown_ = false;
}

void UINavigation::reset() {
  pending_.clear();
  focus_.reset();
  covered_.clear();
}

const UIElement* UINavigation::uncovered(const std::vector<const UIElement*>& controls) {
  while (!covered_.empty()) {
    Component* c = covered_.back().get();
    if (c && c->gameObject()->activeInHierarchy()) {
      for (const UIElement* e : controls)
        if (controlOf(*e) == c) {
          covered_.pop_back();
          return e;
        }
      return nullptr;  // still under a dialog: wait for it
    }
    covered_.pop_back();  // gone with its screen, or hidden
  }
  return nullptr;
}

const UIElement* UINavigation::inPlaceOf(Component* lost, const std::vector<const UIElement*>& controls) const {
  if (!lost || !focusRectKnown_ || lost->gameObject()->activeInHierarchy()) return nullptr;
  const Transform* parent = lost->gameObject()->transform()->parent();
  if (!parent || !parent->gameObject()->activeInHierarchy()) return nullptr;  // its panel went with it
  for (const UIElement* e : controls) {
    const Vector2 c = e->rect.center();
    if (focusRect_.contains(c.x, c.y)) return e;
  }
  return nullptr;
}

const UIElement* UINavigation::move(const std::vector<const UIElement*>& controls, const UIElement* from,
                                    NavigationCommand dir) const {
  const bool horizontal = dir == NavigationCommand::Left || dir == NavigationCommand::Right;
  const bool forward = dir == NavigationCommand::Right || dir == NavigationCommand::Down;  // screen y runs down
  // Extents of a rectangle along the move and across it.
  auto along = [&](const UIRect& r) { return horizontal ? std::pair{r.x, r.x + r.width} : std::pair{r.y, r.y + r.height}; };
  auto across = [&](const UIRect& r) { return horizontal ? std::pair{r.y, r.y + r.height} : std::pair{r.x, r.x + r.width}; };
  const auto [fromStart, fromEnd] = along(from->rect);
  const auto [fromLow, fromHigh] = across(from->rect);
  const Vector2 origin = from->rect.center();
  const UIElement* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (const UIElement* e : controls) {
    if (e == from) continue;
    Vector2 d = e->rect.center() - origin;
    float ahead = horizontal ? d.x : d.y;
    if (!forward) ahead = -ahead;
    if (ahead <= 1.0f) continue;
    float side = std::fabs(horizontal ? d.y : d.x);
    const auto [start, end] = along(e->rect);
    const auto [low, high] = across(e->rect);
    // A control in the same row or column (the rectangles overlap across the move) comes
    // first, the nearest edge to edge; others only when there is none, by centre distance.
    float score;
    if (low < fromHigh && high > fromLow) {
      float gap = forward ? start - fromEnd : fromStart - end;
      score = std::max(gap, 0.0f) + 0.5f * side;
    } else {
      score = 1e6f + ahead + 2.0f * side;
    }
    if (score < bestScore) {
      bestScore = score;
      best = e;
    }
  }
  return best;
}

void UINavigation::handle(const std::vector<UIElement>& layout, std::vector<Ref<Button>>& clicks) {
  std::vector<NavigationCommand> commands;
  commands.swap(pending_);
  std::vector<const UIElement*> controls = reachable(layout);
  auto find = [&](Component* c) -> const UIElement* {
    if (!c) return nullptr;
    for (const UIElement* e : controls)
      if (controlOf(*e) == c) return e;
    return nullptr;
  };
  const UIElement* current = find(focus_.get());
  // A focus that a dialog covered, or that went away, moves to the first control still
  // reachable (a shown focus only: a mouse player's hidden focus just goes). One that a dialog
  // covered is kept, to come back to when the dialog has gone.
  if (!current) {
    if (visible_ && !controls.empty()) {
      Component* lost = focus_.get();
      if (lost && lost->gameObject()->activeInHierarchy()) {
        if (covered_.size() >= 8) covered_.erase(covered_.begin());
        covered_.emplace_back(lost);
      }
      current = inPlaceOf(lost, controls);
      if (!current) current = uncovered(controls);
      if (!current) current = startOf(controls);
      focus_ = Ref<Component>(controlOf(*current));
    } else {
      // With nothing to focus (a loading overlay, the frame between two scenes) a shown focus
      // stays shown, to come back on the first control of what appears next.
      focus_.reset();
    }
  }

  for (NavigationCommand c : commands) {
    if (c == NavigationCommand::Back) {
      std::vector<const UIElement*> backs = reachable(layout, true);
      if (!backs.empty()) clicks.emplace_back(buttonOf(*backs.back()));  // the topmost one
      continue;
    }
    if (controls.empty()) continue;
    auto* slider = dynamic_cast<Slider*>(focus_.get());
    const bool sliderTakesIt = slider && visible_ && (c == NavigationCommand::Left || c == NavigationCommand::Right);
    // An arrow that presses a button does so even as the first key: it only browses.
    if (Button* arrowed = sliderTakesIt ? nullptr : arrowButtonOf(controls, c)) {
      clicks.emplace_back(arrowed);
      continue;
    }
    // The first key only shows where the focus is.
    if (!current || !visible_) {
      if (!current) current = startOf(controls);
      focus_ = Ref<Component>(controlOf(*current));
      visible_ = true;
      continue;
    }
    switch (c) {
      case NavigationCommand::Next:
      case NavigationCommand::Previous: {
        size_t i = 0;
        while (i < controls.size() && controls[i] != current) ++i;
        size_t n = controls.size();
        current = controls[c == NavigationCommand::Next ? (i + 1) % n : (i + n - 1) % n];
        break;
      }
      case NavigationCommand::Left:
      case NavigationCommand::Right:
        if (slider) {  // left and right move a focused slider a tenth of its range
          float step = (slider->maxValue - slider->minValue) * 0.1f;
          slider->setValue(slider->value() + (c == NavigationCommand::Right ? step : -step));
          break;
        }
        [[fallthrough]];
      case NavigationCommand::Up:
      case NavigationCommand::Down:
        if (const UIElement* next = move(controls, current, c)) current = next;
        break;
      case NavigationCommand::Submit:
        if (Button* b = buttonOf(*current)) clicks.emplace_back(b);
        break;
      case NavigationCommand::Back: break;
    }
    focus_ = Ref<Component>(controlOf(*current));
  }
  if (current) {
    focusRect_ = current->rect;
    focusRectKnown_ = true;
  }
}

}  // namespace engine

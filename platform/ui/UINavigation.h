#pragma once
// Keyboard and gamepad navigation of the UI: one focused control (a button or a slider) that
// Tab / Shift+Tab step through in layout order and the arrow keys or the d-pad move to the
// nearest control in that direction; Enter, Space or the pad's A press the focused button; the
// back key (Escape, the pad's B, Back or Start) presses the topmost button marked as a back
// button. A button marked with an arrow key (a screen's previous and next arrows) is pressed by
// that arrow directly, unless a focused slider takes it. Only controls a tap could reach take
// part: shown, interactable and not covered by anything that catches presses at their centre,
// so a dialog over a screen keeps the focus inside the dialog; when the dialog goes, the focus
// goes back to the control it covered (the one that opened it, a panel within a panel too). A
// focused button that hides itself for another in its place (a switch showing its other state)
// hands the focus to the one that took its place. The
// focus is drawn only after a navigation key was used; a pointer press hides it again, so mouse
// and touch players never see it.
#include <vector>

#include "platform/core/Ref.h"
#include "platform/ui/UILayout.h"

namespace engine {

class Button;
class Component;

enum class NavigationCommand { Next, Previous, Up, Down, Left, Right, Submit, Back };

class UINavigation {
 public:
  void queue(NavigationCommand command) { pending_.push_back(command); }
  /// Handles the queued commands against `layout`; buttons to press are appended to `clicks`.
  void handle(const std::vector<UIElement>& layout, std::vector<Ref<Button>>& clicks);
  /// A pointer was pressed: the focus stays but is no longer drawn.
  void pointerUsed() { visible_ = false; }
  void reset();
  /// True when handle() would change nothing whatever the layout: no command waits, nothing
  /// holds the focus and no shown focus waits for a control to land on.
  bool idle() const { return pending_.empty() && !visible_ && !focus_.get(); }

  /// The focused Button or Slider, or null.
  Component* focused() const { return focus_.get(); }
  /// True when the focus should be drawn (a navigation key was used since the last press).
  bool visible() const { return visible_ && focus_.get(); }
  /// Focuses `control` (a Button or Slider) and shows the focus.
  void setFocus(Component* control);

  /// The controls a navigation key can reach in `layout`, in layout order.
  static std::vector<const UIElement*> reachable(const std::vector<UIElement>& layout, bool backButtonsOnly = false);

 private:
  const UIElement* move(const std::vector<const UIElement*>& controls, const UIElement* from, NavigationCommand dir) const;

  /// The focus that `covered_` holds on top and a tap could reach again, or null; drops the
  /// entries it passes that are gone or hidden.
  const UIElement* uncovered(const std::vector<const UIElement*>& controls);
  /// When the focused control alone was hidden (its parent still shows), the reachable control
  /// standing where it stood, or null.
  const UIElement* inPlaceOf(Component* lost, const std::vector<const UIElement*>& controls) const;

  std::vector<NavigationCommand> pending_;
  Ref<Component> focus_;
  bool visible_ = false;
  UIRect focusRect_;             // where the focus was laid out at the last handle()
  bool focusRectKnown_ = false;  // false after setFocus() until the next handle()
  // Shown focuses that a dialog covered, the latest last (a few at most: one per open dialog).
  std::vector<Ref<Component>> covered_;
};

}  // namespace engine

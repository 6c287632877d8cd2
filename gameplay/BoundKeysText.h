#pragma once
// A text that names the keys the player has bound, so a tip says what to press after the
// controls were changed in the settings: `Template` with each {Action} ("{Drive}", "{SteerLeft}",
// the names the bindings are kept under) replaced by that action's keys, "W/UP ARROW", or "NO KEY"
// when it has none. Kept up to date while shown.
// On the object with the Text.
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/input/ControlBindings.h"

class BoundKeysText : public engine::Component {
  ENGINE_COMPONENT(BoundKeysText, engine::Component)
 public:
  std::string Template;  // the text, with {Action} where that action's keys go

  /// `templ` with every {Action} replaced by the keys `bindings` give it.
  static std::string expand(const std::string& templ, const engine::ControlBindings& bindings);
  /// A placeholder that names no action, or an unclosed brace: the message, else empty.
  std::string validate() const override;

  void OnEnable() override;
  void Update() override;
  static void reflect(engine::TypeBuilder<BoundKeysText>& t);

 private:
  void refresh();
  std::optional<engine::ControlBindings> shownFor_;  // the bindings the text was written for
};

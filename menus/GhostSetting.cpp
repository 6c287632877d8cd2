/*
 * Flips the ghost setting that GhostCar holds, saves the preferences, and writes the label from
 * that same setting on each press and whenever the object is enabled.
 */
#include "menus/GhostSetting.h"

#include "gameplay/GhostCar.h"
#include "platform/io/Preferences.h"

ENGINE_REGISTER_COMPONENT(GhostSetting)

void GhostSetting::reflect(engine::TypeBuilder<GhostSetting>& t) {
  t.field("Label", &GhostSetting::Label).method("Toggle", &GhostSetting::Toggle);
}

void GhostSetting::OnEnable() { show(); }

void GhostSetting::Toggle() {
  GhostCar::setEnabled(!GhostCar::enabled());
  engine::Preferences::Save();
  show();
}

void GhostSetting::show() {
  if (engine::Text* t = Label.get()) t->text = GhostCar::enabled() ? "GHOST CAR: ON" : "GHOST CAR: OFF";
}

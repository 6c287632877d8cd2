/*
 * Loads the records once each time the object is enabled and hands them to fill for each mode's
 * container in turn. A button is matched to its record by its place among the container's buttons,
 * so moving a button in the scene changes the level it shows. Text and medal are written with or
 * without a record, which clears what an earlier pass left behind.
 */
#include "menus/LevelRecordsDisplay.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "state/LevelRecords.h"

ENGINE_REGISTER_COMPONENT(LevelRecordsDisplay)

namespace {

engine::Color medalColour(Medal medal) {
  switch (medal) {
    case Medal::Gold: return {1.0f, 0.8f, 0.15f, 1};
    case Medal::Silver: return {0.8f, 0.83f, 0.88f, 1};
    case Medal::Bronze: return {0.8f, 0.5f, 0.25f, 1};
    case Medal::None: break;
  }
  // Fully transparent, for no medal.
  return {0, 0, 0, 0};
}

engine::GameObject* child(engine::GameObject* o, const std::string& name) {
  engine::Transform* t = o->transform()->Find(name);
  return t ? t->gameObject() : nullptr;
}

}  // namespace

void LevelRecordsDisplay::reflect(engine::TypeBuilder<LevelRecordsDisplay>& t) {
  t.field("CareerLevels", &LevelRecordsDisplay::CareerLevels)
      .field("FreeLevels", &LevelRecordsDisplay::FreeLevels)
      .field("CarStuntLevels", &LevelRecordsDisplay::CarStuntLevels);
}

void LevelRecordsDisplay::OnEnable() { Refresh(); }

void LevelRecordsDisplay::Refresh() {
  const LevelRecords records = LevelRecords::load(LevelRecords::defaultPath());
  fill(CareerLevels.get(), CurrentMode::CareerMode, records);
  fill(FreeLevels.get(), CurrentMode::FreeMode, records);
  fill(CarStuntLevels.get(), CurrentMode::CarStuntMode, records);
}

void LevelRecordsDisplay::fill(engine::GameObject* container, CurrentMode mode, const LevelRecords& records) {
  // A mode without a container is skipped; the others are still filled.
  if (!container) return;
  int level = 0;
  // The same call gathers the buttons in LevelSelection, which keeps the level numbers of both in
  // step.
  for (engine::Button* button : container->GetComponentsInChildren<engine::Button>(false)) {
    ++level;
    std::optional<LevelRecord> best = records.best(mode, level);
    if (engine::GameObject* o = child(button->gameObject(), "Record"))
      if (auto* text = o->GetComponent<engine::Text>()) text->text = best ? formatLevelTime(best->time) : "";
    if (engine::GameObject* o = child(button->gameObject(), "Medal")) {
      // A level without a record is treated like one whose time earned no medal.
      Medal medal = best ? best->medal() : Medal::None;
      if (auto* image = o->GetComponent<engine::Image>()) image->color = medalColour(medal);
      o->SetActive(medal != Medal::None);
    }
  }
}

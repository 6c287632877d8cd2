/*
 * Plays a scenario's steps against the running engine, finishing at most one per frame.
 * beginFrame() keeps the frame's delta; render() adds it to the time spent in the current step
 * and, once the step's "after" pause is over, calls runStep() until it returns true. Keys and taps
 * go out through the input queue, while waits and expectations are judged by holds(). A log
 * listener collects lines for as long as the runner lives. A non-empty failure_ stops all further
 * steps.
 */
#include "app/ScenarioRunner.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "autoplay/AutoplayBot.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "state/SaveLoad.h"

namespace app {

namespace {

constexpr size_t kMaxLines = 200000;  // log lines kept for "log" expectations
// Differs from the finger AutoplayBot taps with, 9, so taps from the two are not mixed up when
// both are running.
constexpr int kTapFinger = 8;
constexpr int kTapFrames = 2;  // frames from queueing a tap until its click has run

// An unreadable file sets ok to false; an empty one gives an empty string with ok true.
std::string readFile(const std::string& path, bool& ok) {
  std::ifstream in(path, std::ios::binary);
  ok = static_cast<bool>(in);
  std::stringstream text;
  if (ok) text << in.rdbuf();
  return text.str();
}

// "2", ">=500", "<3", or a JSON value written as text.
bool matches(const nlohmann::json& actual, const std::string& wanted) {
  // The two-character operators must come first: were ">" tried before ">=", the wanted ">=500"
  // would match it and strtod would read "=500" as 0.
  for (const char* op : {">=", "<=", ">", "<"}) {
    const std::string o = op;
    if (wanted.rfind(o, 0) != 0) continue;
    if (!actual.is_number()) return false;
    const double a = actual.get<double>();
    const double w = std::strtod(wanted.c_str() + o.size(), nullptr);
    return o == ">=" ? a >= w : o == "<=" ? a <= w : o == ">" ? a > w : a < w;
  }
  // Comparing as JSON lets a wanted "2" equal a saved 2 or 2.0, but not the saved string "2". Text
  // that is not JSON, such as a plain word, falls through to the string comparison.
  const nlohmann::json w = nlohmann::json::parse(wanted, nullptr, false);
  if (!w.is_discarded()) return actual == w;
  return actual.is_string() && actual.get<std::string>() == wanted;
}

}  // namespace

ScenarioRunner::ScenarioRunner(engine::Engine& engine, Scenario scenario, std::string name)
    : engine_(engine), scenario_(std::move(scenario)), name_(std::move(name)) {
  listener_ = engine::Log::addListener([this](engine::LogLevel, const std::string& line) {
    if (lines_.size() >= kMaxLines) {
      // Keep the newer half; a wait only looks at lines since its step began.
      const size_t drop = lines_.size() / 2;
      lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(drop));
      // The start index moves down with the erased lines: with 100000 dropped, 150000 becomes
      // 50000, and 40000 becomes 0 because part of that step's lines is gone.
      stepLogStart_ = stepLogStart_ > drop ? stepLogStart_ - drop : 0;
    }
    lines_.push_back(line);
  });
}

// The listener holds a pointer to this runner, so it must be removed before the runner goes away.
ScenarioRunner::~ScenarioRunner() { engine::Log::removeListener(listener_); }

void ScenarioRunner::beginFrame(float unscaledDelta) { frameDelta_ = unscaledDelta; }

// After the last step next_ equals the number of steps, so a normal end is not turned into a
// failure here.
void ScenarioRunner::runEnded() {
  if (!failed() && next_ < scenario_.steps.size())
    fail("the run ended before this step was done (a frame or time limit?)");
}

void ScenarioRunner::fail(const std::string& message) {
  // The first failure is kept; later ones would hide its cause.
  if (failed()) return;
  const std::string step = next_ < scenario_.steps.size()
                               ? ", step " + std::to_string(next_ + 1) + " " + scenario_.steps[next_].text
                               : std::string();
  failure_ = "scenario " + name_ + step + ": " + message;
  engine::Log::error(failure_);
  engine_.requestQuit();
}

void ScenarioRunner::render() {
  if (failed() || next_ >= scenario_.steps.size()) return;
  // Time counts from the end of the previous step and includes the "after" pause.
  inStep_ += frameDelta_;
  ScenarioStep& step = scenario_.steps[next_];
  if (inStep_ < step.after) return;
  if (!runStep(step)) return;
  ++next_;
  // The state of one step must not leak into the next: a started_ left true would make a following
  // Hold skip its key press.
  inStep_ = 0;
  started_ = false;
  // A following wait for a log line sees only lines logged from here on, not those of the step
  // just done.
  stepLogStart_ = lines_.size();
  if (next_ >= scenario_.steps.size()) {
    engine::Log::info("scenario " + name_ + ": all " + std::to_string(scenario_.steps.size()) + " steps done");
    engine_.requestQuit();
  }
}

bool ScenarioRunner::runStep(ScenarioStep& step) {
  using K = ScenarioStep::Kind;
  // Durations and timeouts start when the "after" pause ends: with "after" 1 and "seconds" 0.5, a
  // held key is released once inStep_ reaches 1.5.
  const double elapsed = inStep_ - step.after;
  engine::Input& input = engine::Input::get();
  switch (step.kind) {
    case K::Press: input.queue(engine::InputEvent::keyDown(engine::keyFromName(step.key))); return true;
    case K::Release: input.queue(engine::InputEvent::keyUp(engine::keyFromName(step.key))); return true;
    case K::Hold:
      if (!started_) {
        input.queue(engine::InputEvent::keyDown(engine::keyFromName(step.key)));
        started_ = true;
      }
      if (elapsed < step.seconds) return false;
      input.queue(engine::InputEvent::keyUp(engine::keyFromName(step.key)));
      return true;
    case K::Tap: {
      // Done once the press and the release have both been handled (the release of a tap
      // reaches the frame after its press), so the next step sees what the tap did.
      if (started_) return ++tapFrames_ >= kTapFrames;
      std::string why;
      // Tried again each frame until the control can be pressed. The attempt comes before the
      // timeout test, so even a timeout of 0 allows one try, and why tells what was missing at the
      // last one.
      if (tap(step.subject, why)) {
        started_ = true;
        // The next render counts 1 and the one after counts 2, which reaches kTapFrames and ends
        // the step.
        tapFrames_ = 0;
        return false;
      }
      if (elapsed > step.timeout) fail(why + " within " + std::to_string(static_cast<int>(step.timeout)) + " s");
      return false;
    }
    case K::Level: {
      std::string error;
      // An exception while entering the level becomes a failure of this step instead of leaving
      // render().
      try {
        error = enterLevel(engine_, step.level);
      } catch (const std::exception& e) {
        error = e.what();
      }
      if (!error.empty()) fail(error);
      return error.empty();
    }
    case K::Autoplay: {
      autoplay::BotSettings settings;
      settings.driver = step.driver;
      // The bot must not end the run, since later steps may check what it did. This step is done
      // as soon as the bot is added; a later wait has to watch for the outcome.
      settings.quitWhenDone = false;
      engine_.addSystem(std::make_unique<autoplay::AutoplayBot>(settings));
      return true;
    }
    case K::WaitSeconds: return elapsed >= step.seconds;
    case K::WaitFor: {
      std::string seen;
      if (holds(step, seen)) return true;
      if (elapsed > step.timeout) fail("not reached within " + std::to_string(static_cast<int>(step.timeout)) + " s: " + seen);
      return false;
    }
    case K::Expect: {
      std::string seen;
      // An expectation is judged once, without waiting; use a wait first for something that takes
      // time.
      if (!holds(step, seen)) fail(seen);
      return !failed();
    }
    case K::Quit:
      // render() adds 1 after this returns, so next_ ends at the number of steps and finished() is
      // true. With five steps, next_ becomes 4 here and then 5.
      next_ = scenario_.steps.size() - 1;
      return true;
  }
  return true;
}

bool ScenarioRunner::holds(const ScenarioStep& step, std::string& seen) const {
  const std::string& w = step.what;
  if (w == "scene") {
    const std::string& now = engine_.scenes().activeSceneName();
    seen = "the scene is " + now;
    return now == step.subject;
  }
  if (w == "log") {
    // A wait looks at lines since its step began, while an expectation searches all lines still
    // kept.
    const size_t from = step.kind == ScenarioStep::Kind::WaitFor ? stepLogStart_ : 0;
    for (size_t i = from; i < lines_.size(); ++i)
      if (lines_[i].find(step.subject) != std::string::npos) return true;
    seen = "no log line with '" + step.subject + "'";
    return false;
  }
  // An object that does not exist counts as hidden, so waiting for "hidden" also succeeds once it
  // is destroyed.
  if (w == "shown" || w == "hidden") {
    engine::GameObject* o = at(step.subject);
    const bool shown = o && o->activeInHierarchy();
    seen = step.subject + (o ? (shown ? " is shown" : " is hidden") : " does not exist");
    return shown == (w == "shown");
  }
  if (w == "text") {
    engine::GameObject* o = at(step.subject);
    auto* text = o ? o->GetComponent<engine::Text>() : nullptr;
    if (!text) {
      seen = step.subject + (o ? " has no text" : " does not exist");
      return false;
    }
    seen = step.subject + " shows '" + text->text + "'";
    return text->text == step.value;
  }
  if (w == "saved") {
    bool ok = false;
    const std::string path = SaveLoad::GetSavePath();
    // The file is read anew on each check. A missing file gives empty text, which parses as
    // discarded, so it ends in the same message as a broken one.
    const nlohmann::json saved = nlohmann::json::parse(readFile(path, ok), nullptr, false);
    if (!ok || saved.is_discarded() || !saved.is_object()) {
      seen = "no readable save file at " + path;
      return false;
    }
    // Every listed field must match; the first that does not is the one reported.
    for (const auto& [field, wanted] : step.fields) {
      if (!saved.contains(field)) {
        seen = "the save file has no field " + field;
        return false;
      }
      if (!matches(saved.at(field), wanted)) {
        seen = "the save file's " + field + " is " + saved.at(field).dump() + ", not " + wanted;
        return false;
      }
    }
    return true;
  }
  if (w == "file") {
    bool ok = false;
    const std::string path = engine::DataFolder::persistentDataPath() + "/" + step.subject;
    const std::string text = readFile(path, ok);
    seen = ok ? path + " does not contain '" + step.value + "'" : "no file " + path;
    return ok && text.find(step.value) != std::string::npos;
  }
  seen = "cannot check '" + w + "'";
  return false;
}

bool ScenarioRunner::tap(const std::string& path, std::string& why) {
  engine::GameObject* o = at(path);
  if (!o) {
    why = path + " did not appear";
    return false;
  }
  auto* button = o->GetComponent<engine::Button>();
  engine::UISystem* ui = engine::UISystem::find();
  engine::UIRect rect;
  // The order matters: button and ui are tested for null before use, and screenRect() comes last
  // because it fills the rect that gives the touch point.
  if (!o->activeInHierarchy() || !button || !button->IsInteractable() || !ui || !ui->screenRect(o, rect)) {
    why = path + " was not shown as a button that can be pressed";
    return false;
  }
  engine::Input& input = engine::Input::get();
  input.queue(engine::InputEvent::touchBegin(kTapFinger, rect.center()));
  input.queue(engine::InputEvent::touchEnd(kTapFinger, rect.center()));
  return true;
}

engine::GameObject* ScenarioRunner::at(const std::string& path) { return engine::loadedObjectAt(path); }

}  // namespace app

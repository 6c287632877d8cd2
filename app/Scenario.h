#pragma once
// A scripted scenario (--script FILE): steps run one after the other, each after an optional
// pause, driving the game as a user would and checking what it shows and saves. The file is
// JSON: {"steps": [ {...}, ... ]}; each step has exactly one action key:
//
//   {"press": "W"}  {"release": "W"}  {"hold": "F", "seconds": 0.5}   keys, by their names
//   {"tap": "Canvas/Play"}          taps a UI control by its path from a root object, once it
//                                   is shown and can be pressed (waits up to "timeout")
//   {"level": {"mode": "career", "level": 1, "car": 1, "paint": 1, "driver": 1}}
//                                   straight into a level, as --mode/--level/... do
//   {"autoplay": {"driver": 1}}     the autoplay bot plays the level in play from here
//   {"wait": 2.5}                   seconds of play
//   {"wait": {"scene": "CarMenu"}}  {"wait": {"log": "fragment"}}  {"wait": {"shown": "path"}}
//   {"wait": {"hidden": "path"}}    until it holds; fails after "timeout" seconds (default 30)
//   {"expect": {"scene": "GamePlay"}}  {"expect": {"shown": "path"}}  {"expect": {"hidden": "path"}}
//   {"expect": {"text": "path", "is": "SELECTED"}}  {"expect": {"log": "fragment"}} (seen so far)
//   {"expect": {"saved": {"CareerLevel": 2, "Coins": ">=500"}}}   fields of the save file on disk
//   {"expect": {"file": "analytics.jsonl", "contains": "level_complete"}}   a file in the data folder
//   {"quit": true}                  ends the scenario here
//
// Any step may carry "after": seconds to wait before it, and a "note" for the reader. A number
// in "saved" may be written as a string with ">=", "<=", ">" or "<" in front.
#include <optional>
#include <string>
#include <vector>

#include "app/LevelChoice.h"

namespace app {

struct ScenarioStep {
  enum class Kind { Press, Release, Hold, Tap, Level, Autoplay, WaitSeconds, WaitFor, Expect, Quit };
  Kind kind = Kind::Quit;
  double after = 0;     // seconds before the step
  double seconds = 0;   // Hold, WaitSeconds
  double timeout = 30;  // WaitFor, Tap
  std::string key;      // Press, Release, Hold: the key's name
  std::string what;     // WaitFor, Expect: "scene", "log", "shown", "hidden", "text", "saved", "file"
  std::string subject;  // the scene name, log fragment, object path or file name
  std::string value;    // Expect text "is", file "contains"
  std::vector<std::pair<std::string, std::string>> fields;  // Expect saved: field, wanted value
  LevelChoice level;    // Level
  int driver = 1;       // Autoplay
  std::string text;     // the step as written, for messages
};

struct Scenario {
  std::vector<ScenarioStep> steps;
};

/// Reads a scenario file; returns an error naming the file and the step on a bad one.
std::optional<Scenario> readScenario(const std::string& path, std::string& error);
/// Reads scenario text; `name` is used in errors.
std::optional<Scenario> parseScenario(const std::string& text, const std::string& name, std::string& error);

}  // namespace app

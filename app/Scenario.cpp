/*
 * Turns scenario text into a list of checked steps. readScenario() loads the text and hands it to
 * parseScenario(), which runs parseStep() on the array's elements in order. The small helpers
 * check one value each and throw StepError; parseScenario() catches it and adds the scenario's
 * name and the step's number, counted from 1. The first bad step drops the whole scenario, so a
 * caller gets a complete list or none.
 */
#include "app/Scenario.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/input/KeyCode.h"

namespace app {

namespace {

using nlohmann::json;

// Carries just the complaint, since the helpers do not know which step they are in. It does not
// derive from std::exception, so it needs its own catch.
struct StepError {
  std::string message;
};

// at() throws a json exception when the key is absent, so callers test contains() first to give a
// clearer message.
std::string str(const json& step, const char* key) {
  const json& v = step.at(key);
  if (!v.is_string() || v.get<std::string>().empty()) throw StepError{std::string("\"") + key + "\" must be a non-empty string"};
  return v.get<std::string>();
}

double seconds(const json& v, const char* key) {
  if (!v.is_number() || v.get<double>() < 0) throw StepError{std::string("\"") + key + "\" must be a number of seconds, 0 or more"};
  return v.get<double>();
}

// Checks the name while parsing, so a misspelt key fails before the game is driven. The name
// itself is kept, and the runner looks up the code again.
std::string keyName(const json& step, const char* key) {
  std::string name = str(step, key);
  if (engine::keyFromName(name) == engine::KeyCode::None) throw StepError{"no key named '" + name + "'"};
  return name;
}

// An absent key gives the fallback, but a present key with a bad value throws. The range is
// checked as int64_t before narrowing to int, and 2.0 is refused because it parses as a
// floating-point number.
int positive(const json& o, const char* key, int fallback) {
  if (!o.contains(key)) return fallback;
  const json& v = o.at(key);
  if (!v.is_number_integer() || v.get<int64_t>() < 1 || v.get<int64_t>() > 1000000)
    throw StepError{std::string("\"") + key + "\" must be a whole number from 1"};
  return static_cast<int>(v.get<int64_t>());
}

// One condition object ({"scene": ...} and the like) into what/subject/value.
void condition(const json& c, ScenarioStep& s, bool expectation) {
  if (!c.is_object() || c.empty()) throw StepError{"expects an object such as {\"scene\": \"CarMenu\"}"};
  static const char* waits[] = {"scene", "log", "shown", "hidden"};
  static const char* expects[] = {"scene", "log", "shown", "hidden", "text", "saved", "file"};
  // The order of the list, not of the object, picks the condition: an object with both "log" and
  // "scene" is read as "scene" and the rest is ignored. "text", "saved" and "file" are accepted
  // for expectations only.
  for (const char* k : expectation ? std::vector<const char*>(std::begin(expects), std::end(expects))
                                   : std::vector<const char*>(std::begin(waits), std::end(waits))) {
    if (!c.contains(k)) continue;
    s.what = k;
    if (s.what == "saved") {
      const json& fields = c.at(k);
      if (!fields.is_object() || fields.empty()) throw StepError{"\"saved\" expects an object of save-file fields"};
      // Strings are stored without quotes so that ">=500" keeps its operator in front; other
      // values are stored as JSON text, so 2 becomes "2" and true becomes "true". The runner's
      // matches() relies on this form.
      for (const auto& [name, wanted] : fields.items())
        s.fields.emplace_back(name, wanted.is_string() ? wanted.get<std::string>() : wanted.dump());
      return;
    }
    s.subject = str(c, k);
    // These two conditions need a second string. Unlike the subject, it may be empty.
    const char* second = s.what == "text" ? "is" : s.what == "file" ? "contains" : nullptr;
    if (second) {
      if (!c.contains(second) || !c.at(second).is_string())
        throw StepError{"\"" + s.what + "\" needs \"" + second + "\": the text wanted"};
      s.value = c.at(second).get<std::string>();
    }
    return;
  }
  throw StepError{std::string("nothing to ") + (expectation ? "expect" : "wait for") + " in " + c.dump()};
}

ScenarioStep parseStep(const json& j) {
  if (!j.is_object()) throw StepError{"a step must be an object"};
  ScenarioStep s;
  s.text = j.dump();
  if (j.contains("after")) s.after = seconds(j.at("after"), "after");
  if (j.contains("timeout")) s.timeout = seconds(j.at("timeout"), "timeout");
  using K = ScenarioStep::Kind;
  int actions = 0;
  // Each key present adds 1, so {"press": "W", "tap": "Canvas/Play"} counts 2 and is refused.
  // Because exactly one key remains, the last else of the chain below can only mean "quit".
  for (const char* a : {"press", "release", "hold", "tap", "level", "autoplay", "wait", "expect", "quit"}) actions += j.contains(a);
  if (actions != 1) throw StepError{"a step needs exactly one of press, release, hold, tap, level, autoplay, wait, expect, quit"};
  if (j.contains("press")) {
    s.kind = K::Press;
    s.key = keyName(j, "press");
  } else if (j.contains("release")) {
    s.kind = K::Release;
    s.key = keyName(j, "release");
  } else if (j.contains("hold")) {
    s.kind = K::Hold;
    s.key = keyName(j, "hold");
    if (!j.contains("seconds")) throw StepError{"\"hold\" needs \"seconds\""};
    s.seconds = seconds(j.at("seconds"), "seconds");
  } else if (j.contains("tap")) {
    s.kind = K::Tap;
    s.subject = str(j, "tap");
    // A tap waits 10 seconds by default instead of the struct's 30; a timeout given in the step
    // was already stored above.
    if (!j.contains("timeout")) s.timeout = 10;
  } else if (j.contains("level")) {
    s.kind = K::Level;
    const json& l = j.at("level");
    if (!l.is_object()) throw StepError{"\"level\" expects an object such as {\"mode\": \"career\", \"level\": 1}"};
    // The mode is read straight into s.level.mode; without the key, LevelChoice's own default
    // stays.
    if (l.contains("mode") && (!l.at("mode").is_string() || !parseModeName(l.at("mode").get<std::string>(), s.level.mode)))
      throw StepError{"\"mode\" must be career, free or stunt"};
    s.level.level = positive(l, "level", 1);
    s.level.car = positive(l, "car", 1);
    s.level.paint = positive(l, "paint", 1);
    s.level.driver = positive(l, "driver", 1);
  } else if (j.contains("autoplay")) {
    s.kind = K::Autoplay;
    const json& a = j.at("autoplay");
    // Plain true keeps the step's default driver, 1, while false is refused.
    if (a.is_object()) s.driver = positive(a, "driver", 1);
    else if (!a.is_boolean() || !a.get<bool>()) throw StepError{"\"autoplay\" expects true or {\"driver\": N}"};
  } else if (j.contains("wait")) {
    const json& w = j.at("wait");
    // A number is a pause; anything else goes to condition(), which refuses what is not an object.
    if (w.is_number()) {
      s.kind = K::WaitSeconds;
      s.seconds = seconds(w, "wait");
    } else {
      s.kind = K::WaitFor;
      condition(w, s, false);
    }
  } else if (j.contains("expect")) {
    s.kind = K::Expect;
    condition(j.at("expect"), s, true);
  } else {
    s.kind = K::Quit;
  }
  return s;
}

}  // namespace

std::optional<Scenario> parseScenario(const std::string& text, const std::string& name, std::string& error) {
  // With exceptions turned off, bad JSON comes back as a discarded value, tested next.
  const json j = json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    error = "scenario " + name + ": not valid JSON";
    return std::nullopt;
  }
  if (!j.is_object() || !j.contains("steps") || !j.at("steps").is_array()) {
    error = "scenario " + name + ": expects an object with a \"steps\" array";
    return std::nullopt;
  }
  Scenario s;
  const json& steps = j.at("steps");
  for (size_t i = 0; i < steps.size(); ++i) {
    try {
      s.steps.push_back(parseStep(steps[i]));
    } catch (const StepError& e) {
      error = "scenario " + name + ", step " + std::to_string(i + 1) + ": " + e.message;
      return std::nullopt;
    } catch (const json::exception&) {
      // Reached when a json access or conversion throws inside parseStep(), so such a step is
      // reported like any other bad one.
      error = "scenario " + name + ", step " + std::to_string(i + 1) + ": a value of the wrong kind";
      return std::nullopt;
    }
  }
  return s;
}

std::optional<Scenario> readScenario(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read the scenario " + path;
    return std::nullopt;
  }
  std::stringstream text;
  // An empty file leaves the text empty, which parseScenario() then reports as not valid JSON.
  text << in.rdbuf();
  return parseScenario(text.str(), path, error);
}

}  // namespace app

#include "gameplay/GhostRun.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/io/DataFolder.h"
#include "platform/io/JsonNumber.h"
#include "platform/io/Sha256.h"
#include "platform/physics/Collider.h"

namespace {

const char* modeKey(CurrentMode mode) {
  return mode == CurrentMode::CareerMode ? "career" : mode == CurrentMode::FreeMode ? "free" : "stunt";
}

std::string pathOf(const engine::GameObject* o, const engine::GameObject* root) {
  std::string path = o->name();
  for (const engine::Transform* t = o->transform()->parent(); t && o != root; t = t->parent()) {
    if (t->gameObject() == root) break;
    path = t->gameObject()->name() + "/" + path;
  }
  return path;
}

// Millimetres are plenty for a ghost and keep the file a third of its full-precision size.
double mm(float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; }
double fine(float v) { return std::round(static_cast<double>(v) * 100000.0) / 100000.0; }

}  // namespace

GhostPose GhostRun::poseAt(double seconds) const {
  if (poses.empty()) return {};
  if (seconds >= time || poses.size() == 1) return poses.back();
  // Clamped before the conversion: a tiny interval read from a file makes the quotient too
  // large for a size_t, and converting that is undefined.
  double at = std::min(std::max(0.0, seconds) / poseInterval, static_cast<double>(poses.size() - 2));
  size_t i = static_cast<size_t>(at);
  // The last pose closes the run at its own time, less than an interval after the one before.
  double from = static_cast<double>(i) * poseInterval;
  double to = i + 2 == poses.size() ? time : from + poseInterval;
  float f = to > from ? static_cast<float>(std::clamp((seconds - from) / (to - from), 0.0, 1.0)) : 1.0f;
  return {glm::mix(poses[i].position, poses[i + 1].position, f), glm::slerp(poses[i].rotation, poses[i + 1].rotation, f)};
}

std::string GhostRun::pathFor(CurrentMode mode, int level) {
  return engine::Files::Join(engine::Files::Join(engine::DataFolder::persistentDataPath(), "Ghosts"),
                             std::string(modeKey(mode)) + "-" + std::to_string(level) + ".json");
}

std::string GhostRun::fingerprint(const engine::GameObject* root) {
  if (!root) return {};
  std::string text;
  for (const engine::Collider* c : root->GetComponentsInChildren<engine::Collider>(true)) {
    const engine::Vector3 p = c->transform()->position();
    const engine::Vector3 e = c->transform()->eulerAngles();
    char line[160];
    std::snprintf(line, sizeof line, " %.2f %.2f %.2f %.1f %.1f %.1f\n", p.x, p.y, p.z, e.x, e.y, e.z);
    text += pathOf(c->gameObject(), root) + ":" + c->type().name() + line;
  }
  return engine::Sha256::hex(text).substr(0, 16);
}

engine::FileStatus GhostRun::save(const std::string& path) const {
  nlohmann::ordered_json doc;
  doc["format"] = kFormat;
  doc["level"] = level;
  doc["car"] = car;
  doc["paint"] = paint;
  doc["poseInterval"] = poseInterval;
  doc["time"] = time;
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const GhostPose& p : poses)
    list.push_back({mm(p.position.x), mm(p.position.y), mm(p.position.z), fine(p.rotation.w), fine(p.rotation.x),
                    fine(p.rotation.y), fine(p.rotation.z)});
  doc["poses"] = std::move(list);
  // Without its folder the write would fail on the temporary file with "no such file", hiding
  // why the folder is missing (a read-only disk, a file in its place).
  const std::string folder = engine::Files::Parent(path);
  if (engine::FileStatus made = engine::Files::CreateDirectories(folder); !made)
    return engine::FileStatus::Failed(path, "cannot create the folder " + made.message());
  return engine::Files::WriteAtomic(path, doc.dump());
}

std::string GhostRun::setAside(const std::string& path) {
  const std::string bad = path + ".bad";
  engine::FileStatus moved = engine::Files::MoveAside(path, bad);
  return moved ? "; kept as " + bad : "; no copy could be kept (" + moved.message() + ")";
}

std::optional<GhostRun> GhostRun::load(const std::string& path, std::string* problem) {
  auto fail = [problem](std::string why) -> std::optional<GhostRun> {
    if (problem) *problem = std::move(why);
    return std::nullopt;
  };
  if (problem) problem->clear();
  if (!engine::Files::Exists(path)) return std::nullopt;
  engine::FileText file = engine::Files::ReadAll(path);
  if (!file.ok()) return fail(file.status.message());
  nlohmann::json doc = nlohmann::json::parse(file.text, nullptr, false);
  if (!doc.is_object()) return fail(path + ": not a JSON object");
  // A number that does not fit its field is refused naming the field.
  auto named = [&doc](const char* key, auto read) {
    try {
      return read(doc.at(key));
    } catch (const std::runtime_error& e) {
      throw std::runtime_error(std::string("field \"") + key + "\": " + e.what());
    }
  };
  auto intField = [&named](const char* key) { return named(key, [](const nlohmann::json& j) { return engine::intFromJson(j); }); };
  try {
    if (intField("format") != kFormat) return fail(path + ": a ghost format this build does not read");
    GhostRun run;
    run.level = doc.at("level").get<std::string>();
    run.car = intField("car");
    run.paint = intField("paint");
    run.poseInterval = named("poseInterval", [](const nlohmann::json& j) { return engine::floatFromJson(j); });
    if (!(run.poseInterval > 0) || !std::isfinite(run.poseInterval)) return fail(path + ": poseInterval must be positive");
    run.time = doc.at("time").get<double>();
    if (!(run.time >= 0) || !std::isfinite(run.time)) return fail(path + ": time must be a number of seconds");
    for (const nlohmann::json& p : doc.at("poses")) {
      if (!p.is_array() || p.size() != 7) return fail(path + ": a pose is not 7 numbers");
      GhostPose pose;
      float n[7];
      for (size_t i = 0; i < 7; ++i)
        if (std::string why = engine::readJsonFloat(p[i], n[i]); !why.empty())
          return fail(path + ": pose " + std::to_string(run.poses.size()) + ": " + why);
      pose.position = {n[0], n[1], n[2]};
      pose.rotation = glm::normalize(engine::Quaternion(n[3], n[4], n[5], n[6]));
      if (!std::isfinite(pose.position.x + pose.position.y + pose.position.z) || !std::isfinite(pose.rotation.w))
        return fail(path + ": a pose is not finite");
      run.poses.push_back(pose);
    }
    if (run.poses.size() < 2) return fail(path + ": fewer than two poses");
    return run;
  } catch (const std::exception& e) {
    // A missing field or one of the wrong kind (nlohmann's messages name the field), or a number
    // that does not fit.
    return fail(path + ": " + e.what());
  }
}

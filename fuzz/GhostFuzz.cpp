// The ghost reader on any file: it never crashes or throws, a file it refuses comes with the
// reason naming it, and a ghost it accepts is one the game can replay: finite poses, at least
// two of them, and a file written from it that reads back as the same run.
#include <cmath>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "gameplay/GhostRun.h"
#include "platform/io/Files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quietLog();
  const std::string folder = fuzz::scratchFolder();
  const std::string path = folder + "/ghost.json";
  fuzz::writeFile(path, std::string(reinterpret_cast<const char*>(data), size));
  std::string problem;
  std::optional<GhostRun> run = GhostRun::load(path, &problem);
  if (!run) {
    fuzz::require(problem.find(path) != std::string::npos, "a refused ghost names its file");
    return 0;
  }
  fuzz::require(run->poses.size() >= 2 && run->poseInterval > 0 && std::isfinite(run->time), "an accepted ghost can be replayed");
  for (double t : {0.0, run->time * 0.5, run->time}) {
    GhostPose p = run->poseAt(t);
    fuzz::require(std::isfinite(p.position.x + p.position.y + p.position.z), "a pose between samples is finite");
  }
  // The file keeps positions to the millimetre and rotations to a few decimals, normalised again
  // when read: a ghost written and read back is the same run within that.
  const std::string copy = fuzz::scratchFolder() + "/copy.json";
  fuzz::require(bool(run->save(copy)), "an accepted ghost is written");
  std::optional<GhostRun> again = GhostRun::load(copy, &problem);
  fuzz::require(again.has_value(), "a written ghost reads back");
  fuzz::require(again->level == run->level && again->car == run->car && again->paint == run->paint &&
                    again->poseInterval == run->poseInterval && again->time == run->time,
                "a ghost reads back with its level, car, paint and times");
  fuzz::require(again->poses.size() == run->poses.size(), "a ghost reads back with its poses");
  for (size_t i = 0; i < run->poses.size(); ++i) {
    const engine::Vector3 d = again->poses[i].position - run->poses[i].position;
    // Half a millimetre of rounding, and the float step of a large coordinate.
    const float slack = 0.0006f + 1e-6f * glm::length(run->poses[i].position);
    fuzz::require(std::fabs(d.x) <= slack && std::fabs(d.y) <= slack && std::fabs(d.z) <= slack, "a pose reads back within a millimetre");
  }
  return 0;
}

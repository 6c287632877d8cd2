/*
 * Turns a filled-in report into JSON text and puts that text on disk; write() saves exactly what
 * toJson() returns.
 */
#include "app/RunReport.h"

#include <nlohmann/json.hpp>

#include "platform/io/Files.h"

namespace app {

std::string RunReport::toJson() const {
  // An ordered_json keeps keys in the order they are added, where plain json would sort them by
  // name; moving a line below moves its key in the file.
  nlohmann::ordered_json j;
  j["mode"] = mode;
  j["level"] = level;
  j["car"] = car;
  j["paint"] = paint;
  j["driver"] = driver;
  j["outcome"] = outcome;
  j["reason"] = reason;
  j["levelTime"] = levelTime;
  j["parTime"] = parTime;
  j["coinsPicked"] = coinsPicked;
  j["coinsPaid"] = coinsPaid;
  j["chancesUsed"] = chancesUsed;
  j["attempts"] = attempts;
  j["distance"] = distance;
  j["headingTurn"] = headingTurn;
  j["greatestHeight"] = greatestHeight;
  j["climb"] = climb;
  j["airTime"] = airTime;
  j["stuntRolls"] = stuntRolls;
  j["nitroUses"] = nitroUses;
  j["physicsSteps"] = physicsSteps;
  j["frames"] = frames;
  j["simulatedSeconds"] = simulatedSeconds;
  j["wallSeconds"] = wallSeconds;
  j["stateHash"] = stateHash;
  // Invalid UTF-8 in a string is replaced instead of making dump() throw.
  return j.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

bool RunReport::write(const std::string& path, std::string* error) const {
  // Written beside the target and renamed over it, so a failed write never leaves half a report.
  engine::FileStatus written = engine::Files::WriteAtomic(path, toJson());
  // A caller that passes a null error still learns of the failure from the return value.
  if (!written && error) *error = "cannot write the report: " + written.message();
  return written.ok();
}

}  // namespace app

#include "app/RunReport.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace app {

std::string RunReport::toJson() const {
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
  return j.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

bool RunReport::write(const std::string& path, std::string* error) const {
  // Written beside the target and renamed over it, so a failed write never leaves half a report.
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) {
      if (error) *error = "cannot write the report " + path + ": cannot create " + temp;
      return false;
    }
    out << toJson();
    out.flush();
    if (!out) {
      if (error) *error = "cannot write the report " + path + ": writing " + temp + " failed";
      std::remove(temp.c_str());
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    if (error) *error = "cannot write the report " + path + ": " + ec.message();
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace app

#pragma once
// What a run of a level came to, written as one JSON object by --report: the choices, the
// outcome, and measures of the drive. Distances are metres, speeds km/h, times seconds; game
// times follow the time scale, "simulatedSeconds" is the frames' real deltas added up (in a
// --fast run the time the game believes passed), "wallSeconds" what the clock on the wall says.
#include <cstdint>
#include <string>

namespace app {

struct RunReport {
  std::string mode;  // "career", "free", "stunt"; empty when no level was played
  int level = 0, car = 0, paint = 0, driver = 0;  // 1-based, as on the command line
  std::string outcome = "unfinished";  // "won", "lost" or "unfinished"
  std::string reason;                  // why the run ended without a win (empty for a win)
  double levelTime = -1;   // game seconds from GO to the last finish line; -1: not reached
  double parTime = 0;      // the level's par time (its LevelRoute's); 0 when the level has none yet
  int coinsPicked = 0;     // coins picked up in the level
  int coinsPaid = 0;       // the level's payout (reward and bonus)
  int chancesUsed = 0;     // kill zones that cost a chance
  int attempts = 0;        // times the level was started (a retry starts it again)
  double distance = 0;     // metres driven after GO (respawns not counted)
  double headingTurn = 0;  // degrees the car's heading turned, left and right added up
  double greatestHeight = 0;  // metres above the spawn point at the highest
  double climb = 0;           // metres of ascent added up (every rise of the car)
  double airTime = 0;         // game seconds with no wheel on the ground after GO
  int stuntRolls = 0;
  int nitroUses = 0;
  uint64_t physicsSteps = 0;
  uint64_t frames = 0;
  double simulatedSeconds = 0;
  double wallSeconds = 0;
  std::string stateHash;  // hex hash of the simulated state at the end (same inputs, same hash)

  /// The report as pretty-printed JSON (keys in the order above).
  std::string toJson() const;
  /// Writes toJson() to `path` through a temporary file; false with `error` set on failure.
  bool write(const std::string& path, std::string* error) const;
};

}  // namespace app

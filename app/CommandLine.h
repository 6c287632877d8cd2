#pragma once
// The executable's options. Parsing never exits: it returns the options or an error line, so
// main decides the exit code (2 for a bad command line).
#include <cstdint>
#include <optional>
#include <string>

#include "app/LevelChoice.h"

namespace app {

struct Options {
  bool help = false;
  bool version = false;
  bool headless = false;
  bool verbose = false;
  std::string dataDir;    // empty: the default persistent data folder
  std::string configDir;  // empty: the default preferences folder
  std::string contentDir; // empty: looked for beside the executable, then where the build put it
  std::string scene = "Consent";
  std::optional<double> quitAfter;  // seconds of real time
  std::optional<int64_t> frames;
  std::optional<uint32_t> seed;
  std::string logFile;
  std::string screenshot;
  std::string ads = "fill";
  std::string analytics = "available";
  bool fast = false;      // headless frames back to back, no sleeping
  bool autoplay = false;  // the autoplay bot plays the level
  std::string report;     // write the run report (JSON) here at the end
  std::string script;     // a scenario to run
  // Straight into a level: all numbers count from 1, as the menus show them. Set when any of
  // --mode, --level, --car, --paint or --driver is given (the others take their first value).
  std::optional<LevelChoice> level;
};

struct ParseResult {
  Options options;
  std::string error;  // empty when the command line is good
};

ParseResult parseCommandLine(int argc, const char* const* argv);
std::string usage();

}  // namespace app

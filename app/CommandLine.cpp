/*
 * Turns argv into Options in one left-to-right pass, then checks the combinations that no single
 * option can judge. Each option is split into a name and a value, and the name picks the branch
 * that validates and stores it. The first error in the pass ends it, so the options returned
 * beside an error may be only partly filled.
 */
#include "app/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <set>

namespace app {

namespace {

// Succeeds only when strtoll consumes the whole string and the result lies in lo to hi, both
// included; "12x" stops at the x and fails. On failure out is left untouched.
bool parseInt(const std::string& s, int64_t lo, int64_t hi, int64_t& out) {
  // strtoll reads an empty string as 0 with end already at the terminator, so without this test
  // --seed= would pass as seed 0.
  if (s.empty()) return false;
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it, so a leftover value would make good
  // input fail.
  errno = 0;
  long long v = std::strtoll(s.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
  out = v;
  return true;
}

bool parseSeconds(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  double v = std::strtod(s.c_str(), &end);
  // strtod also accepts "inf" and "nan", hence the finite test. Zero passes: with --quit-after 0
  // the headless loop stops before its first frame.
  if (errno != 0 || *end != '\0' || !std::isfinite(v) || v < 0) return false;
  out = v;
  return true;
}

}  // namespace

// The defaults and exit codes here are typed by hand: they repeat the initialisers of Options and
// LevelChoice and the codes runGame returns, so change both together.
std::string usage() {
  return "usage: stuntcar [options]\n"
         "  --help               show this help and exit\n"
         "  --version            show the version and exit\n"
         "  --headless           run without a window, GL context or audio device\n"
         "  --data-dir DIR       folder for the saved progress and logs\n"
         "  --config-dir DIR     folder for the preferences\n"
         "  --content-dir DIR    folder of the game's content (scenes, prefabs, sounds)\n"
         "  --scene NAME         first scene to load (default Consent)\n"
         "  --quit-after SECONDS quit after this much real time\n"
         "  --frames N           quit after N frames\n"
         "  --seed N             seed for random numbers\n"
         "  --log-file FILE      also write the log to FILE\n"
         "  --screenshot FILE    with --frames N: save frame N as a PNG\n"
         "  --ads MODE           ad network behaviour: fill, nofill, error or slow\n"
         "  --analytics STATE    analytics service: available or unavailable\n"
         "  --verbose            show information lines on the terminal\n"
         "  --fast               with --headless: run frames back to back at the fixed frame time,\n"
         "                       with no sleeping (the same result as a real-time run)\n"
         "  --mode MODE          start straight in a level of career, free or stunt mode\n"
         "  --level N            level N of that mode (from 1; default 1)\n"
         "  --car N              car model N (from 1, in vehicle-selection order; default 1)\n"
         "  --paint N            paint 1 or 2 of that car (default 1)\n"
         "  --driver N           driver N of the line-up (from 1; default 1)\n"
         "  --autoplay           the autoplay bot plays the level (career level 1 unless --mode\n"
         "                       and --level say otherwise); exits 3 when it does not win\n"
         "  --report FILE        write a JSON report of the run to FILE when it ends\n"
         "  --script FILE        run the scenario in FILE (see the README); exits 4 when an\n"
         "                       expectation fails\n";
}

ParseResult parseCommandLine(int argc, const char* const* argv) {
  ParseResult r;
  Options& o = r.options;
  // o.scene starts out as "Consent", so its content cannot tell whether --scene was given; even
  // --scene Consent has to count as a conflict below.
  bool sceneGiven = false;
  // Must name every option whose branch reads value. One left out would have its --name=value form
  // refused and would otherwise see an empty value.
  static const std::set<std::string> withValue = {"--data-dir", "--config-dir", "--content-dir", "--scene", "--quit-after", "--frames",
                                                  "--seed",     "--log-file",   "--screenshot", "--ads",
                                                  "--analytics", "--mode",  "--level",      "--car",
                                                  "--paint",    "--driver", "--report",     "--script"};
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    std::string value;
    // Only the first = splits, so --report=a=b.json gives the value a=b.json.
    if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      if (!withValue.count(arg)) {
        r.error = "option " + arg + " takes no value";
        return r;
      }
    } else if (withValue.count(arg)) {
      if (i + 1 >= argc) {
        r.error = "option " + arg + " needs a value";
        return r;
      }
      // Takes the next argument as it stands, even one that starts with --, and moves i past it so
      // that it is not read as an option.
      value = argv[++i];
    }
    if (arg == "--help" || arg == "-h") o.help = true;
    else if (arg == "--version") o.version = true;
    else if (arg == "--headless") o.headless = true;
    else if (arg == "--verbose") o.verbose = true;
    else if (arg == "--fast") o.fast = true;
    else if (arg == "--autoplay") o.autoplay = true;
    else if (arg == "--mode") {
      CurrentMode mode;
      if (!parseModeName(value, mode)) {
        r.error = "--mode expects career, free or stunt, got '" + value + "'";
        return r;
      }
      // Created by whichever level option comes first and then shared, so --level 3 --mode free
      // and the reverse order both give free mode, level 3, car 1.
      if (!o.level) o.level = LevelChoice{};
      o.level->mode = mode;
    } else if (arg == "--level" || arg == "--car" || arg == "--paint" || arg == "--driver") {
      int64_t n;
      // The upper bound keeps the cast to int lossless; whether the game has such a level, car,
      // paint or driver is checked by enterLevel once the scene is loaded.
      if (!parseInt(value, 1, 1000000, n)) {
        r.error = arg + " expects a whole number from 1, got '" + value + "'";
        return r;
      }
      if (!o.level) o.level = LevelChoice{};
      int& field = arg == "--level" ? o.level->level
                   : arg == "--car" ? o.level->car
                   : arg == "--paint" ? o.level->paint
                                      : o.level->driver;
      field = static_cast<int>(n);
    } else if (arg == "--data-dir" || arg == "--config-dir" || arg == "--content-dir" || arg == "--log-file" || arg == "--screenshot" ||
               arg == "--scene" || arg == "--report" || arg == "--script") {
      // Fields such as dataDir use an empty string for "not given", so --data-dir= would otherwise
      // quietly select the default.
      if (value.empty()) {
        r.error = "option " + arg + " needs a non-empty value";
        return r;
      }
      if (arg == "--data-dir") o.dataDir = value;
      if (arg == "--config-dir") o.configDir = value;
      if (arg == "--content-dir") o.contentDir = value;
      if (arg == "--log-file") o.logFile = value;
      if (arg == "--screenshot") o.screenshot = value;
      if (arg == "--scene") {
        o.scene = value;
        sceneGiven = true;
      }
      if (arg == "--report") o.report = value;
      if (arg == "--script") o.script = value;
    } else if (arg == "--quit-after") {
      double s;
      if (!parseSeconds(value, s)) {
        r.error = "--quit-after expects a number of seconds, got '" + value + "'";
        return r;
      }
      o.quitAfter = s;
    } else if (arg == "--frames") {
      int64_t n;
      if (!parseInt(value, 1, INT64_C(1) << 40, n)) {
        r.error = "--frames expects a positive whole number, got '" + value + "'";
        return r;
      }
      o.frames = n;
    } else if (arg == "--seed") {
      int64_t n;
      if (!parseInt(value, 0, UINT32_MAX, n)) {
        r.error = "--seed expects a whole number from 0 to 4294967295, got '" + value + "'";
        return r;
      }
      o.seed = static_cast<uint32_t>(n);
    } else if (arg == "--ads") {
      if (value != "fill" && value != "nofill" && value != "error" && value != "slow") {
        r.error = "--ads expects fill, nofill, error or slow, got '" + value + "'";
        return r;
      }
      o.ads = value;
    } else if (arg == "--analytics") {
      if (value != "available" && value != "unavailable") {
        r.error = "--analytics expects available or unavailable, got '" + value + "'";
        return r;
      }
      o.analytics = value;
    } else {
      r.error = "unknown option '" + arg + "' (see --help)";
      return r;
    }
  }
  // Checked after the pass because options may come in any order; the chain reports only the first
  // conflict it finds.
  if (!o.screenshot.empty() && !o.frames) r.error = "--screenshot needs --frames N";
  else if (o.fast && !o.headless) r.error = "--fast needs --headless";
  else if (sceneGiven && o.level) r.error = "--scene cannot be combined with --mode, --level, --car, --paint or --driver";
  else if (sceneGiven && o.autoplay) r.error = "--autoplay plays a level: give --mode and --level instead of --scene";
  else if (o.autoplay && !o.script.empty()) r.error = "--autoplay and --script both drive the game: give one";
  // Has to follow the checks: a level filled in earlier would make --scene with --autoplay report
  // the --mode conflict instead. runGame relies on it when it reads the bot's driver from
  // options.level.
  if (o.autoplay && !o.level) o.level = LevelChoice{};
  return r;
}

}  // namespace app

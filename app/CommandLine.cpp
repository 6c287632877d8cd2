#include "app/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <set>

namespace app {

namespace {

bool parseInt(const std::string& s, int64_t lo, int64_t hi, int64_t& out) {
  if (s.empty()) return false;
  char* end = nullptr;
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
  if (errno != 0 || *end != '\0' || !std::isfinite(v) || v < 0) return false;
  out = v;
  return true;
}

}  // namespace

std::string usage() {
  return "usage: stuntcar [options]\n"
         "  --help               show this help and exit\n"
         "  --version            show the version and exit\n"
         "  --headless           run without a window, GL context or audio device\n"
         "  --data-dir DIR       folder for the saved progress and logs\n"
         "  --config-dir DIR     folder for the preferences\n"
         "  --scene NAME         first scene to load (default Consent)\n"
         "  --quit-after SECONDS quit after this much real time\n"
         "  --frames N           quit after N frames\n"
         "  --seed N             seed for random numbers\n"
         "  --log-file FILE      also write the log to FILE\n"
         "  --screenshot FILE    with --frames N: save frame N as a PNG\n"
         "  --ads MODE           ad network behaviour: fill, nofill, error or slow\n"
         "  --analytics STATE    analytics service: available or unavailable\n"
         "  --verbose            show information lines on the terminal\n";
}

ParseResult parseCommandLine(int argc, const char* const* argv) {
  ParseResult r;
  Options& o = r.options;
  static const std::set<std::string> withValue = {"--data-dir", "--config-dir", "--scene",     "--quit-after", "--frames",
                                                  "--seed",     "--log-file",   "--screenshot", "--ads",
                                                  "--analytics"};
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    std::string value;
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
      value = argv[++i];
    }
    if (arg == "--help" || arg == "-h") o.help = true;
    else if (arg == "--version") o.version = true;
    else if (arg == "--headless") o.headless = true;
    else if (arg == "--verbose") o.verbose = true;
    else if (arg == "--data-dir" || arg == "--config-dir" || arg == "--log-file" || arg == "--screenshot" ||
             arg == "--scene") {
      if (value.empty()) {
        r.error = "option " + arg + " needs a non-empty value";
        return r;
      }
      if (arg == "--data-dir") o.dataDir = value;
      if (arg == "--config-dir") o.configDir = value;
      if (arg == "--log-file") o.logFile = value;
      if (arg == "--screenshot") o.screenshot = value;
      if (arg == "--scene") o.scene = value;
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
  if (!o.screenshot.empty() && !o.frames) r.error = "--screenshot needs --frames N";
  return r;
}

}  // namespace app

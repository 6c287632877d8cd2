// stuntcar: the game's executable. Parses the command line, sets up the engine and its systems,
// loads the first scene and runs until the player quits or a limit given on the command line.
#include <cstdio>
#include <string>

#include "app/CommandLine.h"
#include "app/Game.h"

int main(int argc, char** argv) {
  app::ParseResult parsed = app::parseCommandLine(argc, argv);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "stuntcar: %s\n", parsed.error.c_str());
    return 2;
  }
  const app::Options& options = parsed.options;
  if (options.help) {
    std::fputs(app::usage().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("stuntcar %s\n", app::versionString().c_str());
    return 0;
  }
  return app::runGame(options);
}

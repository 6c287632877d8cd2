#pragma once
// Sets up a run of the game from the command-line options and runs it.
#include <string>

#include "app/CommandLine.h"

namespace engine {
class Engine;
}

namespace app {

std::string versionString();
/// Adds every system of the game, in the order they run: input, physics, vehicle registry,
/// tweens, UI, render, audio, ads, analytics.
void installSystems(engine::Engine& engine, const Options& options);
/// Runs the game; returns the process exit code.
int runGame(const Options& options);

}  // namespace app

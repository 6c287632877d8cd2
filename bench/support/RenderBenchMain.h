#pragma once
// The process set-up and main() of the benchmarks that draw in a window: pinned to two cores
// (0 and 1, or the two numbers in STUNTCAR_BENCH_CORES, "4,5") with llvmpipe's two render
// threads unless STUNTCAR_BENCH_ALL_CORES is set, and started again under xvfb-run when there
// is no display.
#include <benchmark/benchmark.h>

#include <sched.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace benchsupport {

inline void prepareRenderProcess(int argc, char** argv) {
  if (!std::getenv("STUNTCAR_BENCH_ALL_CORES")) {
    int a = 0, b = 1;
    if (const char* cores = std::getenv("STUNTCAR_BENCH_CORES")) std::sscanf(cores, "%d,%d", &a, &b);
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(a, &set);
    CPU_SET(b, &set);
    sched_setaffinity(0, sizeof set, &set);
    setenv("LP_NUM_THREADS", "2", 0);
  }
  if (std::getenv("DISPLAY") || std::getenv("STUNTCAR_UNDER_XVFB")) return;
  std::vector<std::string> args = {"/usr/bin/xvfb-run", "-a", "-s", "-screen 0 1280x720x24", "/proc/self/exe"};
  if (access(args[0].c_str(), X_OK) != 0) return;  // the benchmark then reports that it has no display
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return;
  args[4] = std::string(self, static_cast<size_t>(n));
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  std::vector<char*> raw;
  for (auto& a : args) raw.push_back(a.data());
  raw.push_back(nullptr);
  setenv("STUNTCAR_UNDER_XVFB", "1", 1);
  execv(raw[0], raw.data());
}

inline int runRenderBenchmarks(int argc, char** argv) {
  prepareRenderProcess(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace benchsupport

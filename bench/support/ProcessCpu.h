#pragma once
// The CPU time of every thread of this process so far, user and system, in seconds: a render
// benchmark's "process_cpu_ms" counts the software rasteriser's own threads with the game's.
#include <sys/resource.h>

namespace benchsupport {

inline double processCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

}  // namespace benchsupport

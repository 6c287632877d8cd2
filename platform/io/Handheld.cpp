/*
 * Counts vibration requests in one atomic counter; relaxed order is enough because the number
 * guards no other data.
 */
#include "platform/io/Handheld.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<uint64_t> g_vibrations{0};
}

void Handheld::Vibrate() { g_vibrations.fetch_add(1, std::memory_order_relaxed); }
uint64_t Handheld::vibrationCount() { return g_vibrations.load(std::memory_order_relaxed); }
void Handheld::resetVibrationCount() { g_vibrations.store(0, std::memory_order_relaxed); }

}  // namespace engine

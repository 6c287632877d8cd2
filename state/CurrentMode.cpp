/*
 * Turns a mode into fixed text; an integer cast to the enum without a matching case falls past the
 * switch.
 */
#include "state/CurrentMode.h"

const char* modeName(CurrentMode mode) {
  switch (mode) {
    case CurrentMode::CareerMode: return "CareerMode";
    case CurrentMode::FreeMode: return "FreeMode";
    case CurrentMode::CarStuntMode: return "CarStuntMode";
  }
  return "UnknownMode";
}

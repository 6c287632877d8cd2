#pragma once
// What a layer of an Animator is playing now.
#include <string>

namespace engine {

struct AnimatorStateInfo {
  std::string name;          // the state, "" when the layer plays nothing
  std::string motion;        // the selected motion of a state with a selector, else the state's name
  float normalizedTime = 0;  // runs of the state so far: 0 at the start, 1 at the end of the first run
  float length = 0;          // seconds per run of what plays now
  bool loop = false;

  bool IsName(const std::string& stateName) const { return !name.empty() && name == stateName; }
};

}  // namespace engine

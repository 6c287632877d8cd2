#include "platform/input/TouchControls.h"

#include <algorithm>

namespace engine {

void TouchControls::press(TouchControl control, int holder) { pending_.push_back({control, holder, true}); }

void TouchControls::release(TouchControl control, int holder) { pending_.push_back({control, holder, false}); }

void TouchControls::tap(TouchControl control, int holder) {
  pending_.push_back({control, holder, true});
  pending_.push_back({control, holder, false});
}

void TouchControls::releaseAll() {
  pending_.clear();
  nextFrame_.clear();
  releaseAll_ = true;
}

void TouchControls::setStick(Vector2 value) {
  pendingStick_ = {std::clamp(value.x, -1.0f, 1.0f), std::clamp(value.y, -1.0f, 1.0f)};
}

void TouchControls::beginFrame() {
  for (State& s : states_) s.down = s.up = false;
  if (releaseAll_) {
    releaseAll_ = false;
    for (State& s : states_) {
      s.holders.clear();
      if (s.held) s.up = true;
      s.held = false;
    }
    pendingStick_ = {0, 0};
  }
  std::vector<Request> requests;
  requests.swap(nextFrame_);
  requests.insert(requests.end(), pending_.begin(), pending_.end());
  pending_.clear();
  // A release of a control that went down in this very frame waits for the next one, so
  // every press is seen held for at least one frame; later requests for that control wait
  // with it, keeping their order.
  std::array<bool, kTouchControlCount> waiting{};
  for (const Request& r : requests) {
    auto c = static_cast<size_t>(r.control);
    if (!waiting[c] && !r.press && states_[c].down) waiting[c] = true;
    if (waiting[c]) {
      nextFrame_.push_back(r);
      continue;
    }
    apply(r);
  }
  stick_ = pendingStick_;
}

void TouchControls::apply(const Request& r) {
  State& s = states_[static_cast<size_t>(r.control)];
  auto it = std::find(s.holders.begin(), s.holders.end(), r.holder);
  if (r.press) {
    if (it == s.holders.end()) s.holders.push_back(r.holder);
  } else if (it != s.holders.end()) {
    s.holders.erase(it);
  }
  bool now = !s.holders.empty();
  if (now && !s.held) s.down = true;
  if (!now && s.held) s.up = true;
  s.held = now;
}

}  // namespace engine

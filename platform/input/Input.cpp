/*
 * Turns device events and scheduled events into one consistent picture of keys, mouse, touches and
 * pads per frame, which the static readers then report. beginFrame() first clears the last frame's
 * edges, then applies the events held back, the scheduled ones that are due and the queued ones,
 * and last updates the axes, the key tilt and the menu navigation from the result. A release
 * arriving in the frame of its press is generally carried to the next frame, so a quick tap is
 * seen as held for a frame. Keyboard and pad buttons meet in keys_, where refreshKey() derives the
 * shared edges.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/input/TouchControlButton.h"
#include "platform/io/Application.h"
#include "platform/io/Log.h"
#include "platform/ui/UISystem.h"

namespace engine {

namespace {

constexpr float kStandardGravity = 9.80665f;

// Codes out of range fall into slot 0 along with KeyCode::None. No press is ever written to that
// slot, so reading an unknown key gives false rather than an out-of-bounds access.
int keyIndex(KeyCode k) {
  int c = static_cast<int>(k);
  return (c > 0 && c < kKeyCodeCount) ? c : 0;
}

// Channels an event acts on, for holding back a release that came in the frame of its press.
enum Channel { kKeyChannel = 0, kMouseChannel = 1, kFingerChannel = 2, kPadChannel = 3 };

// Gives each button of each pad its own number: pad 2, button 3 is 131. The factor must stay above
// the button count (21), or two pads' buttons would share a channel.
int padChannel(int pad, int button) { return pad * 64 + button; }

}  // namespace

Input::Input() : keys_(kKeyCodeCount), bindings_(GamepadBindings::defaults()) {
  axes_.push_back(InputAxis::horizontal());
  axes_.push_back(InputAxis::vertical());
}

Input::~Input() = default;

Input* Input::find() { return Engine::runningSystem<Input>(); }

Input& Input::get() {
  return Engine::current().ensureSystem<Input>();
}

// ---- reading ----

bool Input::GetKey(KeyCode key) { return get().keys_[keyIndex(key)].held; }
bool Input::GetKeyDown(KeyCode key) { return get().keys_[keyIndex(key)].down; }
bool Input::GetKeyUp(KeyCode key) { return get().keys_[keyIndex(key)].up; }
bool Input::GetKeyboardKey(KeyCode key) { return get().keys_[keyIndex(key)].keyboard; }
bool Input::GetKeyboardKeyDown(KeyCode key) { return get().keys_[keyIndex(key)].keyboardDown; }
// Stays true for the whole frame even when the button's release is applied in that same frame,
// since only rollFrame() clears it.
bool Input::GetPadButtonDown(GamepadButton button) { return get().padButtonDown_[static_cast<size_t>(button)]; }

bool Input::anyKey() {
  for (const KeyState& k : get().keys_)
    if (k.held) return true;
  return false;
}
bool Input::anyKeyDown() { return get().anyKeyDown_; }

bool Input::GetMouseButton(int button) { return button >= 0 && button < 3 && get().mouse_[button].held; }
bool Input::GetMouseButtonDown(int button) { return button >= 0 && button < 3 && get().mouse_[button].down; }
bool Input::GetMouseButtonUp(int button) { return button >= 0 && button < 3 && get().mouse_[button].up; }
Vector2 Input::mousePosition() { return get().mousePosition_; }

int Input::touchCount() { return static_cast<int>(get().touches_.size()); }
const std::vector<Touch>& Input::touches() { return get().touches_; }
// Valid indexes run from 0 to touchCount() - 1; the caller gets a copy, which later events do not
// change.
Touch Input::GetTouch(int index) {
  const auto& t = get().touches_;
  if (index < 0 || index >= static_cast<int>(t.size()))
    throw std::out_of_range("Input::GetTouch(" + std::to_string(index) + "): there are " + std::to_string(t.size()) +
                            " touches");
  return t[static_cast<size_t>(index)];
}

// Throws for an unknown name, and so do GetAxis() and GetAxisRaw(). The reference points into
// axes_, so defining a new axis may invalidate it.
const InputAxis& Input::axis(const std::string& name) const {
  for (const InputAxis& a : axes_)
    if (a.name == name) return a;
  throw std::invalid_argument("Input axis '" + name + "' is not defined");
}

// Names stay unique: an axis with a known name is overwritten whole, its smoothed keyValue
// included.
void Input::defineAxis(const InputAxis& axis) {
  for (InputAxis& a : axes_)
    if (a.name == axis.name) {
      a = axis;
      return;
    }
  axes_.push_back(axis);
}

// Takes the pad pushed furthest, so an idle pad does not cancel one in use. An axis number outside
// the pad's range means the axis has no pad source and gives 0.
float Input::padAxisValue(const InputAxis& a) const {
  if (a.gamepadAxis < 0 || a.gamepadAxis >= kGamepadAxisCount) return 0;
  float best = 0;
  for (const Gamepad& pad : gamepads_) {
    float v = a.applyDeadZone(pad.axes[static_cast<size_t>(a.gamepadAxis)]);
    if (a.invertGamepad) v = -v;
    if (std::fabs(v) > std::fabs(best)) best = v;
  }
  return best;
}

float Input::stickValue(const InputAxis& a) const {
  if (a.onScreenStick == 0) return controls_.stick().x;
  if (a.onScreenStick == 1) return controls_.stick().y;
  return 0;
}

namespace {
float furthest(float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; }
}  // namespace

// The sources compete rather than add up: keys at 1 and a stick at -0.4 give 1, not 0.6. keyValue
// is the smoothed value left by beginFrame().
float Input::GetAxis(const std::string& name) {
  Input& in = get();
  const InputAxis& a = in.axis(name);
  return furthest(furthest(a.keyValue, in.padAxisValue(a)), in.stickValue(a));
}

// Works like GetAxis(), but takes the key direction from the held keys now, without smoothing.
float Input::GetAxisRaw(const std::string& name) {
  Input& in = get();
  const InputAxis& a = in.axis(name);
  float keys = static_cast<float>(a.keyDirection([&in](KeyCode k) { return in.keyHeld(k); }));
  return furthest(furthest(keys, in.padAxisValue(a)), in.stickValue(a));
}

// None is ruled out explicitly because an unused key slot of an axis holds it.
bool Input::keyHeld(KeyCode k) const { return k != KeyCode::None && keys_[keyIndex(k)].held; }

// In g, pointing the way gravity pulls. A resting pad's sensor reads +9.81 up, so the sign is
// flipped and the result is about (0, -1, 0). The first pad with an accelerometer wins over the
// keys.
Vector3 Input::acceleration() {
  Input& in = get();
  for (const Gamepad& pad : in.gamepads_)
    if (pad.hasAccelerometer) return -pad.accelerometer / kStandardGravity;
  float x = in.keyTilt_;
  // Completes a vector of length 1 from the sideways part: x = 0.6 gives y = -0.8. The max keeps
  // rounding from putting a negative number under the root.
  return {x, -std::sqrt(std::max(0.0f, 1.0f - x * x)), 0};
}

// Must choose by the same test as acceleration(), so that the reported source is the one actually
// read.
TiltSource Input::tiltSource() {
  for (const Gamepad& pad : get().gamepads_)
    if (pad.hasAccelerometer) return TiltSource::Gamepad;
  return TiltSource::Keys;
}

TouchControls& Input::controls() { return get().controls_; }

const Gamepad* Input::gamepad(int id) const {
  for (const Gamepad& pad : gamepads_)
    if (pad.id == id) return &pad;
  return nullptr;
}

Gamepad* Input::padById(int id) {
  for (Gamepad& pad : gamepads_)
    if (pad.id == id) return &pad;
  return nullptr;
}

// ---- the frame ----

void Input::queueAt(uint64_t frame, const InputEvent& event) {
  // The running number keeps events scheduled for the same frame in the order they were added.
  scheduled_.push_back({frame, scheduleOrder_++, event});
}

void Input::rollFrame() {
  // Only the edges are cleared; held, keyboard and padHolds carry over until an event changes
  // them.
  for (KeyState& k : keys_) k.down = k.up = k.keyboardDown = false;
  for (MouseState& m : mouse_) m.down = m.up = false;
  anyKeyDown_ = false;
  padButtonDown_.fill(false);
  // A finished touch is reported for the frame it ended in and dropped here, at the start of the
  // next.
  touchStates_.erase(std::remove_if(touchStates_.begin(), touchStates_.end(),
                                    [](const TouchState& t) {
                                      return t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Canceled;
                                    }),
                     touchStates_.end());
  for (TouchState& t : touchStates_) {
    // Movement in the new frame is measured from here, so publishTouches() reports only this
    // frame's delta.
    t.frameStart = t.touch.position;
    t.touch.phase = TouchPhase::Stationary;
  }
  publishTouches();
}

void Input::beginFrame(float unscaledDelta) {
  inFrame_ = true;
  rollFrame();
  // Must be empty before the carried events are applied, or they would be held back again and
  // never get through.
  waiting_.clear();

  // This frame's events: those held back last frame, then the script's, then the devices'.
  std::vector<InputEvent> events;
  // The swap leaves carried_ empty to collect what this frame holds back. Down, up, down, up in
  // one frame gives a press now, a release and a new press next frame, and the last release in the
  // frame after.
  events.swap(carried_);
  // Without an engine the frame counts as 0, so only events scheduled for frame 0 are due. Events
  // whose frame has already passed are still played, in order.
  uint64_t now = Engine::exists() ? Engine::current().time().frameCount : 0;
  std::stable_sort(scheduled_.begin(), scheduled_.end(), [](const Scheduled& a, const Scheduled& b) {
    return a.frame != b.frame ? a.frame < b.frame : a.order < b.order;
  });
  size_t due = 0;
  while (due < scheduled_.size() && scheduled_[due].frame <= now) events.push_back(scheduled_[due++].event);
  scheduled_.erase(scheduled_.begin(), scheduled_.begin() + static_cast<long>(due));
  events.insert(events.end(), queued_.begin(), queued_.end());
  queued_.clear();

  for (const InputEvent& e : events) apply(e);

  pollButtons();
  controls_.beginFrame();
  // Runs after the events, so the axes follow keys pressed in this very frame.
  for (InputAxis& a : axes_) a.smooth(a.keyDirection([this](KeyCode k) { return keyHeld(k); }), unscaledDelta);
  updateKeyTilt(unscaledDelta);
  forwardNavigation();
  inFrame_ = false;
}

// Sends menu commands on the down edge only, so a held key moves the focus once. It reads the
// merged key state, so pad buttons navigate through their bound keys: by default A gives Space and
// thus Submit.
void Input::forwardNavigation() {
  if (!navigateUI || !anyKeyDown_) return;
  UISystem* ui = UISystem::find();
  if (!ui) return;
  auto down = [this](KeyCode k) { return keys_[keyIndex(k)].down; };
  bool shift = keyHeld(KeyCode::LeftShift) || keyHeld(KeyCode::RightShift);
  using N = NavigationCommand;
  if (down(KeyCode::Tab)) ui->queueNavigation(shift ? N::Previous : N::Next);
  if (down(KeyCode::UpArrow)) ui->queueNavigation(N::Up);
  if (down(KeyCode::DownArrow)) ui->queueNavigation(N::Down);
  if (down(KeyCode::LeftArrow)) ui->queueNavigation(N::Left);
  if (down(KeyCode::RightArrow)) ui->queueNavigation(N::Right);
  if (down(KeyCode::Return) || down(KeyCode::Space)) ui->queueNavigation(N::Submit);
  if (down(KeyCode::Escape)) ui->queueNavigation(N::Back);
}

// Keeps the walking axes in step with the rebound keys. Each is rebuilt from its factory settings
// with only the four keys exchanged, so other changes made to those two axes are lost.
void Input::setControlBindings(const ControlBindings& bindings) {
  controlBindings_ = bindings;
  auto walkAxis = [&bindings](InputAxis axis, ControlAction negative, ControlAction positive) {
    const ActionBinding& n = bindings.of(negative);
    const ActionBinding& p = bindings.of(positive);
    axis.negative = n.keys[0];
    axis.altNegative = n.keys[1];
    axis.positive = p.keys[0];
    axis.altPositive = p.keys[1];
    return axis;
  };
  defineAxis(walkAxis(InputAxis::horizontal(), ControlAction::WalkLeft, ControlAction::WalkRight));
  defineAxis(walkAxis(InputAxis::vertical(), ControlAction::WalkBack, ControlAction::WalkForward));
}

// Takes its keys from a fresh horizontal axis, not from axes_, so rebinding the walking keys does
// not alter which keys tilt.
void Input::updateKeyTilt(float dt) {
  const InputAxis h = InputAxis::horizontal();
  int dir = h.keyDirection([this](KeyCode k) { return keyHeld(k); });
  keyTilt_ = Mathf::MoveTowards(keyTilt_, static_cast<float>(dir), keyTiltRate * dt);
}

void Input::apply(const InputEvent& e) {
  using K = InputEvent::Kind;
  switch (e.kind) {
    case K::KeyDown:
    case K::KeyUp: applyKey(e); break;
    case K::MouseDown:
    case K::MouseUp: applyMouseButton(e); break;
    case K::MouseMove: applyMouseMove(e); break;
    case K::TouchBegin:
    case K::TouchMove:
    case K::TouchEnd:
    case K::TouchCancel: applyTouch(e); break;
    case K::GamepadConnected: connectPad(e); break;
    case K::GamepadDisconnected: disconnectPad(e); break;
    case K::GamepadButtonDown:
    case K::GamepadButtonUp: applyPadButton(e); break;
    case K::GamepadAxisMotion: applyPadAxis(e); break;
    case K::GamepadSensorReading: applyPadSensor(e); break;
    case K::FocusLost: setFocus(false); break;
    case K::FocusGained: setFocus(true); break;
    case K::Quit: Application::Quit(); break;
  }
  // Rebuilt after every event, so touches_ already matches touchStates_ when the next event is
  // applied.
  publishTouches();
}

// A release that comes in the frame of its press waits for the next frame, and so does
// everything after it on the same key, button or finger (see the header).
bool Input::waits(int channel, int i) const {
  return std::find(waiting_.begin(), waiting_.end(), std::make_pair(channel, i)) != waiting_.end();
}

// Marks the channel as waiting once and queues the event. From then on waits() is true for the
// rest of the frame, which keeps later events on that channel from overtaking this one.
void Input::holdBack(int channel, int i, const InputEvent& e) {
  if (!waits(channel, i)) waiting_.emplace_back(channel, i);
  carried_.push_back(e);
}

void Input::applyKey(const InputEvent& e) {
  int k = keyIndex(e.key);
  if (k == 0) {
    Log::warning("Input: ignored an event for unknown key " + std::to_string(static_cast<int>(e.key)));
    return;
  }
  bool down = e.kind == InputEvent::Kind::KeyDown;
  // The down edge may also come from a pad button bound to this key; the keyboard's release then
  // waits as well.
  if (waits(kKeyChannel, k) || (!down && keys_[k].down)) return holdBack(kKeyChannel, k, e);
  setKeyboard(e.key, down);
}

void Input::applyMouseButton(const InputEvent& e) {
  int b = e.index;
  if (b < 0 || b >= 3) return;
  bool down = e.kind == InputEvent::Kind::MouseDown;
  // The mouse's stand-in touch must not begin again in the frame it ended.
  bool fingerGone = down && b == 0 && mouseAsTouch && fingerEnded(Touch::kMouseFinger);
  if (waits(kMouseChannel, b) || (!down && mouse_[b].down) || fingerGone) return holdBack(kMouseChannel, b, e);
  mousePosition_ = e.position;
  MouseState& m = mouse_[b];
  if (down && !m.held) m.down = true;
  if (!down && m.held) m.up = true;
  bool changed = m.held != down;
  m.held = down;
  if (changed) forwardToUI(e);
  if (changed && b == 0 && mouseAsTouch)
    touchEvent(down ? InputEvent::touchBegin(Touch::kMouseFinger, e.position)
                    : InputEvent::touchEnd(Touch::kMouseFinger, e.position));
}

void Input::applyMouseMove(const InputEvent& e) {
  // Moves share the left button's channel. A move overtaking a held-back release would drag the
  // pointer onward with the button still down.
  if (waits(kMouseChannel, 0)) return holdBack(kMouseChannel, 0, e);
  mousePosition_ = e.position;
  forwardToUI(e);
  if (mouse_[0].held && mouseAsTouch) touchEvent(InputEvent::touchMove(Touch::kMouseFinger, e.position));
}

// Holds back a begin while the finger's old touch is still reported, and an end or cancel while
// the touch is in its first frame, so Began and the final phase are each visible for a frame.
void Input::applyTouch(const InputEvent& e) {
  using K = InputEvent::Kind;
  auto it = std::find_if(touchStates_.begin(), touchStates_.end(),
                         [&](const TouchState& t) { return t.touch.fingerId == e.index; });
  bool mustWait = false;
  if (it != touchStates_.end()) {
    TouchPhase p = it->touch.phase;
    bool gone = p == TouchPhase::Ended || p == TouchPhase::Canceled;
    if (e.kind == K::TouchBegin && gone) mustWait = true;  // the old touch is still reported this frame
    if ((e.kind == K::TouchEnd || e.kind == K::TouchCancel) && p == TouchPhase::Began) mustWait = true;
  }
  if (waits(kFingerChannel, e.index) || mustWait) return holdBack(kFingerChannel, e.index, e);
  touchEvent(e);
  forwardToUI(e);
}

// A known id only gets its name updated, which keeps the pad's held buttons and axes and avoids a
// second entry.
void Input::connectPad(const InputEvent& e) {
  if (Gamepad* pad = padById(e.index)) {
    pad->name = e.name;
    return;
  }
  Gamepad pad;
  pad.id = e.index;
  pad.name = e.name;
  gamepads_.push_back(pad);
  Log::info("Input: gamepad " + std::to_string(e.index) + " connected (" + e.name + ")");
}

void Input::disconnectPad(const InputEvent& e) {
  Gamepad* pad = padById(e.index);
  if (!pad) return;
  // Releasing the buttons first takes back their holds on the bound keys. Erasing the pad alone
  // would leave padHolds above 0 and the keys stuck down.
  for (int b = 0; b < kGamepadButtonCount; ++b) setPadButton(*pad, b, false);
  // Copied because the erase moves later pads into this slot, so pad no longer refers to the
  // removed one.
  int id = pad->id;
  gamepads_.erase(std::remove_if(gamepads_.begin(), gamepads_.end(), [id](const Gamepad& g) { return g.id == id; }),
                  gamepads_.end());
  Log::info("Input: gamepad " + std::to_string(id) + " disconnected");
}

void Input::applyPadButton(const InputEvent& e) {
  Gamepad* pad = padById(e.index);  // events of a pad that is gone are dropped
  if (!pad || e.part < 0 || e.part >= kGamepadButtonCount) return;
  bool down = e.kind == InputEvent::Kind::GamepadButtonDown;
  int ch = padChannel(e.index, e.part);
  // The release waits only if a key bound to the button went down this frame. A button without a
  // bound key is released at once, and padButtonDown_ still shows its press.
  bool boundKeyJustDown = false;
  if (!down)
    for (const auto& b : bindings_.buttons)
      if (static_cast<int>(b.button) == e.part && keys_[keyIndex(b.key)].down) boundKeyJustDown = true;
  if (waits(kPadChannel, ch) || boundKeyJustDown) return holdBack(kPadChannel, ch, e);
  setPadButton(*pad, e.part, down);
}

// Values are clamped to the axis range. Small trigger values become 0 here, without rescaling the
// rest, while stick values are stored as they come and their dead zones are left to the readers.
void Input::applyPadAxis(const InputEvent& e) {
  Gamepad* pad = padById(e.index);
  if (!pad || e.part < 0 || e.part >= kGamepadAxisCount) return;
  bool trigger = e.part == static_cast<int>(GamepadAxis::TriggerLeft) || e.part == static_cast<int>(GamepadAxis::TriggerRight);
  float v = trigger ? std::clamp(e.value, 0.0f, 1.0f) : std::clamp(e.value, -1.0f, 1.0f);
  if (trigger && v < triggerDead) v = 0;
  pad->axes[static_cast<size_t>(e.part)] = v;
}

void Input::applyPadSensor(const InputEvent& e) {
  Gamepad* pad = padById(e.index);
  if (!pad) return;
  // The first reading also marks the pad as having the sensor, which is what makes acceleration()
  // switch from the keys to the pad.
  if (e.part == static_cast<int>(GamepadSensor::Accelerometer)) {
    pad->hasAccelerometer = true;
    pad->accelerometer = e.reading;
  } else if (e.part == static_cast<int>(GamepadSensor::Gyroscope)) {
    pad->hasGyroscope = true;
    pad->gyroscope = e.reading;
  }
}

void Input::setFocus(bool focused) {
  // Releases made while another window has the focus may never arrive, so everything held is let
  // go now. This comes before the pause, so code run by it sees no held input.
  if (!focused) releaseEverything();
  bool changed = hasFocus_ != focused;
  // Set before the pause call, so that what the pause runs sees the new focus.
  hasFocus_ = focused;
  if (changed && pauseOnFocusLoss && Engine::exists()) Engine::current().applicationPause(!focused);
}

bool Input::fingerEnded(int finger) const {
  for (const TouchState& t : touchStates_)
    if (t.touch.fingerId == finger) return t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Canceled;
  return false;
}

// Records the keyboard's share of a key separately from the pads'. A pad holding the same key
// therefore keeps it held after the keyboard lets go.
void Input::setKeyboard(KeyCode key, bool down) {
  int k = keyIndex(key);
  if (keys_[k].keyboard == down) return;  // key repeat, or a release of a key never pressed
  keys_[k].keyboard = down;
  if (down) keys_[k].keyboardDown = true;
  refreshKey(k);
}

void Input::setPadButton(Gamepad& pad, int button, bool down) {
  // Without this check a repeated press would count a second hold, and a single release could no
  // longer free the key.
  if (pad.buttons[static_cast<size_t>(button)] == down) return;
  pad.buttons[static_cast<size_t>(button)] = down;
  if (down) padButtonDown_[static_cast<size_t>(button)] = true;
  for (const auto& b : bindings_.buttons)
    if (static_cast<int>(b.button) == button) {
      int k = keyIndex(b.key);
      if (k == 0) continue;
      // B and Start both hold Escape by default: pressing both counts 2, letting go of B leaves 1
      // and the key stays held, and letting go of Start brings 0 and the up edge.
      keys_[k].padHolds += down ? 1 : -1;
      if (keys_[k].padHolds < 0) keys_[k].padHolds = 0;
      refreshKey(k);
    }
}

// Derives the edges from the combined state, so a second source joining or leaving a held key
// makes none. Call it after any change to keyboard or padHolds.
void Input::refreshKey(int k) {
  KeyState& s = keys_[k];
  bool now = s.keyboard || s.padHolds > 0;
  if (now && !s.held) {
    s.down = true;
    anyKeyDown_ = true;
  }
  if (!now && s.held) s.up = true;
  s.held = now;
}

void Input::touchEvent(const InputEvent& e) {
  using K = InputEvent::Kind;
  {
    auto it = std::find_if(touchStates_.begin(), touchStates_.end(),
                           [&](const TouchState& t) { return t.touch.fingerId == e.index; });
    switch (e.kind) {
      case K::TouchBegin:
        // A finger keeps a single entry, which a new begin restarts; lookups by finger id rely on
        // that.
        if (it == touchStates_.end()) {
          touchStates_.push_back({});
          // The push_back may have moved the vector's storage, so the iterator is taken anew.
          it = touchStates_.end() - 1;
        }
        it->touch.fingerId = e.index;
        it->touch.position = e.position;
        it->touch.phase = TouchPhase::Began;
        it->frameStart = e.position;
        break;
      case K::TouchMove:
        if (it != touchStates_.end() && it->touch.phase != TouchPhase::Ended && it->touch.phase != TouchPhase::Canceled)
          it->touch.position = e.position;
        break;
      case K::TouchEnd:
        if (it != touchStates_.end() && it->touch.phase != TouchPhase::Ended && it->touch.phase != TouchPhase::Canceled) {
          it->touch.position = e.position;
          it->touch.phase = TouchPhase::Ended;
        }
        break;
      case K::TouchCancel:
        // A touch that already ended keeps its Ended phase; a late cancel does not rewrite it.
        if (it != touchStates_.end() && it->touch.phase != TouchPhase::Ended) it->touch.phase = TouchPhase::Canceled;
        break;
      default:
        break;
    }
  }
}

void Input::publishTouches() {
  // The frame's view of the touches: movement since the frame started decides Moved.
  touches_.clear();
  for (TouchState& t : touchStates_) {
    Touch out = t.touch;
    // A touch that began this frame reports no movement, even if moves followed its begin.
    // Otherwise a start at (10, 10) and a position of (13, 10) give (3, 0).
    out.deltaPosition = out.phase == TouchPhase::Began ? Vector2{0, 0} : out.position - t.frameStart;
    // Moved is decided only on the published copy, so a finger that moves away and returns within
    // one frame counts as Stationary.
    if (out.phase == TouchPhase::Stationary || out.phase == TouchPhase::Moved)
      out.phase = (out.deltaPosition.x != 0 || out.deltaPosition.y != 0) ? TouchPhase::Moved : TouchPhase::Stationary;
    touches_.push_back(out);
  }
}

// Lets go of all input at once, on focus loss or pause. Keys, mouse buttons and touches still
// report their up edge or Canceled phase, so code waiting for a release gets one. Pads stay
// connected, with buttons and axes at rest.
void Input::releaseEverything() {
  for (size_t k = 0; k < keys_.size(); ++k) {
    keys_[k].keyboard = false;
    keys_[k].padHolds = 0;
    refreshKey(static_cast<int>(k));
  }
  for (Gamepad& pad : gamepads_) {
    pad.buttons.fill(false);
    pad.axes.fill(0);
  }
  for (int b = 0; b < 3; ++b) {
    if (mouse_[b].held) {
      mouse_[b].up = true;
      if (b == 0) forwardToUI(InputEvent::mouseUp(0, mousePosition_));
    }
    mouse_[b].held = false;
  }
  for (TouchState& t : touchStates_)
    if (t.touch.phase != TouchPhase::Ended && t.touch.phase != TouchPhase::Canceled) {
      t.touch.phase = TouchPhase::Canceled;
      if (t.touch.fingerId != Touch::kMouseFinger) forwardToUI(InputEvent::touchCancel(t.touch.fingerId));
    }
  // A press held back for the next frame would otherwise come back after everything was let go.
  carried_.clear();
  controls_.releaseAll();
  keyTilt_ = 0;
  // Drops the smoothed value at once, so GetAxis() does not glide back to 0 after the release.
  for (InputAxis& a : axes_) a.keyValue = 0;
  publishTouches();
}

// Only pausing releases the input; on resuming, keys count again from their next press event.
void Input::applicationPause(bool paused) {
  if (paused) releaseEverything();
}

// The UI hears of the left mouse button only. Fingers are passed under their own ids, and without
// a UI system the event is simply dropped.
void Input::forwardToUI(const InputEvent& e) {
  if (!forwardPointersToUI) return;
  UISystem* ui = UISystem::find();
  if (!ui) return;
  using K = InputEvent::Kind;
  using P = PointerEvent::Kind;
  switch (e.kind) {
    case K::MouseDown: if (e.index == 0) ui->queuePointer({P::Down, PointerEvent::kMouse, e.position}); break;
    case K::MouseUp: if (e.index == 0) ui->queuePointer({P::Up, PointerEvent::kMouse, e.position}); break;
    case K::MouseMove: ui->queuePointer({P::Move, PointerEvent::kMouse, e.position}); break;
    case K::TouchBegin: ui->queuePointer({P::Down, e.index, e.position}); break;
    case K::TouchMove: ui->queuePointer({P::Move, e.index, e.position}); break;
    case K::TouchEnd: ui->queuePointer({P::Up, e.index, e.position}); break;
    case K::TouchCancel: ui->queuePointer({P::Cancel, e.index, e.position}); break;
    default: break;
  }
}

// ---- on-screen buttons ----

void Input::addButton(TouchControlButton* button) { buttons_.add(button); }

void Input::removeButton(TouchControlButton* button) { buttons_.remove(button); }

// Passes controls_ to the live buttons once per frame, before beginFrame() runs the controls' own
// frame step.
void Input::pollButtons() {
  for (TouchControlButton* b : buttons_.live()) b->poll(controls_);
}

}  // namespace engine

#pragma once
// The input of the running engine: keyboard, mouse, touches, gamepads, the device tilt and the
// on-screen controls, as states of the current frame. Devices report through InputEvents (the
// window back end) or a script (tests); what they report is queued and takes effect in the
// input phase at the start of the next frame, so every component sees the same states for the
// whole frame, fixed steps included.
//
// Edges: GetKeyDown is true in the frame a key went down, GetKeyUp in the frame it came up. A
// press is always seen held for at least one frame: a release that arrives in the same frame
// as its press waits for the next one (the same for mouse buttons, touches and on-screen controls).
//
// The mouse stands in for a single touch (finger Touch::kMouseFinger) while its left button is
// down, so touch code works with a mouse. Mouse and touch events are also passed to the UI.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"
#include "platform/input/ControlBindings.h"
#include "platform/input/Gamepad.h"
#include "platform/input/InputAxis.h"
#include "platform/input/InputEvent.h"
#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"
#include "platform/input/TouchControls.h"
#include "platform/math/Math.h"
#include "platform/core/EnumValues.h"

namespace engine {

class TouchControlButton;

/// Where the tilt comes from: a pad's accelerometer when one has reported, else the keys.
enum class TiltSource : int32_t { Keys = 0, Gamepad = 1 };

class Input final : public EngineSystem {
 public:
  Input();
  ~Input() override;

  /// The input system of the running engine; added on first use.
  static Input& get();
  /// The input system of the running engine, or null when there is none yet.
  static Input* find();

  // ---- the current frame, for game code (all read the running engine's input) ----
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  /// The key on the keyboard itself, not a pad button standing in for it (the player's bound
  /// actions read pad buttons through their own bindings).
  static bool GetKeyboardKey(KeyCode key);
  static bool GetKeyboardKeyDown(KeyCode key);
  /// A button of any connected pad went down this frame.
  static bool GetPadButtonDown(GamepadButton button);
  static bool anyKey();
  static bool anyKeyDown();
  /// The platform's back key (Escape) went down this frame.
  static bool backKeyDown() { return GetKeyDown(KeyCode::Escape); }

  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vector2 mousePosition();

  static int touchCount();
  /// The i-th touch in the order the fingers came down; throws std::out_of_range past touchCount.
  static Touch GetTouch(int index);
  static const std::vector<Touch>& touches();

  /// A virtual axis by name; throws std::invalid_argument for a name that is not defined.
  static float GetAxis(const std::string& name);
  /// The same without key smoothing: keys give -1, 0 or 1.
  static float GetAxisRaw(const std::string& name);

  /// The device's tilt as the gravity it feels, in units of g, device axes (x right, y up the
  /// screen, z out of the screen): held upright it reads (0, -1, 0), rolled right x grows.
  static Vector3 acceleration();
  static TiltSource tiltSource();

  static TouchControls& controls();

  // ---- devices ----
  const std::vector<Gamepad>& gamepads() const { return gamepads_; }
  /// The connected pad with this id, or null.
  const Gamepad* gamepad(int id) const;
  GamepadBindings& bindings() { return bindings_; }
  /// The player's keys and pad buttons for each action (rebindable in the settings).
  const ControlBindings& controlBindings() const { return controlBindings_; }
  ControlBindings& controlBindings() { return controlBindings_; }
  /// Replaces the player's bindings; the walking axes ("Horizontal", "Vertical") take the
  /// walking actions' keys.
  void setControlBindings(const ControlBindings& bindings);
  bool hasFocus() const { return hasFocus_; }

  // ---- settings ----
  bool mouseAsTouch = true;       // the left mouse button acts as a touch
  bool forwardPointersToUI = true;  // mouse and touch events also go to the UI system
  bool navigateUI = true;         // Tab, arrows, Enter, Space and Escape (and the pad buttons bound to them) move the UI focus
  bool pauseOnFocusLoss = true;   // losing focus pauses the application (OnApplicationPause)
  float keyTiltRate = 2.0f;       // per second, how fast held keys roll the key tilt to full
  float triggerDead = 0.05f;      // trigger values below this read as 0

  /// Adds or replaces a virtual axis.
  void defineAxis(const InputAxis& axis);

  // ---- feeding ----
  /// Queues an event for the next frame's input phase.
  void queue(const InputEvent& event) { queued_.push_back(event); }
  /// Queues an event for the input phase of frame `frame` (Time::frameCount; the first frame
  /// the engine runs is 1). An event for a frame that has passed is applied in the next one.
  void queueAt(uint64_t frame, const InputEvent& event);
  /// Applies an event at once, as if it had arrived in the input phase of the current frame
  /// (for tests that set states directly).
  void apply(const InputEvent& event);

  void beginFrame(float unscaledDelta) override;
  void applicationPause(bool paused) override;

  // ---- used by TouchControlButton ----
  void addButton(TouchControlButton* button);
  void removeButton(TouchControlButton* button);

 private:
  struct KeyState {
    bool keyboard = false;  // held on the keyboard
    bool keyboardDown = false;  // went down on the keyboard this frame
    int padHolds = 0;       // pad buttons bound to this key that are held
    bool held = false, down = false, up = false;
  };
  struct MouseState {
    bool held = false, down = false, up = false;
  };
  struct TouchState {
    Touch touch;
    Vector2 frameStart{0, 0};
  };
  struct Scheduled {
    uint64_t frame;
    uint64_t order;
    InputEvent event;
  };

  void rollFrame();
  // One kind of event each, from apply.
  void applyKey(const InputEvent& e);
  void applyMouseButton(const InputEvent& e);
  void applyMouseMove(const InputEvent& e);
  void applyTouch(const InputEvent& e);
  void connectPad(const InputEvent& e);
  void disconnectPad(const InputEvent& e);
  void applyPadButton(const InputEvent& e);
  void applyPadAxis(const InputEvent& e);
  void applyPadSensor(const InputEvent& e);
  void setFocus(bool focused);
  /// True when events on this channel wait for the next frame.
  bool waits(int channel, int i) const;
  /// Carries the event to the next frame, with everything after it on its channel.
  void holdBack(int channel, int i, const InputEvent& e);
  void setKeyboard(KeyCode key, bool down);
  void setPadButton(Gamepad& pad, int button, bool down);
  void refreshKey(int code);
  void touchEvent(const InputEvent& e);
  void publishTouches();
  bool fingerEnded(int finger) const;
  void releaseEverything();
  void pollButtons();
  void forwardToUI(const InputEvent& e);
  /// Passes this frame's navigation key presses to the UI system.
  void forwardNavigation();
  Gamepad* padById(int id);
  const InputAxis& axis(const std::string& name) const;
  float padAxisValue(const InputAxis& a) const;
  float stickValue(const InputAxis& a) const;
  void updateKeyTilt(float dt);
  bool keyHeld(KeyCode k) const;

  std::vector<KeyState> keys_;
  MouseState mouse_[3];
  Vector2 mousePosition_{0, 0};
  std::vector<TouchState> touchStates_;
  std::vector<Touch> touches_;
  std::vector<Gamepad> gamepads_;
  GamepadBindings bindings_;
  ControlBindings controlBindings_ = ControlBindings::defaults();
  std::vector<InputAxis> axes_;
  TouchControls controls_;
  ComponentRegistry<TouchControlButton> buttons_;
  float keyTilt_ = 0;
  bool hasFocus_ = true;

  std::vector<InputEvent> queued_;
  std::vector<InputEvent> carried_;  // events held back for the next frame (see the edge rule)
  std::vector<std::pair<int, int>> waiting_;  // channels whose events wait for the next frame
  std::vector<Scheduled> scheduled_;
  uint64_t scheduleOrder_ = 0;
  bool anyKeyDown_ = false;
  std::array<bool, kGamepadButtonCount> padButtonDown_{};  // some pad's button went down this frame
  bool inFrame_ = false;  // true while beginFrame applies events
};

template <>
struct EnumValues<TiltSource> : EnumValueList<TiltSource::Keys, TiltSource::Gamepad> {};

}  // namespace engine

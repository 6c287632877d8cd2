#include "platform/vehicle/CarUserControl.h"

#include "platform/core/ComponentType.h"
#include "platform/io/Log.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/PlayerCarInput.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(CarUserControl)

namespace {

// The player's input, passed on only while the owner says the player is in control.
class GatedPlayerInput final : public CarInputSource {
 public:
  explicit GatedPlayerInput(CarUserControl* owner) : owner_(owner) {}
  CarInput readCarInput(const CarController& car, float dt) override {
    CarInput in = player_.readCarInput(car, dt);  // read every step, so the steering ramp stays current
    const CarUserControl* owner = owner_.get();
    if (!owner || !owner->inControl()) return {};
    return in;
  }
  /// The nitro command of the last step read (keys, pad, on-screen button).
  bool nitro() const { return player_.command().nitro; }

 private:
  PlayerCarInput player_;
  Ref<CarUserControl> owner_;
};

}  // namespace

void CarUserControl::reflect(TypeBuilder<CarUserControl>& t) { t.field("controls", &CarUserControl::controls); }

bool CarUserControl::inControl() const {
  const GameObject* c = controls.get();
  return !c || c->activeInHierarchy();
}

bool CarUserControl::nitroHeld() const {
  return input_ && inControl() && static_cast<const GatedPlayerInput*>(input_.get())->nitro();
}

void CarUserControl::Awake() {
  auto* car = GetComponent<CarController>();
  if (!car) {
    Log::warning("CarUserControl on '" + gameObject()->name() + "': no CarController on the object");
    return;
  }
  input_ = std::make_shared<GatedPlayerInput>(this);
  car->setInputSource(input_);
}

void CarUserControl::OnDestroy() {
  if (auto* car = GetComponent<CarController>()) car->setInputSource(nullptr);
}

}  // namespace engine

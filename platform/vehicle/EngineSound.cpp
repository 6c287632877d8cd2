#include "platform/vehicle/EngineSound.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/math/Math.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/VehicleRegistry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(EngineSound)

void EngineSound::reflect(TypeBuilder<EngineSound>& t) {
  t.field("car", &EngineSound::car)
      .field("loadSource", &EngineSound::loadSource)
      .field("idleClipRpm", &EngineSound::idleClipRpm)
      .field("loadClipRpm", &EngineSound::loadClipRpm)
      .field("volume", &EngineSound::volume);
}

namespace {
constexpr float kIdleRpm = 800, kTopRpm = 7000;  // the range CarController reports
}

EngineSound::Mix EngineSound::mixFor(float rpm, float load) const {
  float x = Mathf::Clamp01((rpm - kIdleRpm) / (kTopRpm - kIdleRpm));
  x = x * x * (3 - 2 * x);  // eased, so the blend moves most in the middle of the rev range
  load = Mathf::Clamp01(load);
  Mix m;
  m.idlePitch = Mathf::Clamp(rpm / std::max(idleClipRpm, 1.0f), 0.4f, 3.0f);
  m.loadPitch = Mathf::Clamp(rpm / std::max(loadClipRpm, 1.0f), 0.3f, 2.0f);
  // Low revs are the idle loop; high revs and a pressed throttle bring in the load loop.
  float blend = Mathf::Clamp01(x * (0.55f + 0.45f * load) + 0.25f * load);
  m.idleVolume = volume * (1 - blend) * (0.7f + 0.3f * (1 - load));
  m.loadVolume = volume * blend * (0.75f + 0.25f * load);
  return m;
}

CarController* EngineSound::target() const {
  if (CarController* c = car.get()) return c;
  return VehicleRegistry::Instance().activePlayerVehicle();
}

void EngineSound::LateUpdate() {
  auto* idle = GetComponent<AudioSource>();
  AudioSource* onLoad = loadSource.get();
  if (!idle) return;
  CarController* c = target();
  Mix m = c && c->engineSoundOn ? mixFor(c->engineRpm(), c->engineLoad()) : Mix{1, 0, 1, 0};
  idle->pitch = m.idlePitch;
  idle->volume = m.idleVolume;
  if (!onLoad) return;
  onLoad->pitch = m.loadPitch;
  onLoad->volume = m.loadVolume;
  // The load loop follows the idle loop: whoever starts or stops the engine sound does both.
  const bool running = idle->isPlaying();
  if (running && !onLoad->isPlaying() && onLoad->isActiveAndEnabled()) onLoad->Play();
  if (!running && onLoad->isPlaying()) onLoad->Stop();
}

}  // namespace engine

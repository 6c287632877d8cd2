#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ComponentType.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderSystem.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(ParticleSystem)

void ParticleSystem::reflect(TypeBuilder<ParticleSystem>& t) {
  t.field("playOnAwake", &ParticleSystem::playOnAwake)
      .field("loop", &ParticleSystem::loop)
      .field("duration", &ParticleSystem::duration)
      .field("emissionRate", &ParticleSystem::emissionRate)
      .field("burstCount", &ParticleSystem::burstCount)
      .field("startLifetime", &ParticleSystem::startLifetime)
      .field("startSpeed", &ParticleSystem::startSpeed)
      .field("startSize", &ParticleSystem::startSize)
      .field("endSize", &ParticleSystem::endSize)
      .field("startColor", &ParticleSystem::startColor)
      .field("endColor", &ParticleSystem::endColor)
      .field("gravity", &ParticleSystem::gravity)
      .field("spreadAngle", &ParticleSystem::spreadAngle)
      .field("direction", &ParticleSystem::direction)
      .field("additive", &ParticleSystem::additive)
      .field("maxParticles", &ParticleSystem::maxParticles)
      .field("useUnscaledTime", &ParticleSystem::useUnscaledTime)
      .field("seed", &ParticleSystem::seed)
      .method("Play", &ParticleSystem::Play)
      .method("Stop", &ParticleSystem::Stop)
      .method("Clear", &ParticleSystem::Clear);
}

void ParticleSystem::OnEnable() {
  RenderSystem::get().particles().add(this);
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  Clear();
  playing_ = emitting_ = false;
  if (RenderSystem* r = RenderSystem::find()) r->particles().remove(this);
}

float ParticleSystem::random01() {
  // xorshift32: cheap, and independent of the game's random numbers.
  if (rng_ == 0) rng_ = 0x9E3779B9u;
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Play() {
  // Each play with the same seed gives the same particles.
  rng_ = seed != 0 ? static_cast<uint32_t>(seed) : id().index * 2654435761u + 1;
  playing_ = emitting_ = true;
  elapsed_ = 0;
  emitDebt_ = 0;
  Emit(burstCount);
}

void ParticleSystem::Stop() {
  emitting_ = false;
  playing_ = false;
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) spawn();
}

void ParticleSystem::spawn() {
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  // A direction inside the cone: uniform over the cone's cap of the unit sphere.
  float cosMax = std::cos(Mathf::Clamp(spreadAngle, 0.0f, 180.0f) * Mathf::Deg2Rad);
  float z = 1 - random01() * (1 - cosMax);
  float phi = 2 * Mathf::PI * random01();
  float r = std::sqrt(std::max(0.0f, 1 - z * z));
  Vector3 local(r * std::cos(phi), r * std::sin(phi), z);  // around +Z
  Vector3 axis = glm::length(direction) > 1e-6f ? glm::normalize(direction) : Vec3::up;
  Quaternion toAxis = LookRotation(axis, std::fabs(axis.y) > 0.99f ? Vec3::forward : Vec3::up);
  Vector3 world = transform()->rotation() * (toAxis * local);
  Particle p;
  p.position = transform()->position();
  p.velocity = world * startSpeed * (0.8f + 0.4f * random01());
  p.lifetime = std::max(0.01f, startLifetime * (0.8f + 0.4f * random01()));
  p.size = startSize * (0.85f + 0.3f * random01());
  particles_.push_back(p);
}

Color ParticleSystem::colorOf(const Particle& p) const {
  float t = Mathf::Clamp01(p.age / p.lifetime);
  return Color{Mathf::Lerp(startColor.r, endColor.r, t), Mathf::Lerp(startColor.g, endColor.g, t),
               Mathf::Lerp(startColor.b, endColor.b, t), Mathf::Lerp(startColor.a, endColor.a, t)};
}

float ParticleSystem::sizeOf(const Particle& p) const {
  float t = Mathf::Clamp01(p.age / p.lifetime);
  return p.size * Mathf::Lerp(1.0f, endSize, t);
}

void ParticleSystem::Update() {
  float dt = useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  if (dt <= 0) return;
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y -= gravity * 9.81f * dt;
    p.position += p.velocity * dt;
  }
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());
  if (emitting_) {
    elapsed_ += dt;
    emitDebt_ += emissionRate * dt;
    int n = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(n);
    Emit(n);
    if (elapsed_ >= duration) {
      if (loop) {
        elapsed_ = std::fmod(elapsed_, std::max(duration, 0.001f));
        Emit(burstCount);
      } else {
        emitting_ = false;
      }
    }
  }
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

}  // namespace engine

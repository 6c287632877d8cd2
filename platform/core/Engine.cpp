#include "platform/core/Engine.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/Assets.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GuardedCall.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/io/Application.h"
#include "platform/io/Log.h"
#include "platform/io/Random.h"

namespace engine {

namespace {
Engine* g_current = nullptr;
}

Engine::Engine(EngineOptions options) : options_(std::move(options)) {
  if (options_.contentDir.empty()) options_.contentDir = STUNTCAR_CONTENT_DIR;
  time_.fixedDeltaTime = options_.fixedDeltaTime;
  Random::InitState(options_.seed);
  previous_ = g_current;
  g_current = this;
  // The application layer sits below the engine: it reaches whichever engine is running
  // through this listener.
  Application::setQuitListener([] {
    if (Engine::exists()) Engine::current().requestQuit();
  });
  routines_ = std::make_unique<RoutineScheduler>(clocks_);
  scenes_ = std::make_unique<SceneManager>(*this);
  assets_ = std::make_unique<Assets>(options_.contentDir);
  activeScene_ = std::make_unique<Scene>("Untitled");
  persistentScene_ = std::make_unique<Scene>("DontDestroyOnLoad");
}

Engine::~Engine() {
  // Free every object (children with their roots) while the engine is still current, so that
  // OnDestroy hooks can reach it.
  routines_->stopEverything();
  for (auto& o : objects_)
    if (o && !o->transform()->parent()) requestDestroy(o.get());
  flush();
  objects_.clear();
  cacheSystems_ = false;  // a system's destructor that looks another up sees them as they go
  systemCache_.clear();
  systems_.clear();
  routines_.reset();
  g_current = previous_;
}

Engine& Engine::current() {
  if (!g_current) throw std::logic_error("no engine is running");
  return *g_current;
}
bool Engine::exists() { return g_current != nullptr; }

// ---- the frame ----
//
// One frame, in this order (tests/platform/core/FrameOrderTest.cpp records it):
//   1. systems' beginFrame (input, ad and analytics call-backs)
//   2. Start of components enabled since the last frame
//   3. fixed steps from the accumulator of scaled time, at most maxFixedStepsPerFrame; each:
//        FixedUpdate -> systems' fixedStep (the physics step) -> systems' afterFixedStep
//        (contact dispatch) -> routines waiting for a fixed step -> flush
//   4. Start again (for components created during the fixed steps), then Update
//   5. routines (frame, time, condition waits) and timed calls
//   6. LateUpdate
//   7. systems' lateFrame (tweens), then uiFrame (queued clicks)
//   8. routines waiting for the end of the frame
//   9. a pending scene load takes effect, or an asynchronous load advances
//  10. flush (deferred destruction)
//  11. systems' render and audio
void Engine::step(float realDelta) {
  if (realDelta < 0) realDelta = 0;
  Engine* outer = g_current;
  g_current = this;

  time_.frameCount += 1;
  time_.unscaledDeltaTime = realDelta;
  time_.unscaledTime += realDelta;
  float clamped = std::min(realDelta, time_.maximumDeltaTime);
  time_.deltaTime = clamped * time_.timeScale;
  time_.time += time_.deltaTime;
  syncClocks();

  // Systems are walked by index: a system made on first use during a phase (tweens, the
  // vehicle registry) is appended without invalidating the walk.
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->beginFrame(realDelta);

  runStarts();
  fixedSteps();
  runStarts();
  runPhase(Phase::Update);

  routines_->resumeFrame();
  timedCalls_.run(time_.time);

  runPhase(Phase::Late);
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->lateFrame();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->uiFrame();
  routines_->resumeEndOfFrame();

  scenes_->endOfFrame();
  flush();

  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->render();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->audio();
  g_current = outer;
}

void Engine::run(int frames, float realDelta) {
  for (int i = 0; i < frames; ++i) step(realDelta);
}

void Engine::runFor(float seconds, float realDelta) {
  double end = time_.unscaledTime + seconds - 1e-9;
  while (time_.unscaledTime < end) step(realDelta);
}

void Engine::syncClocks() {
  clocks_.gameTime = time_.inFixedStep ? time_.fixedTime : time_.time;
  clocks_.realTime = time_.unscaledTime;
  clocks_.frame = time_.frameCount;
  clocks_.physicsSteps = time_.physicsSteps;
}

void Engine::fixedSteps() {
  // Time scale changes how many steps run, never their length.
  time_.accumulator += time_.deltaTime;
  int steps = 0;
  const double dt = time_.fixedDeltaTime;
  while (time_.accumulator + 1e-9 >= dt && steps < time_.maxFixedStepsPerFrame) {
    time_.accumulator -= dt;
    ++steps;
    time_.inFixedStep = true;
    time_.fixedTime += dt;
    syncClocks();
    runPhase(Phase::Fixed);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->fixedStep(static_cast<float>(dt));
    time_.physicsSteps += 1;
    syncClocks();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->afterFixedStep();
    routines_->resumeFixedStep();
    time_.inFixedStep = false;
    flush();
  }
  if (steps == time_.maxFixedStepsPerFrame && time_.accumulator >= dt) {
    // A slow machine: the physics drops what it cannot cover this frame rather than piling up
    // steps, and its clock catches up with game time so that waits measured from inside a
    // step do not drift behind.
    time_.accumulator = 0;
    time_.fixedTime = time_.time;
  }
  time_.inFixedStep = false;
  syncClocks();
}

void Engine::runPhase(Phase phase) {
  std::vector<Slot>& list = phase == Phase::Fixed ? fixedList_ : (phase == Phase::Update ? updateList_ : lateList_);
  size_t n = list.size();  // components added during the phase wait for the next one
  for (size_t i = 0; i < n; ++i) {
    Slot s = list[i];
    if (!s.c) continue;
    if (ObjectTable::instance().resolve(s.id) != s.c) {
      list[i].c = nullptr;
      ++deadSlots_;
      continue;
    }
    if (!s.c->started_ || s.c->isDestroying() || !s.c->isActiveAndEnabled()) continue;
    switch (phase) {
      case Phase::Fixed: callGuarded(s.c, "FixedUpdate", [&] { s.c->FixedUpdate(); }); break;
      case Phase::Update: callGuarded(s.c, "Update", [&] { s.c->Update(); }); break;
      case Phase::Late: callGuarded(s.c, "LateUpdate", [&] { s.c->LateUpdate(); }); break;
    }
  }
}

void Engine::runStarts() {
  // Start may enable or add components; keep going until none is waiting.
  for (int round = 0; round < 100 && !pendingStart_.empty(); ++round) {
    std::vector<Slot> pending;
    pending.swap(pendingStart_);
    for (Slot s : pending) {
      if (ObjectTable::instance().resolve(s.id) != s.c) continue;
      Component* c = s.c;
      if (c->started_ || c->isDestroying() || !c->isActiveAndEnabled()) continue;
      c->started_ = true;
      callGuarded(c, "Start", [&] { c->Start(); });
    }
  }
}

void Engine::queueStart(Component* c) {
  if (!c->started_) pendingStart_.push_back({c, c->id()});
}

void Engine::registerComponent(Component* c) {
  const ComponentType& t = c->type();
  if (t.hasUpdate) updateList_.push_back({c, c->id()});
  if (t.hasFixedUpdate) fixedList_.push_back({c, c->id()});
  if (t.hasLateUpdate) lateList_.push_back({c, c->id()});
}

void Engine::componentRenumbered(Component* c, ObjectId old) {
  // Just registered: its slots are at the ends of the lists.
  for (std::vector<Slot>* list : {&updateList_, &fixedList_, &lateList_, &pendingStart_})
    for (auto it = list->rbegin(); it != list->rend(); ++it)
      if (it->c == c && it->id == old) {
        it->id = c->id();
        break;
      }
}

GameObject* Engine::createObject(const std::string& name, Scene* scene) {
  auto object = std::unique_ptr<GameObject>(new GameObject(name, scene ? scene : activeScene_.get()));
  GameObject* raw = object.get();
  objects_.push_back(std::move(object));
  if (raw->scene()) raw->scene()->addRoot(raw);
  return raw;
}

void Engine::requestDestroy(Object* target) {
  if (!target || target->isDestroying()) return;
  if (auto* go = dynamic_cast<GameObject*>(target)) {
    std::vector<GameObject*> subtree;
    go->collectSubtree(subtree, true);
    for (GameObject* o : subtree) {
      o->destroying_ = true;
      for (auto& c : o->components()) c->destroying_ = true;
    }
  } else {
    target->destroying_ = true;
  }
  destroyQueue_.push_back(target->id());
}

void Engine::flush() {
  for (int round = 0; round < 100 && !destroyQueue_.empty(); ++round) {
    std::vector<ObjectId> queue;
    queue.swap(destroyQueue_);
    for (ObjectId id : queue) {
      Object* target = ObjectTable::instance().resolve(id);
      if (!target) continue;
      if (auto* go = dynamic_cast<GameObject*>(target)) {
        freeObject(go);
      } else if (auto* c = dynamic_cast<Component*>(target); c && c != c->gameObject()->transform()) {
        GameObject* owner = c->gameObject();
        if (c->enableNotified_) {
          c->enableNotified_ = false;
          callGuarded(c, "OnDisable", [&] { c->OnDisable(); });
        }
        routines_->stopAll(c);
        timedCalls_.cancel(c);
        if (c->awoken_) callGuarded(c, "OnDestroy", [&] { c->OnDestroy(); });
        auto& list = owner->components_;
        list.erase(std::remove_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }), list.end());
        ++deadSlots_;
      }
    }
  }
  compactLists();
}

void Engine::freeObject(GameObject* root) {
  std::vector<GameObject*> subtree;
  root->collectSubtree(subtree, true);
  for (GameObject* o : subtree)
    for (auto& c : o->components()) {
      if (c->enableNotified_) {
        c->enableNotified_ = false;
        callGuarded(c.get(), "OnDisable", [&] { c.get()->OnDisable(); });
      }
      routines_->stopAll(c.get());
      timedCalls_.cancel(c.get());
    }
  for (GameObject* o : subtree)
    for (auto& c : o->components())
      if (c->awoken_) callGuarded(c.get(), "OnDestroy", [&] { c.get()->OnDestroy(); });
  root->transform()->detachFromParent();
  // Children go with the root; compactLists frees them all in one pass over the objects.
  for (GameObject* o : subtree) o->freed_ = true;
  deadSlots_ += subtree.size();
}

void Engine::compactLists() {
  if (deadSlots_ == 0) return;
  auto dead = [](const Slot& s) { return !s.c || ObjectTable::instance().resolve(s.id) != s.c; };
  for (auto* list : {&updateList_, &fixedList_, &lateList_})
    list->erase(std::remove_if(list->begin(), list->end(), dead), list->end());
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](const std::unique_ptr<GameObject>& o) { return !o || o->freed_; }),
                 objects_.end());
  deadSlots_ = 0;
}

void Engine::replaceActiveScene(std::unique_ptr<Scene> scene) {
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->sceneUnloading();
  for (GameObject* root : std::vector<GameObject*>(activeScene_->roots())) requestDestroy(root);
  flush();
  activeScene_ = std::move(scene);
}

void Engine::applicationPause(bool paused) {
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->applicationPause(paused);
  size_t n = objects_.size();
  for (size_t i = 0; i < n; ++i) {
    GameObject* o = objects_[i].get();
    if (!o || o->isDestroying() || !o->activeInHierarchy()) continue;
    for (size_t k = 0; k < o->components().size(); ++k) {
      Component* c = o->components()[k].get();
      if (!c->enabled()) continue;
      callGuarded(c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
    }
  }
}

// ---- Time ----
float Time::deltaTime() {
  const TimeState& t = Engine::current().time();
  return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::unscaledDeltaTime() { return Engine::current().time().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return Engine::current().time().fixedDeltaTime; }
float Time::timeScale() { return Engine::current().time().timeScale; }
void Time::setTimeScale(float scale) { Engine::current().time().timeScale = scale < 0 ? 0 : scale; }
double Time::time() {
  const TimeState& t = Engine::current().time();
  return t.inFixedStep ? t.fixedTime : t.time;
}
double Time::unscaledTime() { return Engine::current().time().unscaledTime; }
uint64_t Time::frameCount() { return Engine::current().time().frameCount; }

}  // namespace engine

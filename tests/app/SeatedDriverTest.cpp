// The four drivers as the shipped game shows them: each is one skinned mesh on an armature with
// a clip for every motion its animator plays, posed from those clips (the body moves over the
// walk clip, a walking driver strides, a standing one does not, a runner strides further);
// seated on the car's seat point, every driver's head is under the car's roof and above its
// doors, and the whole body stays within the car's sides; and boarding in the shipped level
// plays the walk (or run), the door, climbing in and sitting, in that order. At a won level's
// end the driver beside the car in the cut-scene jumps for joy with the arms up. Seated, the
// driver gets out on the GET OUT button: out of the seat, the door shut, on foot beside the car
// (not in it), and back in through the door zone.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>

#include "gameplay/AIVehicle.h"
#include "gameplay/CarComponents.h"
#include "gameplay/CharacterSelection.h"
#include "gameplay/DriveVehicle.h"
#include "gameplay/GameControl.h"
#include "gameplay/EndCutSceneHandler.h"
#include "gameplay/_GameController.h"
#include "platform/character/AnimatedSkin.h"
#include "platform/character/Animator.h"
#include "platform/character/ThirdPersonCharacter.h"
#include "platform/character/ThirdPersonUserControl.h"
#include "platform/core/Assets.h"
#include "platform/core/SceneBuild.h"
#include "platform/input/Input.h"
#include "platform/input/TouchControls.h"
#include "platform/io/Random.h"
#include "state/GameManager.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Model.h"
#include "platform/render/SkinnedMesh.h"
#include "platform/ui/UILayout.h"
#include "platform/ui/UISystem.h"
#include "support/GameRunFixture.h"

namespace {

namespace fs = std::filesystem;
using engine::Vector3;

struct Box {
  Vector3 lo{1e9f}, hi{-1e9f};
  void add(Vector3 p) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
};

// The world-space box round what a renderer draws.
Box drawnBounds(engine::GameObject* o) {
  Box b;
  auto* r = o->GetComponent<engine::MeshRenderer>();
  if (!r || !r->modelMesh()) return b;
  engine::Matrix4 m = o->transform()->localToWorldMatrix();
  for (const engine::MeshVertex& v : r->modelMesh()->data.vertices) b.add(Vector3(m * engine::Vector4(v.position, 1)));
  return b;
}

// The posed driver's vertices in world space, by the joint each follows most.
std::map<std::string, Box> bodyParts(engine::AnimatedSkin* skin) {
  std::map<std::string, Box> parts;
  const engine::Model& model = *skin->renderer->model;
  auto skinned = model.bakeSkinned(skin->renderer->node);
  auto posed = skin->posedMesh();
  if (!skinned || !posed) return parts;
  const engine::ModelSkin& joints = model.skins()[static_cast<size_t>(skinned->skin)];
  engine::Matrix4 m = skin->renderer->transform()->localToWorldMatrix();
  for (size_t v = 0; v < posed->data.vertices.size(); ++v) {
    const engine::Vector4& w = skinned->weights[v];
    int most = 0;
    for (int k = 1; k < 4; ++k)
      if (w[k] > w[most]) most = k;
    const std::string& name = model.nodes()[static_cast<size_t>(joints.joints[skinned->joints[v][static_cast<size_t>(most)]])].name;
    Vector3 p(m * engine::Vector4(posed->data.vertices[v].position, 1));
    parts[name].add(p);
    parts["all"].add(p);
  }
  return parts;
}

std::vector<std::string> carPrefabs() {
  std::vector<std::string> cars;
  for (const auto& e : fs::directory_iterator(fs::path(STUNTCAR_CONTENT_DIR) / "prefabs")) {
    std::ifstream in(e.path());
    std::string text((std::istreambuf_iterator<char>(in)), {});
    if (text.find("\"CarComponents\"") != std::string::npos) cars.push_back(e.path().stem().string());
  }
  std::sort(cars.begin(), cars.end());
  return cars;
}

std::vector<std::string> driverModels() {
  std::vector<std::string> found;
  for (const auto& e : fs::directory_iterator(fs::path(STUNTCAR_CONTENT_DIR) / "models" / "drivers"))
    found.push_back("models/drivers/" + e.path().filename().string());
  std::sort(found.begin(), found.end());
  return found;
}

// A driver of the prefab the level uses, as one of the four people, on its own (no walking).
engine::AnimatedSkin* makeDriver(engine::Engine& eng, const std::string& model, engine::GameObject** out) {
  engine::GameObject* driver = engine::SceneBuild::instantiatePrefab(eng, "Driver", nullptr);
  auto* skin = driver->GetComponent<engine::AnimatedSkin>();
  if (!skin) return nullptr;
  skin->model = eng.assets().load<engine::Model>(model);
  skin->Awake();
  skin->fade = 0;
  driver->GetComponent<engine::ThirdPersonCharacter>()->setEnabled(false);
  driver->GetComponent<engine::ThirdPersonUserControl>()->setEnabled(false);
  *out = driver;
  return skin;
}

class SeatedDriverTest : public testsupport::GameRunFixture, public ::testing::WithParamInterface<std::string> {};

TEST_P(SeatedDriverTest, EveryDriverSitsInsideUnderTheRoof) {
  eng->scenes().loadNow("GamePlay");
  step();
  engine::GameObject* car = engine::SceneBuild::instantiatePrefab(*eng, GetParam(), nullptr);
  ASSERT_NE(car, nullptr);
  car->transform()->setPosition({0, 40, -300});
  car->transform()->setRotation(engine::Identity());
  auto* seats = car->GetComponent<CarComponents>();
  ASSERT_NE(seats, nullptr);
  ASSERT_NE(seats->sitPoint.get(), nullptr);
  // The painted body, wherever the car's look puts it.
  engine::GameObject* paint = nullptr;
  for (auto* r : car->GetComponentsInChildren<engine::MeshRenderer>(true))
    if (r->gameObject()->name() == "Paint" && r->node == "Body") paint = r->gameObject();
  ASSERT_NE(paint, nullptr);

  for (const std::string& model : driverModels()) {
    SCOPED_TRACE(model);
    engine::GameObject* driver = nullptr;
    engine::AnimatedSkin* skin = makeDriver(*eng, model, &driver);
    ASSERT_NE(skin, nullptr);
    driver->transform()->SetParent(seats->sitPoint.get()->transform(), false);
    driver->transform()->setLocalPosition({0, 0, 0});
    driver->transform()->setLocalRotation(engine::Identity());
    auto* animator = driver->GetComponent<engine::Animator>();
    animator->SetFloat("CarStatus", 4);
    animator->Play("Drive Car", 0);
    skin->LateUpdate();
    ASSERT_EQ(skin->clip(), "Sit");

    std::map<std::string, Box> parts = bodyParts(skin);
    ASSERT_TRUE(parts.count("Head"));
    Box body = drawnBounds(paint);
    float carY = paint->transform()->position().y;  // the model's axle height
    EXPECT_LT(parts["Head"].hi.y, body.hi.y - 0.02f) << "through the roof";
    EXPECT_GT(parts["Head"].lo.y, carY + 0.35f) << "hidden below the doors";
    for (const auto& [name, b] : parts) {
      EXPECT_GT(b.lo.x, body.lo.x) << name;
      EXPECT_LT(b.hi.x, body.hi.x) << name;
      EXPECT_GT(b.lo.z, body.lo.z) << name;
      EXPECT_LT(b.hi.z, body.hi.z) << name;
    }
    engine::GameObject::Destroy(driver);
    step();
  }
}

INSTANTIATE_TEST_SUITE_P(Content, SeatedDriverTest, ::testing::ValuesIn(carPrefabs()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

class DriverModelTest : public testsupport::GameRunFixture {};

// Every model has a skin on node "Body" and a clip for each motion of the driver's animator,
// and the walk clip moves the body from one moment to the next.
TEST_F(DriverModelTest, EachDriverIsSkinnedWithAClipForEveryMotionItsAnimatorPlays) {
  eng->scenes().loadNow("GamePlay");
  step();
  engine::GameObject* driver = nullptr;
  engine::AnimatedSkin* skin = makeDriver(*eng, driverModels()[0], &driver);
  ASSERT_NE(skin, nullptr);
  auto* animator = driver->GetComponent<engine::Animator>();
  std::vector<std::string> motions;
  for (const auto& layer : animator->controller->data().layers)
    for (const auto& state : layer.states) {
      if (state.motions.empty()) motions.push_back(state.name);
      for (const auto& m : state.motions) motions.push_back(m.name);
    }
  for (const char* needed : {"Idle", "Walk", "OpenDoor", "GetIn", "Sit", "GetOut"})
    EXPECT_NE(std::find(motions.begin(), motions.end(), needed), motions.end()) << needed;

  ASSERT_EQ(driverModels().size(), 4u);
  for (const std::string& name : driverModels()) {
    SCOPED_TRACE(name);
    auto model = eng->assets().load<engine::Model>(name);
    auto skinned = model->bakeSkinned("Body");
    ASSERT_NE(skinned, nullptr) << "no skinned Body";
    EXPECT_GE(model->skins()[static_cast<size_t>(skinned->skin)].joints.size(), 11u) << "hips, spine, head, two joints a limb";
    for (const std::string& motion : motions) {
      const engine::ModelAnimation* clip = model->findAnimation(motion);
      ASSERT_NE(clip, nullptr) << motion;
      EXPECT_GT(clip->duration, 0.5f) << motion;
    }
    // Over the walk clip, the pose changes: a quarter of the way in differs from the start,
    // and the loop comes back to where it began.
    auto posedAt = [&](float seconds) {
      std::vector<engine::NodeTRS> pose = model->restPose();
      model->findAnimation("Walk")->apply(seconds, pose);
      engine::PartedMesh out;
      skinned->poseInto(*model, pose, out);
      return out.data.vertices;
    };
    const float length = model->findAnimation("Walk")->duration;
    auto start = posedAt(0), quarter = posedAt(length / 4), end = posedAt(length);
    float moved = 0, back = 0;
    for (size_t v = 0; v < start.size(); ++v) {
      moved = std::max(moved, glm::length(quarter[v].position - start[v].position));
      back = std::max(back, glm::length(end[v].position - start[v].position));
    }
    EXPECT_GT(moved, 0.2f) << "a stride swings the feet";
    EXPECT_LT(back, 0.01f) << "the walk loops";
  }
}

// A walking driver strides, a standing one does not, and a runner strides further: the feet
// (the shins' vertices) go fore and aft of the hips by the animator's Forward.
TEST_F(DriverModelTest, StridesWithItsSpeedAndStandsStillWhenStopped) {
  eng->scenes().loadNow("GamePlay");
  step();
  engine::GameObject* driver = nullptr;
  engine::AnimatedSkin* skin = makeDriver(*eng, driverModels()[0], &driver);
  ASSERT_NE(skin, nullptr);
  auto* animator = driver->GetComponent<engine::Animator>();
  animator->Play("Grounded", 0);
  auto widest = [&](float forward) {
    float most = -1e9f, least = 1e9f;
    for (int i = 0; i < 90; ++i) {
      animator->SetFloat("Forward", forward);
      eng->run(1, kFrame);
      skin->LateUpdate();
      std::map<std::string, Box> parts = bodyParts(skin);
      float foot = driver->transform()->InverseTransformPoint((parts["ShinL"].lo + parts["ShinL"].hi) * 0.5f).z;
      most = std::max(most, foot);
      least = std::min(least, foot);
    }
    return std::make_pair(least, most);
  };
  auto [stillBack, stillFore] = widest(0);
  EXPECT_LT(stillFore - stillBack, 0.03f);
  auto [walkBack, walkFore] = widest(0.5f);
  auto [runBack, runFore] = widest(1);
  EXPECT_LT(walkBack, -0.1f) << "the foot goes back";
  EXPECT_GT(walkFore, 0.1f) << "and forward";
  EXPECT_GT(runFore - runBack, walkFore - walkBack + 0.1f) << "a longer stride running";
}

// In the shipped level: the chosen driver walks to the car and boards it, and what the player
// sees is the walk or run, reaching for the door, climbing in, pulling the door shut and sitting.
TEST_F(DriverModelTest, BoardingInTheShippedLevelPlaysTheDoorClimbAndSitClipsInOrder) {
  eng->scenes().loadNow("GamePlay");
  step(2);
  engine::GameObject* select = at("Canvas/LineUpUi/Select");
  ASSERT_NE(select, nullptr);
  engine::UIRect rect;
  ASSERT_TRUE(engine::UISystem::get().screenRect(select, rect));
  engine::UISystem::get().tap(rect.center());
  step();
  engine::GameObject* driver = at("DriverA");
  ASSERT_NE(driver, nullptr);
  auto* drive = driver->GetComponent<DriveVehicle>();
  auto* skin = driver->GetComponent<engine::AnimatedSkin>();
  ASSERT_NE(skin, nullptr);
  std::vector<std::string> seen;
  uint64_t lastRevision = 0;
  int posedFrames = 0;
  engine::Input::controls().setStick({1, 0});
  for (int i = 0; i < 60 * 20 && !(drive->playerCarStatus == PlayerCarStatus::Sit && seen.back() == "Sit"); ++i) {
    if (drive->gettingOnCar) engine::Input::controls().setStick({0, 0});
    step();
    if (skin->clip().empty()) continue;
    if (seen.empty() || seen.back() != skin->clip()) seen.push_back(skin->clip());
    if (skin->posedMesh() && skin->posedMesh()->revision != lastRevision) ++posedFrames, lastRevision = skin->posedMesh()->revision;
  }
  engine::Input::controls().setStick({0, 0});
  std::string order;
  for (const std::string& s : seen) order += s + " ";
  // On foot first: a walk or, at the stick's full reach, a run.
  const bool ran = std::find(seen.begin(), seen.end(), "Run") != seen.end();
  std::vector<std::string> boarding = {ran ? "Run" : "Walk", "OpenDoor", "GetIn", "RollDoor", "Sit"};
  auto from = seen.begin();
  for (const std::string& clip : boarding) {
    from = std::find(from, seen.end(), clip);
    ASSERT_NE(from, seen.end()) << clip << " missing or out of order in: " << order;
  }
  EXPECT_GT(posedFrames, 60) << "posed every frame";
  EXPECT_NE(driver->transform()->parent(), nullptr) << "the seated driver rides with the car";
}

// In the shipped level, seated and past the countdown, the player taps GET OUT: once the car is
// at rest, the driver plays
// getting out and shutting the door, then stands on foot beside the car under the player's
// control, no part of the body inside the car's body; the car is left empty and takes no
// input, the walking controls and camera are back, and GET IN at the door boards it again.
// Asked with the buttons or with the get-in key (F), the same.
class GettingOutTest : public testsupport::GameRunFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(GettingOutTest, InTheShippedLevelLeavesTheDriverOnFootBesideTheCar) {
  const bool byKey = GetParam();
  eng->scenes().loadNow("GamePlay");
  step(2);
  auto tapAt = [&](const std::string& path) {
    engine::GameObject* button = at(path);
    engine::UIRect rect;
    if (!button || !button->activeInHierarchy() || !engine::UISystem::get().screenRect(button, rect)) return false;
    engine::UISystem::get().tap(rect.center());
    step();
    return true;
  };
  auto runUntil = [&](const std::function<bool()>& done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame) && !done(); ++i) step();
    return done();
  };
  auto shown = [](const std::string& path) { return at(path) && at(path)->activeInHierarchy(); };
  // The player's request: the button at `path`, or a press of F while it is shown.
  auto ask = [&](const std::string& path) {
    if (!byKey) return tapAt(path);
    if (!shown(path)) return false;
    engine::Input::get().queue(engine::InputEvent::keyDown(engine::KeyCode::F));
    step();
    engine::Input::get().queue(engine::InputEvent::keyUp(engine::KeyCode::F));
    step();
    return true;
  };
  ASSERT_TRUE(tapAt("Canvas/LineUpUi/Select"));
  step();
  engine::GameObject* driver = at("DriverA");
  ASSERT_NE(driver, nullptr);
  auto* drive = driver->GetComponent<DriveVehicle>();
  auto* skin = driver->GetComponent<engine::AnimatedSkin>();
  engine::Input::controls().setStick({1, 0});
  ASSERT_TRUE(runUntil([&] { return drive->gettingOnCar; }, 8)) << "the driver reached the door";
  engine::Input::controls().setStick({0, 0});
  ASSERT_TRUE(runUntil([&] { return shown("Canvas/Controlls/GetOut"); }, 20)) << "driving, with a GET OUT button";
  engine::GameObject* car = drive->Vehicle.get();
  ASSERT_NE(car, nullptr);
  auto* seat = car->GetComponent<CarComponents>();
  auto* empty = car->GetComponent<AIVehicle>();
  ASSERT_NE(empty, nullptr) << "the car has a traffic-driver record to leave it to";
  EXPECT_EQ(empty->vehicleStatus, AIVehicle::kDriven);
  runFor(0.5f);

  // Asked while the car rolls, the driver waits in the seat until it has stopped.
  auto* rolling = car->GetComponent<engine::Rigidbody>();
  ASSERT_NE(rolling, nullptr);
  rolling->setVelocity(car->transform()->forward() * 6.0f);
  ASSERT_TRUE(ask("Canvas/Controlls/GetOut"));
  step(10);
  EXPECT_EQ(drive->playerCarStatus, PlayerCarStatus::Sit) << "nobody steps out of a moving car";
  EXPECT_EQ(skin->clip(), "Sit");
  rolling->setVelocity({0, 0, 0});
  std::vector<std::string> seen{"Sit"};
  for (int i = 0; i < static_cast<int>(8 / kFrame) && (drive->gettingOnCar || seen.back() == "CloseDoor"); ++i) {
    step();
    if (!skin->clip().empty() && seen.back() != skin->clip()) seen.push_back(skin->clip());
  }
  std::string order;
  for (const std::string& s : seen) order += s + " ";
  EXPECT_EQ(order, "Sit GetOut CloseDoor Idle ") << "the get-out clips, in order, then standing";
  EXPECT_FALSE(drive->gettingOnCar);
  EXPECT_EQ(drive->playerCarStatus, PlayerCarStatus::Idle);
  EXPECT_EQ(driver->transform()->parent(), nullptr) << "no longer rides with the car";
  EXPECT_EQ(empty->vehicleStatus, AIVehicle::kEmpty);
  EXPECT_FALSE(shown("Canvas/Controlls")) << "the car takes no input";
  EXPECT_TRUE(shown("Canvas/WalkControls"));
  // One pause button on foot: the walking controls' own, without the heads-up display's under it.
  EXPECT_TRUE(shown("Canvas/WalkControls/Pause"));
  EXPECT_FALSE(shown("Canvas/Hud/Pause")) << "two pause buttons, one drawn over the other";
  EXPECT_TRUE(at("CharacterCam")->GetComponent<engine::Camera>()->enabled()) << "the walking camera is back";
  EXPECT_TRUE(seat->sitZone.get()->activeSelf()) << "the car can be boarded again";
  EXPECT_LT(engine::Angle(seat->door.get()->transform()->localRotation(), engine::Identity()), 1.0f)
      << "the door is shut";

  // No vertex of the standing driver is inside the car's body (measured in the car's frame).
  engine::GameObject* paint = nullptr;
  for (auto* r : car->GetComponentsInChildren<engine::MeshRenderer>(true))
    if (r->gameObject()->name() == "Paint" && r->node == "Body") paint = r->gameObject();
  ASSERT_NE(paint, nullptr);
  const engine::Matrix4 toCar = glm::inverse(car->transform()->localToWorldMatrix());
  Box body;
  const engine::Matrix4 paintToCar = toCar * paint->transform()->localToWorldMatrix();
  for (const engine::MeshVertex& v : paint->GetComponent<engine::MeshRenderer>()->modelMesh()->data.vertices)
    body.add(Vector3(paintToCar * engine::Vector4(v.position, 1)));
  skin->LateUpdate();
  std::map<std::string, Box> parts = bodyParts(skin);
  ASSERT_TRUE(parts.count("all"));
  int inside = 0;
  for (const engine::MeshVertex& v : skin->posedMesh()->data.vertices) {
    const Vector3 p(toCar * (skin->renderer->transform()->localToWorldMatrix() * engine::Vector4(v.position, 1)));
    if (glm::all(glm::greaterThan(p, body.lo)) && glm::all(glm::lessThan(p, body.hi))) ++inside;
  }
  EXPECT_EQ(inside, 0) << "vertices of the driver inside the car's body";

  // On foot the stick walks the driver; the empty car stays where it was left.
  const Vector3 carAt = car->transform()->position(), driverAt = driver->transform()->position();
  engine::Input::controls().setStick({-1, 0});
  runFor(1.0f);
  engine::Input::controls().setStick({0, 0});
  EXPECT_GT(glm::length(driver->transform()->position() - driverAt), 1.0f) << "the driver walks";
  EXPECT_LT(glm::length(car->transform()->position() - carAt), 0.2f) << "the car is not driven";

  // Back to the door and in again with GET IN.
  engine::Input::controls().setStick({1, 0});
  ASSERT_TRUE(runUntil([&] { return shown("Canvas/GetIn"); }, 5)) << "the get-in prompt at the door";
  engine::Input::controls().setStick({0, 0});
  // Pressed again until taken: a press within 3 s of the last is not.
  ASSERT_TRUE(runUntil([&] { return GameControl::driving || (ask("Canvas/GetIn") && GameControl::driving); }, 5));
  ASSERT_TRUE(runUntil([&] { return drive->playerCarStatus == PlayerCarStatus::Sit; }, 15)) << "seated again";
  step();
  EXPECT_EQ(empty->vehicleStatus, AIVehicle::kDriven);
  EXPECT_TRUE(shown("Canvas/Controlls")) << "the player drives again";
  EXPECT_FALSE(shown("Canvas/WalkControls"));
  EXPECT_TRUE(shown("Canvas/Hud/Pause")) << "the heads-up display's pause button is back";
  EXPECT_EQ(driver->transform()->parent(), car->transform());
  EXPECT_EQ(errors(), "");
}

INSTANTIATE_TEST_SUITE_P(Shipped, GettingOutTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "ByKey" : "ByButton"; });

// Each driver looks the same wherever a player sees them: walking to the car, in the line-up
// where the player picks one, and in every end cut-scene, each drawn from that driver's model
// and none from the built-in shapes (the line-up and the cut-scenes once showed capsules).
class DriverLooksTest : public testsupport::GameRunFixture {};

TEST_F(DriverLooksTest, EachDriverIsTheSameModelInTheLineUpTheWalkAndTheCutScenes) {
  eng->scenes().loadNow("GamePlay");
  step();
  // What a shown figure draws: the walkers and the cut-scene drivers wait switched off until the
  // game shows them, and a figure takes on its driver's model when it first appears.
  auto modelsUnder = [](engine::GameObject* root) {
    std::set<std::string> models;
    if (!root) return models;
    root->SetActive(true);
    std::vector<engine::GameObject*> open{root};
    while (!open.empty()) {
      engine::GameObject* o = open.back();
      open.pop_back();
      if (auto* r = o->GetComponent<engine::MeshRenderer>())
        models.insert(r->model ? r->model->name() : "shape " + r->mesh);
      for (int i = 0; i < o->transform()->childCount(); ++i) open.push_back(o->transform()->GetChild(i)->gameObject());
    }
    return models;
  };
  std::vector<EndCutSceneHandler*> cutScenes;
  for (engine::GameObject* o : engine::loadedObjects(true))
    if (auto* h = o->GetComponent<EndCutSceneHandler>()) cutScenes.push_back(h);
  ASSERT_GE(cutScenes.size(), 2u);
  const std::string letters = "ABCD";
  for (size_t i = 0; i < letters.size(); ++i) {
    const std::string name = std::string("Driver") + letters[i];
    SCOPED_TRACE(name);
    const std::set<std::string> looks = modelsUnder(at(name));
    ASSERT_EQ(looks.size(), 1u) << "one model, no shapes";
    EXPECT_EQ(looks.begin()->rfind("models/drivers/", 0), 0u) << *looks.begin();
    EXPECT_EQ(modelsUnder(at("LineUp/" + name)), looks) << "in the line-up";
    for (EndCutSceneHandler* cut : cutScenes) {
      cut->gameObject()->SetActive(true);
      ASSERT_GT(cut->PlayerCharacters.size(), i);
      EXPECT_EQ(modelsUnder(cut->PlayerCharacters[i].get()), looks) << "in " << cut->gameObject()->name();
    }
  }
  EXPECT_EQ(errors(), "");
}

// At every stop of the line-up the camera shows the driver in view and the neighbours on either
// side whole and clear of the previous and next arrows, which take the outer tenth of the screen
// at either side: a neighbour squeezed under an arrow at the edge reads as a mistake. The next
// driver stands on the side of the next arrow (the right), the previous one on the left (once,
// the right arrow brought in the driver standing on the left).
TEST_F(DriverLooksTest, TheLineUpShowsEachDriverAndItsNeighboursWhole) {
  eng->scenes().loadNow("GamePlay");
  step();
  auto* selection = engine::GameObject::FindObjectOfType<CharacterSelection>();
  ASSERT_NE(selection, nullptr);
  auto* camera = selection->CharCam->GetComponent<engine::Camera>();
  ASSERT_NE(camera, nullptr);
  const float width = 1280, height = 720;
  const std::string letters = "ABCD";
  for (int stop = 0; stop < selection->totalCharNo; ++stop) {
    SCOPED_TRACE("camera at driver " + std::to_string(stop));
    while (selection->CharIndex < stop) {
      selection->Next();
      step(60 * 3);
    }
    for (int i = std::max(0, stop - 1); i <= std::min(selection->totalCharNo - 1, stop + 1); ++i) {
      engine::GameObject* figure = at("LineUp/Driver" + std::string(1, letters[size_t(i)]));
      ASSERT_NE(figure, nullptr);
      Box seen;
      for (auto* r : figure->GetComponentsInChildren<engine::MeshRenderer>()) {
        ASSERT_NE(r->modelMesh(), nullptr);
        const engine::Matrix4 m = r->transform()->localToWorldMatrix();
        for (const engine::MeshVertex& v : r->modelMesh()->data.vertices)
          seen.add(camera->WorldToScreenPoint(Vector3(m * engine::Vector4(v.position, 1)), width, height));
      }
      EXPECT_GT(seen.lo.z, 0) << "driver " << i << " is in front of the camera";
      EXPECT_GE(seen.lo.x, 0.1f * width) << "driver " << i << " is under the left arrow or off the screen";
      EXPECT_LE(seen.hi.x, 0.9f * width) << "driver " << i << " is under the right arrow or off the screen";
      EXPECT_GE(seen.lo.y, 0) << "driver " << i;
      EXPECT_LE(seen.hi.y, height) << "driver " << i;
      const float middle = (seen.lo.x + seen.hi.x) / 2;
      if (i > stop) {
        EXPECT_GT(middle, 0.6f * width) << "the next driver, " << i << ", stands on the right";
      }
      if (i < stop) {
        EXPECT_LT(middle, 0.4f * width) << "the previous driver, " << i << ", stands on the left";
      }
    }
  }
  EXPECT_EQ(errors(), "");
}

// A won level ends in one of two cut-scenes chosen at random; whichever it is, the chosen driver
// stands beside the car in the camera's view (the car hiding under half of the figure) playing the
// Cheer clip: both hands above the head the whole time, and
// once a loop both feet leave the stage by more than a hand's breadth and come back down onto
// it (not into it).
struct CheerCase {
  int cutScene;   // which of the level's end cut-scenes the draw picks
  int character;  // line-up choice
  int car;
};
class CheeringDriverTest : public testsupport::GameRunFixture, public ::testing::WithParamInterface<CheerCase> {};

TEST_P(CheeringDriverTest, TheWonLevelsDriverJumpsWithArmsUp) {
  const CheerCase& c = GetParam();
  GameManager& game = GameManager::Instance();
  game.CurrentCharacter = c.character;
  game.CurrentPlayer = c.car;
  eng->scenes().loadNow("GamePlay");
  step(2);
  auto* level = engine::GameObject::FindWithTag("GameController")->GetComponent<_GameController>();
  ASSERT_NE(level, nullptr);
  uint64_t seed = 1;
  for (;; ++seed) {
    engine::Random::InitState(seed);
    if (engine::Random::Range(0, 2) == c.cutScene) break;
  }
  engine::Random::InitState(seed);
  level->LevelComplete();
  step();
  EndCutSceneHandler* shown = nullptr;
  for (engine::GameObject* o : engine::loadedObjects(false))
    if (auto* h = o->GetComponent<EndCutSceneHandler>(); h && o->activeInHierarchy()) shown = h;
  ASSERT_NE(shown, nullptr) << "a cut-scene plays";
  ASSERT_EQ(shown->gameObject()->name(), c.cutScene == 0 ? "EndCutScene" : "EndCutScene2");
  engine::GameObject* driver = shown->PlayerCharacters[static_cast<size_t>(c.character)].get();
  ASSERT_TRUE(driver && driver->activeInHierarchy()) << "the chosen driver is shown";
  auto* skin = driver->GetComponentInChildren<engine::AnimatedSkin>();
  ASSERT_NE(skin, nullptr);
  const float floor = skin->transform()->position().y;  // the figure stands on the stage

  // As the cut-scene opens, its camera sees the driver: the car, where it is nearer, covers
  // under half of the driver's picture.
  skin->LateUpdate();
  engine::Transform* endCam = shown->transform()->Find("EndCam");
  ASSERT_NE(endCam, nullptr);
  auto* camera = endCam->gameObject()->GetComponent<engine::Camera>();
  ASSERT_NE(camera, nullptr);
  auto onScreen = [&](const Box& world) {
    Box screen;
    for (int k = 0; k < 8; ++k)
      screen.add(camera->WorldToScreenPoint(Vector3((k & 1) ? world.hi.x : world.lo.x, (k & 2) ? world.hi.y : world.lo.y,
                                                    (k & 4) ? world.hi.z : world.lo.z), 1280, 720));
    return screen;
  };
  engine::GameObject* shownCar = level->player.get() ? shown->transform()->Find(level->player->name())->gameObject() : nullptr;
  ASSERT_NE(shownCar, nullptr);
  Box carBox;
  for (auto* r : shownCar->GetComponentsInChildren<engine::MeshRenderer>()) {
    const Box b = drawnBounds(r->gameObject());
    if (b.lo.x <= b.hi.x) carBox.add(b.lo), carBox.add(b.hi);
  }
  const Box figure = onScreen(bodyParts(skin)["all"]), car = onScreen(carBox);
  ASSERT_GT(figure.lo.z, 0) << "the driver is in front of the camera";
  const float overlapW = std::max(0.0f, std::min(figure.hi.x, car.hi.x) - std::max(figure.lo.x, car.lo.x));
  const float overlapH = std::max(0.0f, std::min(figure.hi.y, car.hi.y) - std::max(figure.lo.y, car.lo.y));
  const float covered = car.lo.z < figure.lo.z ? overlapW * overlapH / ((figure.hi.x - figure.lo.x) * (figure.hi.y - figure.lo.y)) : 0;
  EXPECT_LT(covered, 0.5f) << "the car hides the driver";

  std::set<std::string> clips;
  float highestFeet = -1e9f, lowestFeet = 1e9f, lowestHandsOverHead = 1e9f;
  runFor(0.3f);  // past the fade from the rest pose
  for (int i = 0; i < static_cast<int>(1.5f / kFrame); ++i) {
    step();
    clips.insert(skin->clip());
    std::map<std::string, Box> parts = bodyParts(skin);
    ASSERT_TRUE(parts.count("ForeArmL") && parts.count("ForeArmR") && parts.count("Head") && parts.count("ShinL"));
    const float hands = std::min(parts["ForeArmL"].hi.y, parts["ForeArmR"].hi.y);
    lowestHandsOverHead = std::min(lowestHandsOverHead, hands - parts["Head"].hi.y);
    const float feet = std::min(parts["ShinL"].lo.y, parts["ShinR"].lo.y) - floor;
    highestFeet = std::max(highestFeet, feet);
    lowestFeet = std::min(lowestFeet, feet);
  }
  EXPECT_EQ(clips, std::set<std::string>{"Cheer"});
  EXPECT_GT(lowestHandsOverHead, 0.1f) << "the hands stay up over the head";
  EXPECT_GT(highestFeet, 0.2f) << "a jump";
  EXPECT_NEAR(lowestFeet, 0.0f, 0.05f) << "lands on the stage";
  EXPECT_EQ(errors(), "");
}

INSTANTIATE_TEST_SUITE_P(Content, CheeringDriverTest,
                         ::testing::Values(CheerCase{0, 0, 0}, CheerCase{0, 1, 3}, CheerCase{0, 2, 1}, CheerCase{0, 3, 4},
                                           CheerCase{1, 0, 2}, CheerCase{1, 1, 4}, CheerCase{1, 2, 0}, CheerCase{1, 3, 1}));

}  // namespace

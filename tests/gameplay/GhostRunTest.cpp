// A ghost's pose track: poses between samples, the last one at the run's own time, a round trip
// through its file within a centimetre, and damaged files refused with the reason.
#include <gtest/gtest.h>

#include <fstream>

#include "gameplay/GhostRun.h"
#include "support/TempFolder.h"

using namespace testsupport;

namespace {

GhostRun straightRun() {
  GhostRun run;
  run.poseInterval = 0.05f;
  run.time = 0.125;  // the finish came half an interval after the third pose
  run.poses = {{{0, 0, 0}}, {{0, 0, 1}}, {{0, 0, 2}}, {{0.5f, 0.25f, 2.5f}, glm::angleAxis(0.3f, engine::Vector3(0, 1, 0))}};
  return run;
}

TEST(GhostRun, PosesBetweenSamplesAndTheLastAtTheRunsTime) {
  GhostRun run = straightRun();
  struct Case {
    double t;
    float z;
  } cases[] = {{-1, 0}, {0, 0}, {0.025, 0.5f}, {0.05, 1}, {0.1, 2}, {0.1125, 2.25f}, {0.125, 2.5f}, {9, 2.5f}};
  for (const Case& c : cases) EXPECT_NEAR(run.poseAt(c.t).position.z, c.z, 1e-5) << "at " << c.t << " s";
  EXPECT_NEAR(glm::angle(run.poseAt(0.125).rotation), 0.3f, 1e-5);
}

TEST(GhostRun, AFileRoundTripKeepsEveryPoseWithinACentimetre) {
  testsupport::TempFolder dir;
  GhostRun run = straightRun();
  run.level = "abc";
  run.car = 3;
  run.paint = 1;
  run.poses[1].position = {123.4567f, -8.0004f, 1000.0009f};
  ASSERT_TRUE(run.save(dir / "Ghosts/g.json"));
  std::string problem;
  std::optional<GhostRun> back = GhostRun::load(dir / "Ghosts/g.json", &problem);
  ASSERT_TRUE(back) << problem;
  EXPECT_EQ(back->level, "abc");
  EXPECT_EQ(back->car, 3);
  EXPECT_EQ(back->paint, 1);
  EXPECT_DOUBLE_EQ(back->time, 0.125);
  ASSERT_EQ(back->poses.size(), run.poses.size());
  for (size_t i = 0; i < run.poses.size(); ++i) {
    EXPECT_LT(glm::length(back->poses[i].position - run.poses[i].position), 0.01f) << i;
    EXPECT_NEAR(glm::dot(back->poses[i].rotation, run.poses[i].rotation), 1.0f, 1e-4) << i;
  }
}

TEST(GhostRun, DamagedFilesAreRefusedWithTheReason) {
  testsupport::TempFolder dir;
  const std::string path = dir / "g.json";
  EXPECT_FALSE(GhostRun::load(path)) << "no file, no ghost";
  const char* damaged[] = {
      "{\"format\": 1, \"level\": \"x\", \"car\": 0, \"paint\": 0, \"poseInterval\": 0.05, \"time\": 1, \"poses\": [[0,0,0,1,0,0,0]]}",
      "{\"format\": 1, \"level\": \"x\", \"car\": 0, \"paint\": 0, \"poseInterval\": 0, \"time\": 1, \"poses\": []}",
      "{\"format\": 2}",
      "{\"format\": 1, \"level\": 5}",
      "{\"format\": 1, \"level\": \"x\", \"car\": 0, \"paint\": 0, \"poseInterval\": 0.05, \"time\": 1, \"poses\": [[0,0],[1,1]]}",
      "[1,",
  };
  for (const char* text : damaged) {
    std::ofstream(path, std::ios::trunc) << text;
    std::string problem;
    EXPECT_FALSE(GhostRun::load(path, &problem)) << text;
    EXPECT_NE(problem.find(path), std::string::npos) << "names the file: " << problem;
  }
}

}  // namespace

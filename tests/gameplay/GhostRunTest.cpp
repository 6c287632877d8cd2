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

// A file can give an interval so small that the time over it does not fit a pose index; the
// pose is still the one between the last two samples.
TEST(GhostRun, ATinyPoseIntervalFromAFileStillGivesThePose) {
  GhostRun run = straightRun();
  run.poseInterval = 1e-40f;
  run.time = 1e30;
  EXPECT_NEAR(run.poseAt(0.5e30).position.z, 2.25f, 1e-5);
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

// A ghost whose folder cannot be made (a read-only disk) fails naming the folder and the system's
// reason, not the "no such file" of the temporary file that the missing folder leads to. The
// kernel's sysfs refuses a new folder to every user, root too, so the test needs no permissions.
TEST(GhostRun, AFolderThatCannotBeMadeIsTheReasonTheSaveGives) {
  if (!engine::Files::IsDirectory("/sys/kernel")) GTEST_SKIP() << "no sysfs here";
  engine::FileStatus saved = straightRun().save("/sys/stuntcar-test/Ghosts/career-1.json");
  ASSERT_FALSE(saved);
  EXPECT_EQ(saved.path(), "/sys/stuntcar-test/Ghosts/career-1.json");
  EXPECT_NE(saved.reason().find("cannot create the folder /sys/stuntcar-test/Ghosts: "), std::string::npos) << saved.message();
  EXPECT_EQ(saved.reason().find("No such file"), std::string::npos) << saved.message();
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

// Numbers that do not fit their field (a float beyond float range, an int beyond int range or
// with a fraction) are refused naming the field, not narrowed into infinity or a wrapped value.
TEST(GhostRun, NumbersThatDoNotFitTheirFieldAreRefusedNamingIt) {
  testsupport::TempFolder dir;
  const std::string path = dir / "g.json";
  auto ghost = [](const std::string& format, const std::string& car, const std::string& interval, const std::string& pose) {
    return "{\"format\": " + format + ", \"level\": \"x\", \"car\": " + car + ", \"paint\": 0, \"poseInterval\": " +
           interval + ", \"time\": 1, \"poses\": [[0,0,0,1,0,0,0], " + pose + "]}";
  };
  const std::string pose = "[1,0,0,1,0,0,0]";
  struct Case {
    std::string text;
    std::string reason;
  } cases[] = {
      {ghost("1", "0", "1e39", pose), "field \"poseInterval\": 1e+39 is out of the float range"},
      {ghost("1", "0", "-1e300", pose), "field \"poseInterval\""},
      {ghost("4294967297", "0", "0.05", pose), "field \"format\": 4294967297 is out of the int range"},
      {ghost("1e30", "0", "0.05", pose), "field \"format\""},
      {ghost("1", "2.5", "0.05", pose), "field \"car\": expected a whole number"},
      {ghost("1", "-3000000000", "0.05", pose), "field \"car\""},
      {ghost("1", "0", "0.05", "[1,0,0,1,0,0,1e39]"), "pose 1: 1e+39 is out of the float range"},
      {ghost("1", "0", "0.05", "[1,0,\"a\",1,0,0,0]"), "pose 1: expected a number, got \"a\""},
  };
  for (const Case& c : cases) {
    std::ofstream(path, std::ios::trunc) << c.text;
    std::string problem;
    EXPECT_FALSE(GhostRun::load(path, &problem)) << c.text;
    EXPECT_NE(problem.find(path + ": " + c.reason), std::string::npos) << problem;
  }
  // The same file with numbers that fit loads.
  std::ofstream(path, std::ios::trunc) << ghost("1", "2.0", "0.05", pose);
  std::string problem;
  std::optional<GhostRun> fits = GhostRun::load(path, &problem);
  ASSERT_TRUE(fits) << problem;
  EXPECT_EQ(fits->car, 2);
}

}  // namespace

// Level audio: the music at start-up and its cycling, the level's audio switched off and on,
// the restore routines after a revive and after a return from the background.
#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/io/Log.h"
#include "platform/vehicle/CarController.h"
#include "support/LevelFixture.h"

using namespace testsupport;

namespace {

// The tests read the clip and the play state from loop object 0, because ChangeMusic swaps the
// clip on this one source. The source is looked up again on each call.
engine::AudioSource* musicPlayer(_GameController* gc) {
  return gc->SFX_Elements.BGMusicLoops[0]->GetComponent<engine::AudioSource>();
}

TEST_F(LevelFixture, StartPlaysTheFirstClipAtTheChosenVolume) {
  // Volume, paused listener and sound switch are set before the load, so the values checked
  // afterwards can only come from set-up.
  gm().SoundVal = 0.4f;
  engine::AudioListener::setPause(true);
  gm().isSoundOn = false;
  load(CurrentMode::CareerMode, 1);
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.4f);
  EXPECT_FALSE(engine::AudioListener::pause());  // unpaused whatever the sound switch says
  EXPECT_EQ(musicPlayer(gc)->clip, gc->SFX_Elements.BGMusic[0]);
  EXPECT_TRUE(musicPlayer(gc)->isPlaying());
  EXPECT_EQ(gc->Music_index, 0);
}

TEST_F(LevelFixture, ChangeMusicCyclesThroughTheClips) {
  load(CurrentMode::CareerMode, 1);
  // Set-up starts on clip 0, so with three clips four changes give 1, 2, then wrap to 0, then 1. A
  // clip that is not in the list would show up as the list's size and fail the comparison.
  std::vector<int> played;
  for (int i = 0; i < 4; ++i) {
    gc->ChangeMusic();
    const auto& clips = gc->SFX_Elements.BGMusic;
    played.push_back(static_cast<int>(std::find(clips.begin(), clips.end(), musicPlayer(gc)->clip) - clips.begin()));
    EXPECT_TRUE(musicPlayer(gc)->isPlaying());
    EXPECT_LT(musicPlayer(gc)->time(), 0.1f);  // from the start
    // Half a second of playing moves the position past 0.1 s, so the next pass proves that a
    // change starts its clip from the beginning.
    step(30);
  }
  EXPECT_EQ(played, (std::vector<int>{1, 2, 0, 1}));
}

TEST_F(LevelFixture, DisableAndEnableAudioSwitchTheLevelsSoundsAndTheCars) {
  load(CurrentMode::CareerMode, 1);
  // The controller is added after set-up has run, so the switch has to reach a car component that
  // was not there when the level loaded.
  auto* car = gc->player->AddComponent<engine::CarController>();
  gc->DisableAudio();
  for (auto& loop : gc->SFX_Elements.BGMusicLoops) EXPECT_FALSE(active(loop));
  EXPECT_FALSE(active(gc->LevelCelebrate));
  EXPECT_FALSE(car->engineSoundOn);
  gc->EnableAudio();
  for (auto& loop : gc->SFX_Elements.BGMusicLoops) EXPECT_TRUE(active(loop));
  EXPECT_TRUE(musicPlayer(gc)->isPlaying());
  EXPECT_TRUE(active(gc->LevelCelebrate));
  EXPECT_TRUE(car->engineSoundOn);
}

TEST_F(LevelFixture, ResultJinglesPlayOnTheEffectsSource) {
  load(CurrentMode::CareerMode, 1);
  engine::AudioSource* fx = gc->FX_AudioSource->GetComponent<engine::AudioSource>();
  ASSERT_FALSE(fx->isPlaying());
  gm().GameLoose(0);
  EXPECT_TRUE(fx->isPlaying());
  EXPECT_FALSE(active(gc->SFX_Elements.BGMusicLoops[0]));
}

TEST_F(LevelFixture, ReviveRestartsOnlyTheMusicPlayer) {
  load(CurrentMode::CareerMode, 1);
  auto* car = gc->player->AddComponent<engine::CarController>();
  gm().GameLoose(0);  // the level's audio goes off
  // A volume other than 1 makes the restore to full volume visible at the end.
  engine::AudioListener::setVolume(0.2f);
  gc->RevivePlayerChances();
  // The revive does not switch the music on within the call; its routine does so on a later frame,
  // hence the two steps before the next checks.
  EXPECT_FALSE(active(gc->SFX_Elements.BGMusicLoops[0]));  // one frame later
  step();
  step();
  EXPECT_TRUE(active(gc->SFX_Elements.BGMusicLoops[0]));
  // Unlike EnableAudio, this restore leaves loop 1, the celebration object and the engine sound
  // off.
  EXPECT_FALSE(active(gc->SFX_Elements.BGMusicLoops[1]));
  EXPECT_FALSE(active(gc->LevelCelebrate));
  EXPECT_FALSE(car->engineSoundOn);
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1.0f);
}

TEST_F(LevelFixture, ReturnFromTheBackgroundRestoresTheLevelAudioUnderThePauseMenu) {
  load(CurrentMode::CareerMode, 1);
  // Pausing has already switched the level's audio off, so whatever is on at the end was brought
  // back by the return.
  gc->PauseGame();
  ASSERT_FALSE(active(gc->SFX_Elements.BGMusicLoops[0]));
  engine::LogCapture log;
  eng->applicationPause(true);
  EXPECT_EQ(log.countExact("App is paused"), 1);
  step(3);
  EXPECT_FALSE(active(gc->SFX_Elements.BGMusicLoops[0]));  // going away changes nothing
  engine::AudioListener::setVolume(0.5f);
  eng->applicationPause(false);
  // The time scale is 0 here, yet two frames are enough: the restore does not wait for game time.
  step(2);
  EXPECT_TRUE(active(gc->SFX_Elements.BGMusicLoops[0]));
  EXPECT_TRUE(musicPlayer(gc)->isPlaying());
  EXPECT_TRUE(active(gc->LevelCelebrate));
  // Sound comes back while the level stays paused: the menu is still up and the time scale is
  // still 0.
  EXPECT_TRUE(active(gc->Game_Elements.PauseMenu));
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1.0f);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
}

}  // namespace

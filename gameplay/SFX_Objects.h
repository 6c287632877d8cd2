#pragma once
// The level's audio: music players and clips, result jingles, countdown clips and the
// last-seconds warning (heard while its object is active).
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"

struct SFX_Objects {
  static constexpr const char* kRecordName = "SFX_Objects";
  std::vector<engine::Ref<engine::GameObject>> BGMusicLoops;  // element 0 is the music player
  std::vector<std::shared_ptr<engine::AudioClip>> BGMusic;
  std::shared_ptr<engine::AudioClip> LevelCompleteSFX;
  std::shared_ptr<engine::AudioClip> LevelFailedSFX;
  std::shared_ptr<engine::AudioClip> three;
  std::shared_ptr<engine::AudioClip> two;
  std::shared_ptr<engine::AudioClip> one;
  std::shared_ptr<engine::AudioClip> go;
  engine::Ref<engine::GameObject> CountDown;

  static void reflect(engine::RecordBuilder<SFX_Objects>& r) {
    r.field("BGMusicLoops", &SFX_Objects::BGMusicLoops)
        .field("BGMusic", &SFX_Objects::BGMusic)
        .field("LevelCompleteSFX", &SFX_Objects::LevelCompleteSFX)
        .field("LevelFailedSFX", &SFX_Objects::LevelFailedSFX)
        .field("three", &SFX_Objects::three)
        .field("two", &SFX_Objects::two)
        .field("one", &SFX_Objects::one)
        .field("go", &SFX_Objects::go)
        .field("CountDown", &SFX_Objects::CountDown);
  }
};

#pragma once
// Writes and reads the saved progress, "SavedGame.json" in the persistent data folder. Each
// save stores in the record a SHA-256 digest of the digest text (the record rebuilt from
// RemoveAds, Level, Coins and Players only); a load that finds a different digest throws the
// progress away and starts afresh.
//
// A save never tears the file: the text goes to a temporary file that is flushed and renamed
// over the old one, so a crash or a full disk leaves the old progress or the new, and a
// failed write is logged with its reason while the record stays in memory.
#include <string>

#include "state/SaveData.h"

class SaveLoad {
 public:
  static constexpr const char* kFileName = "SavedGame.json";

  /// Stores the digest of SaveData::Instance in it and writes the file. Returns false (after
  /// logging why) when the file could not be written.
  static bool SaveProgress();
  /// Fills SaveData::Instance (a record with the defaults) from the file and checks its
  /// digest; creates the file when there is none. A file that is damaged (not a record) or
  /// fails the digest is kept as "SavedGame.json.bad" before the defaults replace it. A file
  /// that cannot be read at all (permission, I/O error) is never replaced: the run goes on
  /// with the defaults in memory and SaveProgress writes nothing over it until the next load. Each
  /// case is a warning naming the path and the reason.
  static void LoadProgress();
  /// True while saves over the file are refused because the last load could not read it (or
  /// could not keep a copy of a damaged one). Saves go through again once the file is gone.
  static bool SavingBlocked();
  /// Deletes the file if there is one.
  static void DeleteProgress();

  /// 64 lowercase hexadecimal digits of the SHA-256 of the UTF-8 bytes of `saveContent`.
  static std::string HashGenerator(const std::string& saveContent);
  /// The record the digest text is made from: SaveData(RemoveAds, Level, Coins, Players) of
  /// SaveData::Instance.
  static SaveData SaveObjectCreator();
  /// The full path of "SavedGame.json" in the persistent data folder.
  static std::string GetSavePath();

 private:
  static std::string digestOf(const SaveData& record);
};

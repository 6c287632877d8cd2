/*
 * Checks how CheckSaveDataPlayers brings the saved car list into line with the configured one. The
 * call rebuilds the saved list in the configured order, matching cars by name, and then sets the
 * locks of the configured cars from it. Each table row is checked in the given list, in the record
 * in memory and in the file as loaded again.
 */
#include "state/PlayerDataHandler.h"

#include <gtest/gtest.h>

#include "support/SaveFixture.h"

using namespace testsupport;

namespace {

// Short form of a configured car for the table; configured() turns it into a PlayerValues.
struct Car {
  const char* name;
  bool locked;
};

std::vector<PlayerValues> configured(const std::vector<Car>& cars) {
  std::vector<PlayerValues> out;
  for (const Car& c : cars) {
    PlayerValues v;
    v.Name = c.name;
    v.Locked = c.locked;
    // A fixed price lets the test notice a call that changes more than the lock.
    v.CoinsPrice = 500;
    out.push_back(v);
  }
  return out;
}

// Reduces the cars to their locks, so one comparison covers both the values and the length of the
// list.
std::vector<bool> locks(const std::vector<PlayerValues>& cars) {
  std::vector<bool> out;
  for (const PlayerValues& c : cars) out.push_back(c.Locked);
  return out;
}

}  // namespace

using PlayerDataHandlerTest = SaveFixture;

TEST_F(PlayerDataHandlerTest, SavedListFollowsTheConfiguredCarsAndLocksComeBackByPosition) {
  struct Case {
    const char* what;
    std::vector<PlayerStats> saved;
    std::vector<Car> cars;
    std::vector<PlayerStats> savedAfter;
    std::vector<bool> locksAfter;
  };
  // Where a car has a saved entry, its saved and configured locks differ, which shows the side
  // that won: A, saved open but configured locked, ends open. A car without a saved entry takes
  // its configured lock.
  const Case cases[] = {
      {"first run copies the configured cars",
       {},
       {{"A", false}, {"B", true}},
       {{"A", false}, {"B", true}},
       {false, true}},
      {"a new car at the end is appended with its configured lock",
       {{"A", false}, {"B", false}},
       {{"A", true}, {"B", true}, {"C", true}},
       {{"A", false}, {"B", false}, {"C", true}},
       {false, false, true}},
      {"a removed car is dropped",
       {{"A", false}, {"B", false}, {"C", false}},
       {{"A", true}, {"C", true}},
       {{"A", false}, {"C", false}},
       {false, false}},
      {"a renamed car takes its configured lock under its new name",
       {{"A", false}, {"X", false}},
       {{"A", true}, {"B", true}},
       {{"A", false}, {"B", true}},
       {false, true}},
      {"cars in another order keep their saved locks, in the configured order",
       {{"B", false}, {"A", false}},
       {{"A", true}, {"B", true}, {"C", true}},
       {{"A", false}, {"B", false}, {"C", true}},
       {false, false, true}},
      {"a saved car the game lacks before the others is dropped, the rest keep their locks",
       {{"Old", false}, {"A", false}, {"B", false}},
       {{"A", true}, {"B", true}, {"C", true}},
       {{"A", false}, {"B", false}, {"C", true}},
       {false, false, true}},
      {"more saved than configured, none matching, gives the configured cars",
       {{"X", false}, {"Y", false}},
       {{"A", true}},
       {{"A", true}},
       {true}},
  };
  for (const Case& c : cases) {
    // A new record for each row, so that no car saved by the row before can be matched.
    SaveData::Instance = std::make_shared<SaveData>();
    SaveData::Instance->Players = c.saved;
    std::vector<PlayerValues> cars = configured(c.cars);

    std::vector<PlayerValues>& result = PlayerDataHandler().CheckSaveDataPlayers(cars);

    EXPECT_EQ(&result, &cars) << "the given list comes back: " << c.what;
    EXPECT_EQ(SaveData::Instance->Players, c.savedAfter) << c.what;
    EXPECT_EQ(locks(cars), c.locksAfter) << c.what;
    EXPECT_EQ(cars[0].CoinsPrice, 500) << "only Locked is touched";
    // Comes after the checks on the record in memory, because loadFresh replaces that record.
    EXPECT_EQ(loadFresh().Players, c.savedAfter) << "the reconciled list is saved: " << c.what;
  }
}

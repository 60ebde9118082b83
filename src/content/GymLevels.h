#pragma once
// GymLevels: the game's gyms, one after another. The level list (assets/levels/levels.json) names
// each gym's level file and what joins it to the next: objects the list adds to a level (the first
// gym's portal, its spot and what opens it, each gym's earnings while the player is away), so that
// a gym's own file stays what it always was.
//
//   { "levels": [ { "file": "gym.json", "add": [ { "name": "PortalSpot", ... } ] },
//                 { "file": "gym2.json" } ] }
//
// A level file may say "saveIdPrefix": every save identifier of its objects then begins with it, so
// each gym's progress is its own set of records while the wallet and the game manager (the scene's
// systems, built before the level) stay the game's.
#include <string>
#include <vector>

#include "platform/data/Json.h"

namespace GymLevels {
struct Entry {
  std::string file;  // the level file, as a path
  Json add = Json::array();
};

// True when the file is a level list rather than a level.
bool IsLevelList(const Json& document);
// The entries of a level list file, their files resolved beside it. Throws LevelError naming the
// fault: not a list, an entry without a file, an "add" that is not a list of objects.
std::vector<Entry> ReadList(const std::string& path);
// The level document of an entry: its file with the list's objects added.
Json LevelDocument(const Entry& entry);
// A single level file played on its own is a list of one.
std::vector<Entry> EntriesOf(const std::string& path);

void RegisterPrefabs();
}  // namespace GymLevels

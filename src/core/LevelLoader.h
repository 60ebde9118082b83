#pragma once
// Level assets and the LevelLoader that puts one level map of a list into the scene.
#include <functional>
#include <memory>
#include <vector>

#include "core/ISaveable.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Scene;

struct Level {
  std::function<SceneObject*(Scene&)> LevelMap;
};

struct GameLevels {
  struct Entry {
    bool m_TestLevel = false;
    Level m_Levels;
  };
  bool m_TestLevels = false;
  std::vector<Entry> m_Levels;
};

struct LevelList {
  int level = 0;
  int ReturnLevel() const { return level; }
};

// The game's gyms are the levels of its list: which one the player is in is saved (under
// kSaveId), so that a restart comes back to it, and so is the play clock, the game seconds played
// in all gyms, by which a gym the player left knows how long it was left.
class LevelLoader : public Component, public ISaveable {
 public:
  static constexpr const char* kSaveId = "GymLevel";

  void LoadLevel();
  void LevelTesting();
  // Moves on to the next level of the list, back to the first after the last.
  void Save();
  // The level of the list the player is in (or goes to, once a portal has chosen it).
  int ReturnLevel() const { return level; }
  int LevelCount() const { return m_GameLevels ? static_cast<int>(m_GameLevels->m_Levels.size()) : 0; }
  double ReturnPlaySeconds() const { return m_PlaySeconds; }

  // The level the saved record names, read before the scene is built (the scene builds that
  // level); 0 when there is none, and 0 with a line in the log when it is unreadable or not one of
  // the `count` levels of this build's list.
  static int SavedLevel(int count);

  StateMap CaptureState() override;
  void RestoreState(const StateMap& state) override;

  std::shared_ptr<GameLevels> m_GameLevels;
  int level = 0;
  bool m_LevelLoad = false;
  Ref<SceneObject> m_Level;

 protected:
  void OnEnabled() override;
  void OnFrame() override;

 private:
  double m_PlaySeconds = 0;
};

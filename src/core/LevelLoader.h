#pragma once
// Level assets and the LevelLoader that puts one level map of a list into the scene.
#include <functional>
#include <memory>
#include <vector>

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

class LevelLoader : public Component {
 public:
  void LoadLevel();
  void LevelTesting();
  // Moves on to the next level of the list, back to the first after the last.
  void Save();

  std::shared_ptr<GameLevels> m_GameLevels;
  int level = 0;
  bool m_LevelLoad = false;
  Ref<SceneObject> m_Level;

 protected:
  void OnEnabled() override;
};

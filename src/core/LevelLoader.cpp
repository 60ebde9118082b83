/*
 * Swaps the level map in the scene for one from the list, picked by the current index or, in test
 * mode, by the first entry marked for testing.
 */
#include "core/LevelLoader.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

void LevelLoader::OnEnabled() {
  if (m_LevelLoad || !m_GameLevels) return;
  if (m_GameLevels->m_TestLevels)
    LevelTesting();
  else
    LoadLevel();
}

void LevelLoader::LoadLevel() {
  Engine& engine = *Engine::Current();
  // The old level goes before the checks, so a bad index or an entry without a map leaves no level
  // in place.
  if (m_Level) engine.Destroy(*m_Level);
  m_Level = nullptr;
  if (!m_GameLevels || level < 0 || level >= static_cast<int>(m_GameLevels->m_Levels.size())) {
    Log::Error("There is no level " + std::to_string(level) + " in the level list.");
    return;
  }
  auto& map = m_GameLevels->m_Levels[level].m_Levels.LevelMap;
  if (!map) {
    Log::Error("Level " + std::to_string(level) + " has no map.");
    return;
  }
  SceneObject* root = engine.Instantiate(map);
  if (root) {
    root->GetTransform().SetPosition({0, 0, 0});
    root->GetTransform().SetRotation(glm::quat(1, 0, 0, 0));
  }
  m_Level = root;
}

void LevelLoader::LevelTesting() {
  if (!m_GameLevels) return;
  for (size_t i = 0; i < m_GameLevels->m_Levels.size(); ++i)
    if (m_GameLevels->m_Levels[i].m_TestLevel) {
      level = static_cast<int>(i);
      LoadLevel();
      return;
    }
}

// Moves only the index; LoadLevel must be called to show the result. With three levels 2 becomes
// 0, while an index past the end, or 0 in an empty list, stays.
void LevelLoader::Save() {
  const int count = m_GameLevels ? static_cast<int>(m_GameLevels->m_Levels.size()) : 0;
  if (level == count - 1)
    level = 0;
  else if (level < count - 1)
    ++level;
}

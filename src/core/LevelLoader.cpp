/*
 * Puts one map of the level list into the scene and carries the level index and play clock to and
 * from the saved record. Enabling picks either the first entry flagged for testing or the current
 * index, and both paths build through LoadLevel. Save moves the index alone, so the map in the
 * scene stays until LoadLevel runs again. SavedLevel needs no instance: it reads the index
 * straight from the preference store.
 */
#include "core/LevelLoader.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/JsonReader.h"
#include "platform/data/PreferenceStore.h"

void LevelLoader::OnEnabled() {
  if (m_LevelLoad || !m_GameLevels) return;
  if (m_GameLevels->m_TestLevels)
    LevelTesting();
  else
    LoadLevel();
}

void LevelLoader::LoadLevel() {
  Engine& engine = *Engine::Current();
  // The old map goes before the index is checked, so a bad index or missing map leaves m_Level
  // null.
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

void LevelLoader::Save() {
  const int count = m_GameLevels ? static_cast<int>(m_GameLevels->m_Levels.size()) : 0;
  // With three levels, 1 becomes 2 and 2 becomes 0; an index past the end matches neither branch
  // and stays.
  if (level == count - 1)
    level = 0;
  else if (level < count - 1)
    ++level;
}

void LevelLoader::OnFrame() { m_PlaySeconds += Time::DeltaTime(); }

StateMap LevelLoader::CaptureState() {
  StateMap state;
  state.SetInt("Level", level);
  state.SetFloat("PlaySeconds", static_cast<float>(m_PlaySeconds));
  return state;
}

void LevelLoader::RestoreState(const StateMap& state) {
  // A level past the end of this build's list (a save from a later version) is read as it is:
  // the scene builds the first gym for it and says so.
  const int saved = state.GetInt("Level", 0, 1000);
  // The level is set before the clock is read, so it stays restored even when PlaySeconds throws.
  if (saved < LevelCount() || !m_GameLevels) level = saved;
  const float seconds = state.GetFloat("PlaySeconds");
  if (seconds < 0) throw SaveDataError("The play clock \"PlaySeconds\" is negative.");
  m_PlaySeconds = seconds;
}

int LevelLoader::SavedLevel(int count) {
  auto text = PreferenceStore::Current().Get(kSaveId);
  if (!text) return 0;
  // The record as the save system writes it: {"LevelLoader":{"Level":"1",...}}.
  auto read = JsonReader::Parse(*text, JsonLimits{.maxBytes = 1u << 16, .maxDepth = 4, .maxValues = 64});
  // Stays -1 for any unreadable shape, which the range check below turns into the first gym.
  int level = -1;
  if (read && read.value->is_object()) {
    auto it = read.value->find("LevelLoader");
    if (it != read.value->end() && it->is_object() && it->contains("Level") && (*it)["Level"].is_string()) {
      const std::string& t = (*it)["Level"].get_ref<const std::string&>();
      // At most five digits, so std::stoi cannot overflow; "-1" fails the digit test.
      if (!t.empty() && t.size() < 6 && t.find_first_not_of("0123456789") == std::string::npos) level = std::stoi(t);
    }
  }
  if (level < 0 || level >= count) {
    Log::Error("The saved gym \"" + std::string(kSaveId) + "\" is not one of the " + std::to_string(count) +
               " gyms of this game; the first gym is played.");
    return 0;
  }
  return level;
}

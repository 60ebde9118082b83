/*
 * Fills the tables of component types and prefabs that level files are read against. The work runs
 * once per process: a static flag turns later calls into a plain return, so both
 * GameScenes::Register and GameScenes::CheckLevelFile can call it first without knowing whether
 * the other already has.
 */
#include "content/GamePrefabs.h"

#include "content/ComponentTypes.h"
#include "content/CorePrefabs.h"
#include "content/GymLevels.h"
#include "content/LevelFile.h"
#include "content/prefabs/GrowthPrefabs.h"
#include "content/prefabs/GymPrefabs.h"
#include "content/prefabs/StaffPrefabs.h"
#include "content/prefabs/PanelPrefabs.h"
#include "content/prefabs/VisitPrefabs.h"
#include "core/Fader.h"
#include "core/GameManager.h"
#include "core/Portal.h"
#include "core/SaveProgression.h"
#include "core/SaveableEntity.h"
#include "core/SavingWrapper.h"
#include "core/SceneLoader.h"
#include "core/UIManager.h"
#include "platform/ui/Widgets.h"
#include "publisher/OrvaleLocalizationText.h"

void GamePrefabs::RegisterAll() {
  static bool done = false;
  if (done) return;
  done = true;
  ComponentTypes::Register<SaveableEntity>();
  ComponentTypes::Register<OrvaleLocalizationText>();
  ComponentTypes::Register<SavingWrapper>();
  ComponentTypes::Register<SaveProgression>();
  ComponentTypes::Register<GameManager>();
  ComponentTypes::Register<UIManager>();
  ComponentTypes::Register<Portal>();
  // A level's "prefab" value is matched against this name; registering the same name again would
  // replace the entry.
  LevelFile::RegisterPrefab("Portal", &CorePrefabs::Portal);
  ComponentTypes::Register<SceneLoader>();
  RegisterPanelPrefabs();
  RegisterVisitPrefabs();
  RegisterGymPrefabs();
  RegisterGrowthPrefabs();
  RegisterStaffPrefabs();
  GymLevels::RegisterPrefabs();
}

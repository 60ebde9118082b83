/*
 * Hands a scene's shared components to the objects that use them, in two steps. From searches the
 * scene's roots and notes what it finds as raw pointers; Wire then passes these through Give,
 * which looks up the users under one root and sets the named field wherever it is still empty. The
 * struct owns nothing, so it is good only while the components it points at live. From has to run
 * after those components are created, while Wire can run again for objects built later without
 * disturbing fields already set.
 */
#include "content/SceneServices.h"

#include "core/GameManager.h"
#include "customers/AiCharacterSpawner.h"
#include "customers/AiController.h"
#include "customers/ClientPayMoney.h"
#include "customers/CostumerTips.h"
#include "customers/InteractiveActivitiesManager.h"
#include "customers/ReceptionDesk.h"
#include "customers/TrainingArea.h"
#include "economy/LabelManager.h"
#include "core/LevelLoader.h"
#include "core/SaveProgression.h"
#include "economy/GymEarnings.h"
#include "core/SavingWrapper.h"
#include "economy/CollectMoney.h"
#include "economy/GameProgressionManager.h"
#include "economy/ICameraFlight.h"
#include "economy/IGameProgression.h"
#include "economy/MoneyObjectPool.h"
#include "economy/MoneyUISpawner.h"
#include "economy/RewardManager.h"
#include "economy/PurchareArea.h"
#include "economy/UnclokArea.h"
#include "economy/RewardPanel.h"
#include "platform/core/SceneObject.h"
#include "platform/render/FollowRig.h"
#include "platform/ui/Joystick.h"
#include "player/CameraHolder.h"
#include "player/CameraTransition.h"
#include "player/OptionPanel.h"
#include "player/PlayerController.h"
#include "player/Tutorial.h"
#include "player/TutorialManager.h"
#include "player/Tutorials.h"
#include "staff/FixingArea.h"
#include "staff/GymUpgradeManager.h"
#include "staff/IWorkerCameraVisit.h"
#include "staff/Receptionist.h"
#include "staff/UpgradePanel.h"
#include "staff/WalkingWorker.h"
#include "staff/WorkerUpgrade.h"

namespace {
// The class to search for and the field's type are both deduced from the pointer to member, so
// Wire needs one line per field. The field has to test as a bool and accept a Service pointer by
// assignment.
template <class T, class Field, class Service>
void Give(SceneObject& root, Field T::*field, Service* service) {
  // A service the scene lacks leaves its users' fields as they were instead of failing here.
  // LevelFile::CheckWired is the step that refuses a field marked kHandedOut that is still unset.
  if (!service) return;
  for (T* user : root.GetComponentsInChildren<T>(true))
    if (!(user->*field)) user->*field = service;
}
}  // namespace

// Each service is looked for on its own, so they may come from different roots: with roots {A, B}
// and a joystick only in B, the wallet can still be A's. Once a service is found, later roots are
// not searched for it, which makes the order of the roots matter when two hold the same type.
SceneServices SceneServices::From(const std::vector<SceneObject*>& roots) {
  SceneServices s;
  for (SceneObject* root : roots) {
    if (!root) continue;
    if (!s.joystick) s.joystick = root->GetComponentInChildren<Joystick>(true);
    if (!s.cameraRig) s.cameraRig = root->GetComponentInChildren<FollowRig>(true);
    if (!s.savingWrapper) s.savingWrapper = root->GetComponentInChildren<SavingWrapper>(true);
    if (!s.wallet) s.wallet = root->GetComponentInChildren<SaveProgression>(true);
    if (!s.gameManager) s.gameManager = root->GetComponentInChildren<GameManager>(true);
    if (!s.moneyIcons) s.moneyIcons = root->GetComponentInChildren<MoneyUISpawner>(true);
    if (!s.moneyPool) s.moneyPool = root->GetComponentInChildren<MoneyObjectPool>(true);
    if (!s.rewards) s.rewards = root->GetComponentInChildren<RewardManager>(true);
    // Searched by interface, so the scene can supply any component that implements it; progression
    // and workerCamera are found the same way.
    if (!s.cameraFlight) s.cameraFlight = root->GetComponentInChildren<ICameraFlight>(true);
    if (!s.progression) s.progression = root->GetComponentInChildren<IGameProgression>(true);
    if (!s.upgradePanel) s.upgradePanel = root->GetComponentInChildren<UpgradePanel>(true);
    if (!s.workerCamera) s.workerCamera = root->GetComponentInChildren<IWorkerCameraVisit>(true);
    // The level's "Labels" come before its price labels, which the purchase spots name themselves.
    if (!s.labels) s.labels = root->GetComponentInChildren<LabelManager>(true);
    if (!s.activities) s.activities = root->GetComponentInChildren<InteractiveActivitiesManager>(true);
    if (!s.customers) s.customers = root->GetComponentInChildren<AiCharacterSpawner>(true);
    if (!s.levels) s.levels = root->GetComponentInChildren<LevelLoader>(true);
  }
  return s;
}

// The order of these lines is free, because they read only the pointers From collected and never a
// field set by another line.
void SceneServices::Wire(SceneObject& root) const {
  Give(root, &PlayerController::m_FloytingJoystick, joystick);
  Give(root, &OptionPanel::m_FloatingJoystick, joystick);
  Give(root, &RewardPanel::m_FloatingJoystick, joystick);
  Give(root, &CameraTransition::m_FloatingJoystick, joystick);
  Give(root, &Tutorial::m_FloatingJoystick, joystick);
  Give(root, &CameraTransition::m_CameraBrain, cameraRig);
  Give(root, &Tutorial::m_CameraBrain, cameraRig);
  Give(root, &CameraHolder::m_CameraBrain, cameraRig);
  Give(root, &GameProgressionManager::m_CameraBrain, cameraRig);
  Give(root, &PurchareArea::m_SavingWrapper, savingWrapper);
  Give(root, &UnclokArea::m_SavingWrapper, savingWrapper);
  Give(root, &WalkingWorker::m_SavingWrapper, savingWrapper);
  Give(root, &Receptionist::m_SavingWrapper, savingWrapper);
  Give(root, &WorkerUpgrade::m_SavingWrapper, savingWrapper);
  Give(root, &TutorialManager::m_SavingWrapper, savingWrapper);
  Give(root, &Tutorials::m_SavingWrapper, savingWrapper);
  Give(root, &GymEarnings::m_SavingWrapper, savingWrapper);
  Give(root, &GymEarnings::m_SaveProgression, wallet);
  Give(root, &GymEarnings::m_LevelLoader, levels);
  Give(root, &UnclokArea::m_SaveProgression, wallet);
  Give(root, &WorkerUpgrade::m_SaveProgression, wallet);
  Give(root, &RewardPanel::m_SaveProgression, wallet);
  Give(root, &PlayerController::m_GameManager, gameManager);
  Give(root, &RewardPanel::m_GameManager, gameManager);
  // MoneyUISpawner is both a service and a user: it is handed to others below and needs the game
  // manager itself. AiCharacterSpawner is in the same position with the activities.
  Give(root, &MoneyUISpawner::m_GameManager, gameManager);
  Give(root, &RewardPanel::m_MoneyUISpawner, moneyIcons);
  Give(root, &CollectMoney::m_MoneyUISpawner, moneyIcons);
  Give(root, &RewardPanel::m_RewardManager, rewards);
  Give(root, &UnclokArea::m_MoneyObjectPool, moneyPool);
  // Field and service are matched by role, not by name: this m_CameraHolder takes the
  // ICameraFlight.
  Give(root, &PurchareArea::m_CameraHolder, cameraFlight);
  Give(root, &PurchareArea::m_IGameProgresion, progression);
  Give(root, &GymUpgradeManager::m_UpgradePanel, upgradePanel);
  Give(root, &WorkerUpgrade::m_CameraTransition, workerCamera);
  Give(root, &ClientPayMoney::m_MoneyObjectPool, moneyPool);
  Give(root, &CostumerTips::m_MoneyObjectPool, moneyPool);
  Give(root, &ReceptionDesk::m_LabelManager, labels);
  Give(root, &TrainingArea::m_LabelManager, labels);
  Give(root, &FixingArea::m_LabelManager, labels);
  Give(root, &ReceptionDesk::m_InteractiveActivitiesManager, activities);
  Give(root, &AiCharacterSpawner::m_InteractiveActivitiesManager, activities);
  Give(root, &AiController::m_InteractiveActivitiesManager, activities);
  Give(root, &ReceptionDesk::m_AiCharacterSpawner, customers);
}

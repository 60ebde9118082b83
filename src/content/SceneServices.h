#pragma once
// SceneServices: the objects of a game scene that many others use (the player's stick, the camera
// rig, the save system, the wallet, the game manager, the coin icons, the money bag, the labels, the machines, the customer pool), handed by the scene's builder to each object that uses one once the scene is built, in place
// of every object searching the whole scene for them when it comes into play.
#include <vector>

class AiCharacterSpawner;
class FollowRig;
class GameManager;
class ICameraFlight;
class IWorkerCameraVisit;
class IGameProgression;
class InteractiveActivitiesManager;
class Joystick;
class LabelManager;
class LevelLoader;
class MoneyObjectPool;
class MoneyUISpawner;
class RewardManager;
class SaveProgression;
class SavingWrapper;
class SceneObject;
class UpgradePanel;

struct SceneServices {
  Joystick* joystick = nullptr;
  FollowRig* cameraRig = nullptr;
  SavingWrapper* savingWrapper = nullptr;
  SaveProgression* wallet = nullptr;
  GameManager* gameManager = nullptr;
  MoneyUISpawner* moneyIcons = nullptr;  // the coins that fly to the wallet
  MoneyObjectPool* moneyPool = nullptr;   // the bundles on the floor
  RewardManager* rewards = nullptr;      // the money bag's
  ICameraFlight* cameraFlight = nullptr;  // flies the camera to what a purchase built or hired
  IGameProgression* progression = nullptr;
  UpgradePanel* upgradePanel = nullptr;
  IWorkerCameraVisit* workerCamera = nullptr;  // flies the camera to a worker an upgrade raises
  LabelManager* labels = nullptr;                // the bars and icons over the desk and the machines
  InteractiveActivitiesManager* activities = nullptr;  // the gym's machines a customer picks from
  AiCharacterSpawner* customers = nullptr;       // the pool the customers come from
  LevelLoader* levels = nullptr;                 // the game's gyms and the play clock

  // The first of each found under the roots, in the order given.
  static SceneServices From(const std::vector<SceneObject*>& roots);
  // Every object under root that uses a service and has none yet is given the scene's.
  void Wire(SceneObject& root) const;
};

#pragma once
// PurchareArea: a purchase spot on the floor. The player pays coins into it in steps; when the
// last coin has arrived it builds its object (or hires its worker) and the gym grows.
#include <functional>
#include <vector>

#include "core/ISaveable.h"
#include "economy/ICameraFlight.h"
#include "economy/LabelEnum.h"
#include "economy/MovementRequests.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"

class BuildSurfaceNavmesh;
class DisableWall;
class IGameProgression;
class IWorkerStats;
class Label;
class LabelManager;
class LabelText;
class SaveableEntity;
class SavingWrapper;
class Scene;
class UnlockPurchares;

class PurchareArea : public Component, public ISaveable {
 public:
  void FindLabel();
  void PaidMoney(int moneyAmount);
  void UnlockText(float textPaidMoney);
  void UnlockArea();
  bool IsUnlcokedArea() const { return m_IsUnlocked; }
  bool IsPaidEnoughMoney() const { return m_PaidMoney >= m_PurchareCost; }
  int ReturnUnlcokAreaCost() const { return ToCoins(m_PurchareCost) - ToCoins(m_PaidMoney); }
  int ReturnPurchareCost() const { return ToCoins(m_PurchareCost); }
  // A price as whole coins: the fraction dropped, anything beyond a wallet's range held at its end.
  static int ToCoins(float amount);
  bool IsPaidMoney() const { return m_PaidMoney != 0; }
  void ActivatePurchare();
  bool IsPurchareObjectActive() const { return m_PurchareObjectActivated; }
  bool IsUnlockPurchareNotEmpty() const { return static_cast<bool>(m_UnlockPurchares); }
  void DiActivatePurchare();
  bool IsShower() const { return m_IsShowers; }
  void IntantiateUnlockParticals();
  Label* ReturnLabel() const { return m_Label.Get(); }

  StateMap CaptureState() override;
  void RestoreState(const StateMap& state) override;

  // Shared by every spot: the progression sweep request and the player's movement lock.
  static inline Event<> m_UnlockSecondPurchareAreas;
  static inline Event<>& m_DisableMovement = MovementRequests::m_Disable;
  static inline Event<>& m_EnableMovement = MovementRequests::m_Enable;

  // Authored.
  float m_PurchareCost = 100;
  Ref<SceneObject> m_UnlockObject;
  Ref<UnlockPurchares> m_UnlockPurchares;
  Prefab m_Particals;
  Ref<SceneObject> m_Worker;
  LabelEnum m_LabenEnum = LabelEnum::UnlockAreaLabel;
  bool m_PurchareObjectActivated = false;
  bool m_Tutorial = false;
  bool m_IsShowers = false;
  // A spot that is a step of the game's levels (every machine, room and hire). A door between gyms
  // is bought like a spot but is no level: the level it opens is played on the other side.
  bool m_CountsAsLevel = true;
  // Scene events. The authored targets below are their bindings: the markings switched off and
  // the walls sunk when the spot unlocks, and the navigation surfaces rebuilt after the build.
  Event<> m_BuildNavMesh;
  Event<> m_DisableObjectComponents;
  std::vector<Ref<BuildSurfaceNavmesh>> m_BuildNavMeshTargets;
  std::vector<Ref<SceneObject>> m_DisableObjectTargets;
  std::vector<Ref<DisableWall>> m_DisableWallTargets;

  // Found or set in the scene.
  Ref<LabelManager> m_LabelManager;
  Ref<Label> m_Label;
  Ref<LabelText> m_LabelText;
  Ref<ICameraFlight> m_CameraHolder;
  Ref<SavingWrapper> m_SavingWrapper;
  Ref<SaveableEntity> m_SaveableEntity;
  Ref<IGameProgression> m_IGameProgresion;

  // State.
  float m_PaidMoney = 0;
  float m_TextPaidMoney = 0;
  bool m_IsUnlocked = false;

  template <class V>
  void Visit(V& v) {
    v("m_PurchareCost", m_PurchareCost);
    v("m_UnlockObject", m_UnlockObject);
    v("m_UnlockPurchares", m_UnlockPurchares);
    v("m_Worker", m_Worker);
    v("m_LabenEnum", m_LabenEnum);
    v("m_PurchareObjectActivated", m_PurchareObjectActivated);
    v("m_Tutorial", m_Tutorial);
    v("m_IsShowers", m_IsShowers);
    v("m_CountsAsLevel", m_CountsAsLevel);
    v("m_BuildNavMeshTargets", m_BuildNavMeshTargets);
    v("m_DisableObjectTargets", m_DisableObjectTargets);
    v("m_DisableWallTargets", m_DisableWallTargets);
    v("m_LabelManager", m_LabelManager);
    v("m_SavingWrapper", m_SavingWrapper);
    v("m_SaveableEntity", m_SaveableEntity);
  }

 protected:
  void OnCreated() override;
  void OnStart() override;

 private:
  IGameProgression* Progression();
  bool WillBeUnlockAreas();
  void Save();
  void RaiseBuildNavMesh();
  void RaiseDisableObjectComponents();
  void ReleaseLabel();
  void HideSpot();
  void PlaceUnlockObject();
  void UnlockObjectSpot();
  void UnlockWorkerSpot();
  void FinishBuild();
  void HireWorker();
  void FinishRestoredPurchase();
  IWorkerStats* FindWorkerStats() const;
  // The worker's level (0 while not hired), -1 when there is no worker or it cannot tell.
  int WorkerLevel() const;
  void FindReferences();
};

#pragma once
// WorkerUpgrade: one row of the upgrade panel — the button that hires a worker and then raises it
// twice, with its price, three level pips, the worker's portrait and the "max" badge at the end.
#include <string>
#include <vector>

#include "core/ISaveable.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "staff/IWorkerCameraVisit.h"
#include "staff/UiSprite.h"

class Button;
class Image;
class IWorkerStats;
class SaveProgression;
class SaveableEntity;
class SavingWrapper;
class Text;
class UpgradePanel;

class WorkerUpgrade : public Component, public ISaveable {
 public:
  static constexpr int kSteps = 3;
  // The sort key of a row whose worker is at the top level: after every row still on sale.
  static constexpr int kFinishedCost = 1000000;

  void UpgradeButton();
  void UpdateTextButtons();
  int ReturnButtonCost() const;
  void ChangeWorkerSprite();
  void AnimateBarLevel();
  void AnimateWorkerIcon();
  // Reads the saved step and raises the worker to it where it lags behind. A hire is paid and its
  // step saved on the click, but the worker is raised only when the camera reaches it: a game
  // closed during that flight comes back with the step paid and the worker not hired. Safe to call
  // before the row has come into play (its panel opens only in the office).
  void SettleWithWorker();
  StateMap CaptureState() override;
  void RestoreState(const StateMap& state) override;

  int ReturnButtonLvl() const { return m_ButtonLvl; }
  IWorkerStats* ReturnIworker() const { return m_Iworker; }

  std::vector<int> m_ButtonCosts = std::vector<int>(kSteps, 0);
  Ref<Button> m_Button;
  Ref<Text> m_ButtonCostText;
  std::vector<Ref<Image>> m_levelBarUpgrade = std::vector<Ref<Image>>(kSteps);
  Ref<Image> m_WorkerIcon;
  std::vector<UiSprite> m_WorkerSprites;
  std::vector<UiSprite> m_WorkerBorderSprites;
  std::vector<Ref<Image>> m_WorkerBorderImage;
  Ref<SceneObject> m_MaxImage;
  Ref<SceneObject> m_NotPurcharedWorkerBackground;
  Ref<SceneObject> m_NotEnoughtMoneyBackground;
  Ref<SceneObject> m_IWorker;
  Ref<UpgradePanel> m_UpgradePanel;
  // Found in the scene when not set.
  Ref<IWorkerCameraVisit> m_CameraTransition;

  template <class V>
  void Visit(V& v) {
    v("m_ButtonCosts", m_ButtonCosts);
    v("m_IWorker", m_IWorker);
    v("m_UpgradePanel", m_UpgradePanel);
    v("m_CameraTransition", m_CameraTransition);
    v("m_SavingWrapper", m_SavingWrapper, kHandedOut);
    v("m_SaveProgression", m_SaveProgression, kHandedOut);
  }

 protected:
  void OnCreated() override;
  void OnStart() override;
  void OnDestroyed() override;

 private:
  void TakeWorker();
  void LoadSavedStep();
  void Hire(int price);
  int Money();
  void Pay(int price);
  void Save();
  void SendBought(const char* eventName, const char* key, int price) const;

  int m_ButtonLvl = 0;
  IWorkerStats* m_Iworker = nullptr;  // a component of m_IWorker; read only while that object lives
  Subscription m_OnClick;

 public:
  // The scene's builder hands it the save system and the wallet.
  Ref<SavingWrapper> m_SavingWrapper;
  Ref<SaveProgression> m_SaveProgression;
};

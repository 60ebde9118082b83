#pragma once
// RewardPanel: the window that offers the money bag's coins for watching a video.
#include <functional>

#include <glm/glm.hpp>

#include "core/CorePorts.h"
#include "economy/IRewardedVideo.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

class Button;
class CanvasGroup;
class GameManager;
class Joystick;
class MoneyUISpawner;
class RewardManager;
class SaveProgression;
class Text;

class RewardPanel : public Component, public IRewardPanel {
 public:
  static constexpr int kShowerIcons = 50;

  void SetMoneyReward(int moneyRewad) override;
  void ActivatePanel() override;
  void DiActivatePanel();
  // The watch-video button.
  void BagRewardButton();
  bool IsOpen() const;

  // A bag's coins were credited (once per bag): the amount, for the sim's summary and tools.
  static inline Event<int> OnRewardPaid;

  // A stand-in for the money spawner's icons (tools and tests): one icon flying from near the bag
  // to the wallet counter, showing its value and crediting nothing.
  std::function<void(glm::vec3 from, int value, float delay)> m_SpawnMoneyUI;
  // The rewarded video the bag offers; its builder gives it the publisher's, a test one of its own.
  IRewardedVideo* m_RewardedVideo = nullptr;

  Ref<SceneObject> m_Panel;  // what opens and closes; the panel's own object when not set
  Ref<SceneObject> m_UpgradePanel;
  Ref<CanvasGroup> m_Background;
  Ref<Text> m_RewardText;
  Ref<Joystick> m_FloatingJoystick;
  Ref<SceneObject> m_FreeButton;
  int m_MoneyReward = 0;
  Ref<SaveProgression> m_SaveProgression;
  Ref<RewardManager> m_RewardManager;
  Ref<MoneyUISpawner> m_MoneyUISpawner;
  Ref<GameManager> m_GameManager;
  // The window's two buttons: watch the video, or close without watching.
  Ref<Button> m_WatchButton;
  Ref<Button> m_CloseButton;

  template <class V>
  void Visit(V& v) {
    v("m_Panel", m_Panel);
    v("m_UpgradePanel", m_UpgradePanel, kRequired);
    v("m_Background", m_Background, kRequired);
    v("m_RewardText", m_RewardText, kRequired);
    v("m_FreeButton", m_FreeButton, kRequired);
    v("m_WatchButton", m_WatchButton, kRequired);
    v("m_CloseButton", m_CloseButton, kRequired);
    // Handed out by the scene's builder.
    v("m_FloatingJoystick", m_FloatingJoystick, kHandedOut);
    v("m_SaveProgression", m_SaveProgression, kHandedOut);
    v("m_RewardManager", m_RewardManager, kHandedOut);
    v("m_MoneyUISpawner", m_MoneyUISpawner, kHandedOut);
  }

 protected:
  void OnCreated() override;

 private:
  SceneObject& PanelObject() { return m_Panel ? *m_Panel : Object(); }
  void Paid();
  Subscription m_OnWatch, m_OnClose;
};

#pragma once
// What the core asks of screens and systems that are built on top of it. The scene wires a
// component that implements each of these into the core's references.
#include "platform/render/AntiAliasing.h"

// The first-touch hint holder.
class ITutorialHints {
 public:
  virtual ~ITutorialHints() = default;
  virtual void EnablePillowControlTutorial() = 0;
  virtual void DisablePillowControlTutorial() = 0;
};

// The panel that offers the money bag's reward.
class IRewardPanel {
 public:
  virtual ~IRewardPanel() = default;
  virtual void SetMoneyReward(int money) = 0;
  virtual void ActivatePanel() = 0;
};

// The source of the money bag's value.
class IRewardMoney {
 public:
  virtual ~IRewardMoney() = default;
  virtual int GetRewardMoneyCount() = 0;
};

// The options window, which shows and applies the restored switches.
class IOptionsRestore {
 public:
  virtual ~IOptionsRestore() = default;
  virtual void RestoreSoundBool(bool on) = 0;
  virtual void RestoreMusicBool(bool on) = 0;
  virtual void RestoreHapticBool(bool on) = 0;
  virtual void RestoreAntiAliasing(AntiAliasing setting) = 0;
};

// The counter of unlocked objects on screen.
class IUnlockCountText {
 public:
  virtual ~IUnlockCountText() = default;
  virtual void SetText(int index) = 0;
};

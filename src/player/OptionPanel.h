#pragma once
// OptionPanel: the options window — sound, music and vibration switches over a dimmed background. It
// pops in with a bounce, locks the player's stick while it is open, keeps every switch in the game
// manager's flags (which the game manager saves on OnSave) and shows and applies the restored flags.
#include "core/CorePorts.h"
#include "core/GameEvents.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

class Button;
class CanvasGroup;
class Image;
class Joystick;
class SceneObject;

class OptionPanel : public Component, public IOptionsRestore {
 public:
  void ActivatePanel();
  void DiActivatePanel();
  bool IsPanelOpen() const;

  void SoundButton();
  void MusicButton();
  void HapticButton();

  void RestoreSoundBool(bool on) override;
  void RestoreMusicBool(bool on) override;
  void RestoreHapticBool(bool on) override;
  void RestoreSoundBool() { RestoreSoundBool(IsSoundOn()); }
  void RestoreMusicBool() { RestoreMusicBool(IsMusicOn()); }
  void RestoreHapticBool() { RestoreHapticBool(IsHapticOn()); }

  // Raised after every switch change; the game manager saves its flags on it.
  static inline Event<>& OnSave = GameEvents::OptionsSave;

  // Seconds of the background fade and of the window's pop.
  static constexpr float kFadeTime = 0.25f;
  static constexpr float kPopTime = 0.5f;

  Ref<SceneObject> m_OptionPanel;
  Ref<CanvasGroup> m_Background;
  Ref<Joystick> m_FloatingJoystick;  // the scene's builder hands it the stick
  Ref<Button> m_SoundButton;
  Ref<Button> m_MusicButton;
  Ref<Button> m_HapticButton;
  Ref<Image> m_ButtonOnSprite;   // how a switch that is on looks
  Ref<Image> m_ButtonOffSprite;  // how a switch that is off looks
  Ref<Button> m_SettingButton;   // the HUD button that opens the window
  Ref<Button> m_CloseButton;     // the window's close button

  template <class V>
  void Visit(V& v) {
    v("m_OptionPanel", m_OptionPanel);
    v("m_Background", m_Background);
    v("m_FloatingJoystick", m_FloatingJoystick);
    v("m_SoundButton", m_SoundButton);
    v("m_MusicButton", m_MusicButton);
    v("m_HapticButton", m_HapticButton);
    v("m_ButtonOnSprite", m_ButtonOnSprite);
    v("m_ButtonOffSprite", m_ButtonOffSprite);
    v("m_SettingButton", m_SettingButton);
    v("m_CloseButton", m_CloseButton);
  }

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnStart() override;
  void OnFrame() override;

 private:
  static bool IsSoundOn();
  static bool IsMusicOn();
  static bool IsHapticOn();
  void ShowSwitch(Button* button, bool on) const;
  void SetStickEnabled(bool enabled);
  void SetBackgroundShown(bool shown);

  Subscription m_OnSound, m_OnMusic, m_OnHaptic, m_OnOpen, m_OnClose;
};

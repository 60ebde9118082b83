#pragma once
// OptionPanel: the options window — sound, music and vibration switches and the anti-aliasing row
// over a dimmed background. It pops in with a bounce, locks the player's stick while it is open, keeps
// every switch in the game manager's flags (which the game manager saves on OnSave) and shows and
// applies the restored flags. Anti-aliasing is taken by the window when it opens: a change made here
// shows at the next start, and the row says so while the choice differs from the window's.
#include <optional>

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
class Text;

class OptionPanel : public Component, public IOptionsRestore {
 public:
  void ActivatePanel();
  void DiActivatePanel();
  bool IsPanelOpen() const;

  void SoundButton();
  void MusicButton();
  void HapticButton();
  // Auto, On, Off and round again.
  void AntiAliasingButton();

  void RestoreSoundBool(bool on) override;
  void RestoreMusicBool(bool on) override;
  void RestoreHapticBool(bool on) override;
  void RestoreAntiAliasing(AntiAliasing setting) override;
  void RestoreSoundBool() { RestoreSoundBool(IsSoundOn()); }
  void RestoreMusicBool() { RestoreMusicBool(IsMusicOn()); }
  void RestoreHapticBool() { RestoreHapticBool(IsHapticOn()); }

  // The anti-aliasing setting the game's window opened with (set by the window); none headless.
  static inline std::optional<AntiAliasing> windowAntiAliasing;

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
  Ref<Button> m_AntiAliasingButton;
  Ref<Text> m_AntiAliasingNote;  // "changes at the next start", while the choice is not the window's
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
    v("m_AntiAliasingButton", m_AntiAliasingButton);
    v("m_AntiAliasingNote", m_AntiAliasingNote);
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
  void ShowSwitch(Button* button, bool on, const char* word = nullptr) const;
  void ShowAntiAliasing(AntiAliasing setting) const;
  void SetStickEnabled(bool enabled);
  void SetBackgroundShown(bool shown);

  Subscription m_OnSound, m_OnMusic, m_OnHaptic, m_OnAntiAliasing, m_OnOpen, m_OnClose;
};

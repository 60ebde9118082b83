#include "player/OptionPanel.h"

#include <cmath>

#include "audio/Sounds.h"
#include "audio/The.h"
#include "core/GameManager.h"
#include "platform/anim/Tweens.h"
#include "platform/core/Engine.h"
#include "platform/ui/Input.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Widgets.h"
#include "publisher/Orvale.h"

bool OptionPanel::IsSoundOn() { return GameManager::m_IsSoundOn; }
bool OptionPanel::IsMusicOn() { return GameManager::m_IsMusicOn; }
bool OptionPanel::IsHapticOn() { return GameManager::m_IsHapticOn; }

void OptionPanel::OnEnabled() {
  if (Button* b = m_SoundButton.Get()) m_OnSound = b->onClick.Subscribe([this] { SoundButton(); });
  if (Button* b = m_MusicButton.Get()) m_OnMusic = b->onClick.Subscribe([this] { MusicButton(); });
  if (Button* b = m_HapticButton.Get()) m_OnHaptic = b->onClick.Subscribe([this] { HapticButton(); });
  if (Button* b = m_AntiAliasingButton.Get()) m_OnAntiAliasing = b->onClick.Subscribe([this] { AntiAliasingButton(); });
  if (Button* b = m_SettingButton.Get()) m_OnOpen = b->onClick.Subscribe([this] { ActivatePanel(); });
  if (Button* b = m_CloseButton.Get()) m_OnClose = b->onClick.Subscribe([this] { DiActivatePanel(); });
}

void OptionPanel::OnDisabled() {
  m_OnSound.Reset();
  m_OnMusic.Reset();
  m_OnHaptic.Reset();
  m_OnAntiAliasing.Reset();
  m_OnOpen.Reset();
  m_OnClose.Reset();
}

void OptionPanel::OnStart() {
  // A first run restores nothing: the switches still show the flags as they stand.
  ShowSwitch(m_SoundButton.Get(), IsSoundOn());
  ShowSwitch(m_MusicButton.Get(), IsMusicOn());
  ShowSwitch(m_HapticButton.Get(), IsHapticOn());
  ShowAntiAliasing(GameManager::m_AntiAliasing);
}

void OptionPanel::OnFrame() {
  // The back key closes the window, as on a phone.
  if (IsPanelOpen() && Input::GetKeyDown(Key::Escape)) DiActivatePanel();
}

bool OptionPanel::IsPanelOpen() const { return m_OptionPanel && m_OptionPanel->ActiveSelf(); }

void OptionPanel::ActivatePanel() {
  SceneObject* window = m_OptionPanel.Get();
  if (!window) return;
  SetBackgroundShown(true);
  window->SetActive(true);
  SetStickEnabled(false);
  // The settings button stands under the dim; a tap on it must not pop the open window again.
  if (Button* opener = m_SettingButton.Get()) opener->interactable = false;
  // The pop and the fade run on real time, so they look the same in the fast-forward mode.
  Transform& t = window->GetTransform();
  const bool tweening = Tweens::Current() != nullptr;
  if (tweening) Tweens::Kill(t);
  t.SetLocalScale(glm::vec3(tweening ? 0.0f : 1.0f));
  if (CanvasGroup* bg = m_Background.Get()) {
    if (tweening) Tweens::Kill(*bg);
    bg->alpha = tweening ? 0.0f : 1.0f;
    if (tweening) Tweens::Fade(*bg, 1, kFadeTime)->SetUpdate(true);
  }
  if (tweening) Tweens::Scale(t, glm::vec3(1), kPopTime)->SetEase(Ease::OutElastic, 1, 0.65f)->SetUpdate(true);
}

void OptionPanel::DiActivatePanel() {
  if (SceneObject* window = m_OptionPanel.Get()) window->SetActive(false);
  SetBackgroundShown(false);
  SetStickEnabled(true);
  if (Button* opener = m_SettingButton.Get()) opener->interactable = true;
}

void OptionPanel::SetBackgroundShown(bool shown) {
  // The dim sits beside the window (it must not shrink with the pop), so it opens and closes with it.
  CanvasGroup* bg = m_Background.Get();
  if (!bg || &bg->Object() == m_OptionPanel.Get() || &bg->Object() == &Object()) return;
  bg->Object().SetActive(shown);
}

void OptionPanel::SetStickEnabled(bool enabled) {
  if (Joystick* stick = m_FloatingJoystick.Get()) stick->SetEnabled(enabled);
}

void OptionPanel::SoundButton() {
  const bool on = !IsSoundOn();
  ShowSwitch(m_SoundButton.Get(), on);
  GameManager::m_IsSoundOn = on;
  OnSave.Invoke();
  if (The::Sounds) The::Sounds->SoundStateRefresh(on);
}

void OptionPanel::MusicButton() {
  const bool on = !IsMusicOn();
  ShowSwitch(m_MusicButton.Get(), on);
  GameManager::m_IsMusicOn = on;
  OnSave.Invoke();
  if (The::Sounds) The::Sounds->MusicStateRefresh(on);
}

void OptionPanel::HapticButton() {
  // Only stored and shown: the desktop has nothing to vibrate.
  GameManager::m_IsHapticOn = !IsHapticOn();
  ShowSwitch(m_HapticButton.Get(), IsHapticOn());
  OnSave.Invoke();
}

void OptionPanel::AntiAliasingButton() {
  AntiAliasing& setting = GameManager::m_AntiAliasing;
  setting = setting == AntiAliasing::Auto ? AntiAliasing::On : setting == AntiAliasing::On ? AntiAliasing::Off : AntiAliasing::Auto;
  ShowAntiAliasing(setting);
  OnSave.Invoke();
}

void OptionPanel::RestoreAntiAliasing(AntiAliasing setting) { ShowAntiAliasing(setting); }

void OptionPanel::ShowAntiAliasing(AntiAliasing setting) const {
  // Auto looks like a switch that is on (it is, on a hardware GPU), with its own word.
  ShowSwitch(m_AntiAliasingButton.Get(), setting != AntiAliasing::Off,
             setting == AntiAliasing::Auto ? "options.auto" : nullptr);
  if (Text* note = m_AntiAliasingNote.Get())
    note->text = windowAntiAliasing && *windowAntiAliasing != setting
                     ? Orvale::GetLocalizedText("options.antialiasing_restart")
                     : std::string();
}

void OptionPanel::RestoreSoundBool(bool on) {
  ShowSwitch(m_SoundButton.Get(), on);
  if (The::Sounds) The::Sounds->SoundStateRefresh(on);
}

void OptionPanel::RestoreMusicBool(bool on) {
  ShowSwitch(m_MusicButton.Get(), on);
  if (The::Sounds) The::Sounds->MusicStateRefresh(on);
}

void OptionPanel::RestoreHapticBool(bool on) { ShowSwitch(m_HapticButton.Get(), on); }

void OptionPanel::ShowSwitch(Button* button, bool on, const char* word) const {
  if (!button) return;
  SceneObject& o = button->Object();
  if (Image* picture = on ? m_ButtonOnSprite.Get() : m_ButtonOffSprite.Get())
    if (Image* face = o.GetComponent<Image>()) {
      face->sprite = picture->sprite;
      face->color = picture->color;
    }
  // A switch drawn as a track may carry a knob that slides to the lit side and an ON/OFF caption.
  if (SceneObject* knob = o.Find("Knob"))
    if (auto* rt = knob->GetComponent<RectTransform>())
      rt->anchoredPosition.x = std::abs(rt->anchoredPosition.x) * (on ? 1.0f : -1.0f);
  if (SceneObject* caption = o.Find("State")) {
    if (auto* text = caption->GetComponent<Text>())
      text->text = Orvale::GetLocalizedText(word ? word : on ? "options.on" : "options.off");
    if (auto* rt = caption->GetComponent<RectTransform>())
      rt->anchoredPosition.x = std::abs(rt->anchoredPosition.x) * (on ? -1.0f : 1.0f);
  }
}

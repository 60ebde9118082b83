#include "player/DebugPanel.h"

#include <string>

#include "core/GameManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Widgets.h"
#include "player/PalleteColorChange.h"
#include "publisher/Orvale.h"

namespace {
const glm::vec4 kRed{0.94f, 0.33f, 0.36f, 1};
const glm::vec4 kGreen{0.27f, 0.8f, 0.5f, 1};
}  // namespace

void DebugPanel::OnEnabled() {
  m_OnAds = m_ButtonNoAds->onClick.Subscribe([this] { OnAdDisableEnable(); });
  m_OnTime = m_ButtonIncreaseProjectSpeed->onClick.Subscribe([this] { OnIncreaseProjectSpeedDisableEnable(); });
  m_OnPallete = m_ButtonChangePallete->onClick.Subscribe([this] { ButtonChangePalleteGame(); });
  m_OnMusic = m_ButtonMusic->onClick.Subscribe([this] { OpenMusicWindow(); });
  m_OnMusicClose = m_ButtonMusicClose->onClick.Subscribe([this] { CloseMusicWindow(); });
}

void DebugPanel::OnDisabled() {
  m_OnAds.Reset();
  m_OnTime.Reset();
  m_OnPallete.Reset();
  m_OnMusic.Reset();
  m_OnMusicClose.Reset();
}

void DebugPanel::OnStart() {
  ChangeStateNoAds();
  // A game saved with ads off starts without its banner, as the switch would leave it.
  if (GameManager::m_IsAdShowDisable) Orvale::HideBanner();
  ChangeProjectTimeIncrease();
  ShowPalleteNumber();
}

void DebugPanel::OnFrame() {
  if (Input::GetKeyDown(kToggleKey)) TogglePanel();
}

void DebugPanel::TogglePanel() {
  // The developer key closes the music window first, as its own close button would.
  if (m_MusicWindow->ActiveSelf()) return CloseMusicWindow();
  m_Panel->SetActive(!m_Panel->ActiveSelf());
}

void DebugPanel::OpenMusicWindow() {
  m_Panel->SetActive(false);
  m_MusicWindow->SetActive(true);
}

void DebugPanel::CloseMusicWindow() {
  m_MusicWindow->SetActive(false);
}

bool DebugPanel::IsPanelOpen() const { return m_Panel->ActiveSelf(); }

void DebugPanel::OnAdDisableEnable() {
  m_OnAdDisableEnable.Invoke();
  ChangeStateNoAds();
  // Ads off stops the interstitials (every place that offers one reads the flag) and takes the
  // banner away at once; ads on brings the banner back, unless the player has no-ads. The money
  // bag stays: its video is the player's own choice.
  if (GameManager::m_IsAdShowDisable)
    Orvale::HideBanner();
  else
    Orvale::ShowBanner();
}

void DebugPanel::OnIncreaseProjectSpeedDisableEnable() {
  m_OnProjectTimeIncreaseDisableEnable.Invoke();
  ChangeProjectTimeIncrease();
}

void DebugPanel::ChangeStateNoAds() {
  const bool off = GameManager::m_IsAdShowDisable;
  Paint(m_ButtonNoAds.Get(), !off);
  m_TextNoAds->text = Orvale::GetLocalizedText(off ? "developer.ads_off" : "developer.ads_on");
}

void DebugPanel::ChangeProjectTimeIncrease() {
  const bool fast = GameManager::m_IsProjectTimeIncrease;
  Paint(m_ButtonIncreaseProjectSpeed.Get(), fast);
  m_IncreaseProjectSpeedText->text = Orvale::GetLocalizedText(fast ? "developer.fast_on" : "developer.fast_off");
  Time::SetTimeScale(fast ? kFastTimeScale : 1.0f);
}

void DebugPanel::ButtonChangePalleteGame() {
  if (m_Textures.empty()) return;
  // An index the level set out of range starts the round again.
  ++m_PalleteIndex;
  if (m_PalleteIndex < 0 || m_PalleteIndex >= int(m_Textures.size())) m_PalleteIndex = 0;
  PalleteColorChange::Apply(m_Textures, m_PalleteIndex, m_ColorPalateMaterial.get(), m_GroundMaterial.get());
  ShowPalleteNumber();
}

void DebugPanel::ShowPalleteNumber() {
  Text* t = m_PalleteText.Get();
  t->text = m_Textures.empty() ? Orvale::GetLocalizedText("developer.no_palettes")
                               : Orvale::GetLocalizedText("developer.palette", std::to_string(m_PalleteIndex + 1),
                                                          std::to_string(m_Textures.size()));
}

void DebugPanel::Paint(Button* button, bool green) {
  if (!button) return;
  if (auto* image = button->Object().GetComponent<Image>()) image->color = green ? kGreen : kRed;
}

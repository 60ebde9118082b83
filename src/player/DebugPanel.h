#pragma once
// DebugPanel: the developer's panel — switches for advertisements and the fast-forward mode, and a
// button that steps the gym through its palettes, and a button that opens the music demonstration. The window itself opens and closes with the
// developer key; the component stays live so the fast-forward mode is applied at start.
#include <memory>
#include <vector>

#include "core/GameEvents.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/ui/Input.h"
#include "player/Textures.h"

class Button;
class Material;
class SceneObject;
class Text;

class DebugPanel : public Component {
 public:
  void OnAdDisableEnable();
  void OnIncreaseProjectSpeedDisableEnable();
  void ButtonChangePalleteGame();
  void ChangeStateNoAds();
  void ChangeProjectTimeIncrease();
  // Opens or closes the developer window.
  void TogglePanel();
  // The music demonstration window, opened from the developer window in its place.
  void OpenMusicWindow();
  void CloseMusicWindow();
  bool IsPanelOpen() const;

  // The game manager flips and saves the matching flag on each.
  static inline Event<>& m_OnAdDisableEnable = GameEvents::AdDisableEnable;
  static inline Event<>& m_OnProjectTimeIncreaseDisableEnable = GameEvents::ProjectTimeIncreaseDisableEnable;

  static constexpr float kFastTimeScale = 3;
  // The developer key. F1 once the window feeds it; until then the space bar, which the game
  // does not use.
  static constexpr Key kToggleKey = Key::Space;

  Ref<Button> m_ButtonNoAds;
  Ref<Text> m_TextNoAds;
  Ref<Button> m_ButtonIncreaseProjectSpeed;
  Ref<Text> m_IncreaseProjectSpeedText;
  Ref<Button> m_ButtonChangePallete;
  Ref<SceneObject> m_Panel;  // the window the developer key shows
  Ref<Text> m_PalleteText;   // which palette is shown, "PALETTE 2 OF 4"
  Ref<Button> m_ButtonMusic;
  Ref<Button> m_ButtonMusicClose;
  Ref<SceneObject> m_MusicWindow;
  std::shared_ptr<Material> m_ColorPalateMaterial;
  std::shared_ptr<Material> m_GroundMaterial;
  int m_PalleteIndex = 0;
  std::vector<Textures> m_Textures;

  template <class V>
  void Visit(V& v) {
    v("m_ButtonNoAds", m_ButtonNoAds, kRequired);
    v("m_TextNoAds", m_TextNoAds, kRequired);
    v("m_ButtonIncreaseProjectSpeed", m_ButtonIncreaseProjectSpeed, kRequired);
    v("m_IncreaseProjectSpeedText", m_IncreaseProjectSpeedText, kRequired);
    v("m_ButtonChangePallete", m_ButtonChangePallete, kRequired);
    v("m_Panel", m_Panel, kRequired);
    v("m_PalleteText", m_PalleteText, kRequired);
    v("m_ButtonMusic", m_ButtonMusic, kRequired);
    v("m_ButtonMusicClose", m_ButtonMusicClose, kRequired);
    v("m_MusicWindow", m_MusicWindow, kRequired);
    v("m_PalleteIndex", m_PalleteIndex);
  }

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnStart() override;
  void OnFrame() override;

 private:
  static void Paint(Button* button, bool green);
  void ShowPalleteNumber();

  Subscription m_OnAds, m_OnTime, m_OnPallete, m_OnMusic, m_OnMusicClose;
};

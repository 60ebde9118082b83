#pragma once
// ButtonController: the buttons of the music demonstration window. The section buttons take the
// names of the music's sections (spare buttons hide) and switch to theirs at the next switch point;
// the stinger button switches to the following section with the stinger over the switch; the last
// button plays, fades out, or (pressed while fading) stops at once.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

class Button;
class DynamicMusicSystem;
class Text;

class ButtonController : public Component {
 public:
  void GoToSection(const std::string& sectionName);
  void PlayStinger();
  void StopOrFade();
  // The caption of the last button for the music's state, in the player's language: "PLAY",
  // "FADE OUT" or "STOP NOW" in English; and its key in the localisation table.
  static std::string StopCaption(const DynamicMusicSystem* system);
  static const char* StopCaptionKey(const DynamicMusicSystem* system);

  Ref<DynamicMusicSystem> m_MusicSystem;  // the scene's music when not set
  std::vector<Ref<Button>> m_SectionButtons;
  std::vector<Ref<Text>> m_SectionTexts;
  Ref<Button> m_StingerButton;
  Ref<Button> m_StopButton;
  Ref<Text> m_StopText;

  template <class V>
  void Visit(V& v) {
    v("m_MusicSystem", m_MusicSystem);
    v("m_StingerButton", m_StingerButton, kRequired);
    v("m_StopButton", m_StopButton, kRequired);
    v("m_StopText", m_StopText, kRequired);
  }

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFrame() override;

 private:
  std::vector<Subscription> m_Clicks;
};

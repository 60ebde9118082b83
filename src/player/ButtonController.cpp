/*
 * Connects the buttons to a DynamicMusicSystem. Enabling finds the music, labels the section
 * buttons and subscribes the clicks; disabling drops the subscriptions; each frame refreshes the
 * stop caption. Clicks read the play state when they happen, so the same button starts stopped
 * music or redirects running music.
 */
#include "player/ButtonController.h"

#include "audio/DynamicMusicSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Widgets.h"
#include "player/StatusTextFetcher.h"

void ButtonController::OnEnabled() {
  if (!m_MusicSystem)
    if (Scene* scene = Object().GetScene())
      for (DynamicMusicSystem* m : scene->GetEngine().FindObjectsOfType<DynamicMusicSystem>()) {
        // The first system found is kept, so later enables search again only if the reference has
        // gone.
        m_MusicSystem = m;
        break;
      }
  const DynamicMusicSystem* music = m_MusicSystem.Get();
  // Only the first track names the buttons. Without music or tracks this is null and the section
  // buttons all hide.
  const std::vector<music::Section>* sections =
      music && !music->tracks.empty() ? &music->tracks.front().sections : nullptr;
  for (size_t i = 0; i < m_SectionButtons.size(); ++i) {
    Button* b = m_SectionButtons[i].Get();
    if (!b) continue;
    const bool used = sections && i < sections->size();
    b->Object().SetActive(used);
    if (!used) continue;
    // The handler captures its own copy of the name, so it does not depend on the section list
    // staying in place.
    const std::string name = (*sections)[i].name;
    if (i < m_SectionTexts.size())
      if (Text* t = m_SectionTexts[i].Get()) t->text = name;
    m_Clicks.push_back(b->onClick.Subscribe([this, name] { GoToSection(name); }));
  }
  m_Clicks.push_back(m_StingerButton->onClick.Subscribe([this] { PlayStinger(); }));
  m_Clicks.push_back(m_StopButton->onClick.Subscribe([this] { StopOrFade(); }));
}

// OnEnabled subscribes afresh each time; keeping the old subscriptions would make one click act
// twice.
void ButtonController::OnDisabled() { m_Clicks.clear(); }

void ButtonController::OnFrame() {
  // The caption follows the music's state, in the player's language.
  std::string caption = StopCaption(m_MusicSystem.Get());
  if (m_StopText->text != caption) m_StopText->text = std::move(caption);
}

const char* ButtonController::StopCaptionKey(const DynamicMusicSystem* system) {
  if (!system || system->CurrentPlayState == music::PlayState::stopped) return "music.play";
  return system->CurrentPlayState == music::PlayState::stopping ? "music.stop_now" : "music.fade_out";
}

std::string ButtonController::StopCaption(const DynamicMusicSystem* system) {
  const std::string key = StopCaptionKey(system);
  const char* english = key == "music.play" ? "PLAY" : key == "music.stop_now" ? "STOP NOW" : "FADE OUT";
  return StatusTextFetcher::Localised(key, english);
}

void ButtonController::GoToSection(const std::string& sectionName) {
  DynamicMusicSystem* music = m_MusicSystem.Get();
  if (!music) return;
  if (music->CurrentPlayState == music::PlayState::stopped)
    music->StartPlaybackAllTracks(sectionName);
  else
    music->GoToSectionAllTracks(sectionName);
}

void ButtonController::PlayStinger() {
  DynamicMusicSystem* music = m_MusicSystem.Get();
  if (!music || music->tracks.empty()) return;
  const music::Track& t = music->tracks.front();
  const music::Transition* stinger = t.FindTransition(size_t(0));
  if (!stinger || t.sections.empty()) return;
  // The section after the one playing, round to the first after the last.
  size_t next = 0;
  // Sections are matched by address, so currentSection must point into this list. With four
  // sections, index 3 gives (3 + 1) % 4 = 0; with no match, next stays 0.
  for (size_t i = 0; i < t.sections.size(); ++i)
    if (&t.sections[i] == t.currentSection) next = (i + 1) % t.sections.size();
  if (music->CurrentPlayState == music::PlayState::stopped)
    music->StartPlaybackAllTracks(t.sections[next].name, stinger->name);
  else
    music->GoToSectionAllTracks(t.sections[next].name, stinger->name);
}

void ButtonController::StopOrFade() {
  DynamicMusicSystem* music = m_MusicSystem.Get();
  if (!music) return;
  // These cases mirror StopCaptionKey, so a change to one must be made in the other for the
  // caption to stay true.
  switch (music->CurrentPlayState) {
    case music::PlayState::stopped: music->StartPlaybackAllTracks(); break;
    case music::PlayState::playing: music->StopPlaybackAllTracks(); break;
    case music::PlayState::stopping: music->StopPlaybackAllTracksImmediate(); break;
  }
}

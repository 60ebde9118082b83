/*
 * Rewrites a text widget each frame with a line describing a music system. StatusText collects the
 * names from the first track and hands them to Localised, which picks the translated or the
 * English pattern and fills in its numbered marks. Both are static and work without a component,
 * and a null system is valid input.
 */
#include "player/StatusTextFetcher.h"

#include "audio/DynamicMusicSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Widgets.h"
#include "publisher/OrvaleLocalization.h"

namespace {
std::string PlayStateWords(music::PlayState s) {
  switch (s) {
    case music::PlayState::stopped: return StatusTextFetcher::Localised("music.stopped", "STOPPED");
    case music::PlayState::stopping: return StatusTextFetcher::Localised("music.stopping", "STOPPING");
    case music::PlayState::playing: return StatusTextFetcher::Localised("music.playing", "PLAYING");
  }
  // Reached only by a value outside the three cases.
  return "";
}
std::string NameOf(const music::Section* s) { return s ? s->name : "-"; }
}  // namespace

std::string StatusTextFetcher::Localised(const std::string& key, const std::string& english,
                                         std::initializer_list<std::string> values) {
  // The words in the player's language where the table has them; the developer's English where a
  // table is not loaded (a tool, a test).
  const bool known = OrvaleLocalization::localizationTexts.count(key) > 0;
  std::string text = english;
  if (known) {
    // Pointers into the caller's list, whose strings outlive this call; a null entry means no
    // value was given. With two values, at(0) and at(1) carry text and at(2) to at(4) are default
    // Values. A sixth value would be dropped, because the look-up takes five.
    const std::string* v[5] = {};
    size_t i = 0;
    for (const std::string& value : values)
      if (i < 5) v[i++] = &value;
    auto at = [&](size_t k) -> OrvaleLocalization::Value { return v[k] ? OrvaleLocalization::Value(*v[k]) : OrvaleLocalization::Value(); };
    return OrvaleLocalization::GetLocalizedText(key, at(0), at(1), at(2), at(3), at(4));
  }
  size_t n = 0;
  for (const std::string& value : values) {
    const std::string mark = "{" + std::to_string(++n) + "}";
    // The search resumes behind the inserted text, so a value that contains its own mark cannot
    // loop for ever: "{1}!" filled with "a{1}" becomes "a{1}!" and stops.
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
      text.replace(at, mark.size(), value);
  }
  return text;
}

std::string StatusTextFetcher::StatusText(const DynamicMusicSystem* system) {
  if (!system || system->tracks.empty()) return Localised("music.no_music", "NO MUSIC LOADED");
  // The tracks run in lockstep, so the first one speaks for all. Section, state and transition
  // names are the music's own.
  const music::Track& t = system->tracks.front();
  std::string next = NameOf(t.nextSection);
  if (t.nextTransition) next += " (" + t.nextTransition->name + ")";
  std::string queued;
  if (t.queuedSections.empty()) queued = "-";
  // The separator goes in front of each entry but the first, so Warmup and Workout give "Warmup,
  // Workout".
  for (size_t i = 0; i < t.queuedSections.size(); ++i) queued += (i ? ", " : "") + NameOf(t.queuedSections[i]);
  if (t.queuedStopSection) queued += Localised("music.then_stop", ", then stop");
  return Localised("music.status", "SECTION {1}   STATE {2}   {3}\nNEXT {4}   QUEUED {5}",
                   {NameOf(t.currentSection), system->currentState ? system->currentState->name : "-",
                    PlayStateWords(system->CurrentPlayState), next, queued});
}

void StatusTextFetcher::OnEnabled() {
  // A system set beforehand wins; otherwise the first one found in the scene is taken. If there is
  // none, the line reports no music and the search runs again at the next enable.
  if (m_MusicSystem) return;
  if (Scene* scene = Object().GetScene())
    for (DynamicMusicSystem* m : scene->GetEngine().FindObjectsOfType<DynamicMusicSystem>()) {
      m_MusicSystem = m;
      break;
    }
}

void StatusTextFetcher::OnFrame() {
  m_Text->text = StatusText(m_MusicSystem.Get());
}

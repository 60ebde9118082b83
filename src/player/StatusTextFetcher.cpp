/*
 * Rebuilds a two-line text every frame from the music system's sections, state, play state and
 * queue. When the component is enabled without a system it takes the first one the engine finds;
 * with no system, or one without tracks, a fixed message is shown.
 */
#include "player/StatusTextFetcher.h"

#include "audio/DynamicMusicSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Widgets.h"

namespace {
// The empty string after the switch answers for a value outside the three named states.
const char* PlayStateName(music::PlayState s) {
  switch (s) {
    case music::PlayState::stopped: return "STOPPED";
    case music::PlayState::stopping: return "STOPPING";
    case music::PlayState::playing: return "PLAYING";
  }
  return "";
}
// An absent section reads as "-", so the line keeps its layout.
std::string NameOf(const music::Section* s) { return s ? s->name : "-"; }
}  // namespace

std::string StatusTextFetcher::StatusText(const DynamicMusicSystem* system) {
  if (!system || system->tracks.empty()) return "NO MUSIC LOADED";
  // The tracks run in lockstep, so the first one speaks for all.
  const music::Track& t = system->tracks.front();
  std::string out = "SECTION " + NameOf(t.currentSection) + "   STATE " +
                    (system->currentState ? system->currentState->name : "-") + "   " +
                    PlayStateName(system->CurrentPlayState);
  out += "\nNEXT " + NameOf(t.nextSection);
  if (t.nextTransition) out += " (" + t.nextTransition->name + ")";
  out += "   QUEUED ";
  if (t.queuedSections.empty()) out += "-";
  // The separator goes before each name but the first: two queued sections read "Warmup, Workout".
  for (size_t i = 0; i < t.queuedSections.size(); ++i) out += (i ? ", " : "") + NameOf(t.queuedSections[i]);
  // The stop is added after the list, so with no section queued the text reads "-, then stop".
  if (t.queuedStopSection) out += ", then stop";
  return out;
}

void StatusTextFetcher::OnEnabled() {
  // A system that was set beforehand, or found at an earlier enabling, is kept.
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

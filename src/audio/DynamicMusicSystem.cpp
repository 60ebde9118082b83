/*
 * Drives a set of music layers as one. Requests for sections, transitions and stops go to each
 * track, so the layers stay together, and OnFrame moves their fades and section switches. Play
 * state goes from stopped to playing, to stopping while the layers fade, and back to stopped; an
 * immediate stop skips the fade. Changes of game state reach the tracks through GoToState.
 */
#include "audio/DynamicMusicSystem.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"

void DynamicMusicSystem::OnCreated() {
  if (playOnAwake) StartRoutine(PlayOnAwake());
  GoToStateFirst();
}

Routine DynamicMusicSystem::PlayOnAwake() {
  co_await Wait{playOnAwakeDelay};
  StartPlaybackAllTracks();
}

// Fades use unscaled time, so slowed game time does not hold them up. A track that is not playing
// still gets its fade step but is left out of the silence test. Stopping ends once every playing
// track is silent.
void DynamicMusicSystem::OnFrame() {
  if (CurrentPlayState == PlayState::stopped) return;
  const float dt = Time::UnscaledDeltaTime();
  bool anyPlaying = false, allSilent = true;
  const double now = Track::Now();  // every layer decides its switch on the same reading
  for (Track& t : tracks) {
    t.HandleVolumeFading(dt);
    if (!t.IsPlaying()) continue;
    anyPlaying = true;
    t.HandleSectionSwitching(now);
    if (!t.IsSilent()) allSilent = false;
  }
  if (!anyPlaying || (CurrentPlayState == PlayState::stopping && allSilent)) StopPlaybackAllTracksImmediate();
}

void DynamicMusicSystem::StartPlaybackAllTracks(const std::string& sectionName, const std::string& transitionName) {
  if (CurrentPlayState != PlayState::stopped || tracks.empty()) return;
  CurrentPlayState = PlayState::playing;
  if (!CurrentStateIsValid()) GoToStateFirst();
  // One reading of the clock for every layer, so that they start on the same sample.
  const double now = Track::Now();
  for (Track& t : tracks) t.StartPlaybackAt(now, sectionName, transitionName);
}

void DynamicMusicSystem::StopPlaybackAllTracks() {
  if (CurrentPlayState != PlayState::playing) return;
  CurrentPlayState = PlayState::stopping;
  for (Track& t : tracks) t.QueueStop();
}

// Also zeroes volumes and empties the queues, so that old requests do not reach the next start.
void DynamicMusicSystem::StopPlaybackAllTracksImmediate() {
  if (CurrentPlayState == PlayState::stopped) return;
  for (Track& t : tracks) {
    for (auto& ref : t.sources)
      if (AudioSource* s = ref.Get()) s->Stop();
    t.volume = 0;
    t.UpdateSourceVolumes();
    t.ClearSectionQueue();
  }
  CurrentPlayState = PlayState::stopped;
}

// When stopped, playback starts with this section. While playing, the queue is emptied first so
// that this section heads it. While stopping, the call has no effect, as a start needs the stopped
// state.
void DynamicMusicSystem::GoToSectionAllTracks(const std::string& sectionName, const std::string& transitionName) {
  if (CurrentPlayState != PlayState::playing) {
    StartPlaybackAllTracks(sectionName, transitionName);
    return;
  }
  for (Track& t : tracks) {
    t.ClearSectionQueue();
    t.QueueSection(sectionName, false);
    if (!transitionName.empty()) t.SetNextTransition(transitionName);
  }
}

void DynamicMusicSystem::SetTransitionAllTracks(const std::string& transitionName) {
  for (Track& t : tracks) t.SetNextTransition(transitionName);
}

void DynamicMusicSystem::ClearSectionQueueAllTracks() {
  for (Track& t : tracks) t.ClearSectionQueue();
}

void DynamicMusicSystem::QueueSectionAllTracks(const std::string& sectionName, bool queueStop) {
  for (Track& t : tracks) t.QueueSection(sectionName, queueStop);
}

void DynamicMusicSystem::QueueSectionNextAllTracks(bool queueStop) {
  for (Track& t : tracks) t.QueueSectionNext(queueStop);
}

void DynamicMusicSystem::QueueSectionPreviousAllTracks(bool queueStop) {
  for (Track& t : tracks) t.QueueSectionPrevious(queueStop);
}

void DynamicMusicSystem::QueueStopAllTracks() {
  for (Track& t : tracks) t.QueueStop();
}

void DynamicMusicSystem::GoToStateFirst() { GoToState(states.empty() ? nullptr : &states.front()); }

// An unknown name changes nothing; of equal names the first wins.
void DynamicMusicSystem::GoToState(const std::string& name) {
  for (const State& s : states)
    if (s.name == name) {
      GoToState(&s);
      return;
    }
}

// The pointer is kept, not a copy. After states is refilled, call this again before
// CurrentStateIsValid reads through it. Null means no state.
void DynamicMusicSystem::GoToState(const State* state) {
  currentState = state;
  for (Track& t : tracks) t.UpdateState(state);
}

bool DynamicMusicSystem::CurrentStateIsValid() const {
  if (!currentState) return false;
  for (const State& s : states)
    if (s.id == currentState->id) return true;
  return false;
}

DynamicMusicSystem::Track* DynamicMusicSystem::GetTrack(int index) {
  return index >= 0 && index < GetTrackCount() ? &tracks[size_t(index)] : nullptr;
}

// Sources keep the group they were given, so call this after changing outputAudioMixerGroup.
void DynamicMusicSystem::UpdateOutputAudioMixerGroupAllTracks() {
  for (Track& t : tracks)
    for (auto& ref : t.sources)
      if (AudioSource* s = ref.Get()) s->SetOutputGroup(outputAudioMixerGroup);
}

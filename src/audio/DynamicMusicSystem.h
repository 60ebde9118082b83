#pragma once
// DynamicMusicSystem: layered, sectioned music. Its tracks run in lockstep over one section layout;
// sections repeat, follow their linked section or a queue of requests, with optional stingers over
// a switch; game states decide which layers are heard, and layers fade when the state changes.
// Playback starts and stops as a whole, with fades.
#include <string>
#include <vector>

#include "audio/State.h"
#include "audio/Track.h"
#include "platform/audio/AudioTypes.h"
#include "platform/core/Component.h"

class DynamicMusicSystem : public Component {
 public:
  using PlayState = music::PlayState;
  using State = music::State;
  using Track = music::Track;

  void StartPlaybackAllTracks(const std::string& sectionName = "", const std::string& transitionName = "");
  void StopPlaybackAllTracks();
  void StopPlaybackAllTracksImmediate();
  void GoToSectionAllTracks(const std::string& sectionName, const std::string& transitionName = "");
  void SetTransitionAllTracks(const std::string& transitionName);
  void ClearSectionQueueAllTracks();
  void QueueSectionAllTracks(const std::string& sectionName, bool queueStop = false);
  void QueueSectionNextAllTracks(bool queueStop = false);
  void QueueSectionPreviousAllTracks(bool queueStop = false);
  void QueueStopAllTracks();
  void GoToStateFirst();
  void GoToState(const std::string& name);
  void GoToState(const State* state);
  bool CurrentStateIsValid() const;
  int GetTrackCount() const { return int(tracks.size()); }
  Track* GetTrack(int index);
  void UpdateOutputAudioMixerGroupAllTracks();

  std::vector<Track> tracks;
  PlayState CurrentPlayState = PlayState::stopped;
  std::vector<State> states;
  const State* currentState = nullptr;
  MixerGroupId outputAudioMixerGroup = MixerGroupId::Music;
  bool playOnAwake = false;
  float playOnAwakeDelay = 0;

  template <class V>
  void Visit(V& v) {
    v("tracks", tracks);
    v("states", states);
    v("outputAudioMixerGroup", outputAudioMixerGroup);
    v("playOnAwake", playOnAwake);
    v("playOnAwakeDelay", playOnAwakeDelay);
  }

 protected:
  void OnCreated() override;
  void OnFrame() override;

 private:
  Routine PlayOnAwake();
};

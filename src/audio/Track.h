#pragma once
// Track: one layer of the sectioned music. Sources 0 and 1 take turns playing sections, source 2
// plays transition stingers; every start and end is placed on the audio clock, one second ahead of
// the switch it belongs to. The fader's square is the sources' volume.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/Metadata.h"
#include "audio/Section.h"
#include "audio/State.h"
#include "audio/Transition.h"
#include "platform/core/Ref.h"

class AudioClip;
class AudioSource;

namespace music {

class Track {
 public:
  Track() = default;
  // Moves keep the section pointers valid (the lists move whole); a copy would point into the
  // original, so there is none.
  Track(Track&&) = default;
  Track& operator=(Track&&) = default;
  Track(const Track&) = delete;
  Track& operator=(const Track&) = delete;

  void StartPlayback(const std::string& sectionName = "", const std::string& transitionName = "");
  // The same, placed at startTime on the audio clock: the layers of one start share one reading
  // of the clock, since the clock may move between two readings.
  void StartPlaybackAt(double startTime, const std::string& sectionName = "", const std::string& transitionName = "");
  void HandleVolumeFading(float deltaTime);
  void HandleSectionSwitching();
  void HandleSectionSwitching(double now);  // with the frame's one reading of the clock
  void UpdateSourceVolumes();
  void UpdateState(const State* currentState);
  void UpdateNextSection();
  void QueueSection(const std::string& sectionName, bool queueStop = false);
  void QueueSectionNext(bool queueStop = false);
  void QueueSectionPrevious(bool queueStop = false);
  void QueueSectionFirst();
  void AddSectionToQueue(const Section* section);
  void ClearSectionQueue();
  void QueueStop();
  void SetNextTransition(const std::string& transitionName);
  const Section* FindSection(const std::string& name) const;
  const Section* FindSection(size_t index) const;
  const Transition* FindTransition(const std::string& name) const;
  const Transition* FindTransition(size_t index) const;
  void UpdateFadeTargetAndDuration(float target, float duration);
  float GetInitialVolume() const { return shouldPlayInCurrentState ? 1.0f : 0.0f; }

  bool Muted() const { return muted; }
  void SetMuted(bool value);
  bool IsPlaying() const;
  bool IsSilent() const;
  bool HasClip() const;
  bool HasSections() const { return !sections.empty(); }
  bool HasQueuedSection() const { return !queuedSections.empty(); }
  // The audio clock in seconds, as the scheduler plans with it.
  static double Now();

  std::array<Ref<AudioSource>, 3> sources;
  std::shared_ptr<AudioClip> clip;
  std::vector<Section> sections;  // fixed while the track plays: the pointers below point into it
  std::vector<Transition> transitions;
  std::vector<std::string> stateIDs;
  const Section* currentSection = nullptr;
  const Section* nextSection = nullptr;
  std::vector<const Section*> queuedSections;
  const Section* queuedStopSection = nullptr;
  const Transition* nextTransition = nullptr;
  int nextSourceToPlayIndex = 0;
  double scheduledSectionSwitchTime = 0;
  float volume = 0;
  bool shouldPlayInCurrentState = true;
  bool fadeOnStateSwitch = true;
  bool fadeOnStart = false;
  bool fadeOnStop = true;
  float stateFadeInDuration = 5, stateFadeOutDuration = 5, startFadeDuration = 5, stopFadeDuration = 5;
  float currentFadeDuration = 0, currentFadeTarget = 0;
  bool isFadingOut = false;
  bool muted = false;
  std::optional<Metadata> metadata;

  template <class V>
  void Visit(V& v) {
    v("sources", sources);
    v("clip", clip);
    v("sections", sections);
    v("transitions", transitions);
    v("stateIDs", stateIDs);
    v("fadeOnStateSwitch", fadeOnStateSwitch);
    v("fadeOnStart", fadeOnStart);
    v("fadeOnStop", fadeOnStop);
    v("stateFadeInDuration", stateFadeInDuration);
    v("stateFadeOutDuration", stateFadeOutDuration);
    v("startFadeDuration", startFadeDuration);
    v("stopFadeDuration", stopFadeDuration);
    v("muted", muted);
  }

 private:
  AudioSource* Source(int i) const { return sources[size_t(i)].Get(); }
  void Cue(int i, int sample) const;
};

}  // namespace music

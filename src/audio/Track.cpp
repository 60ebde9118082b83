/*
 * Plans gapless section playback on the audio clock. StartPlaybackAt cues the sources and
 * schedules the first section; HandleSectionSwitching then moves the plan on by one section
 * whenever the next switch comes near. UpdateNextSection chooses what follows and has to run after
 * a change to the current section or the queue. Fading runs beside this: starts, stops and state
 * changes only set a target and a duration, and HandleVolumeFading walks the volume there with
 * each frame's time step.
 */
#include "audio/Track.h"

#include <algorithm>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioSource.h"

namespace music {

namespace {
constexpr double kPlanAhead = 1.0;  // seconds before a switch at which its sources are scheduled
}

double Track::Now() {
  AudioEngine* audio = AudioEngine::Instance();
  return audio ? audio->DspTime() + audio->SchedulingLead() : 0.0;
}

// A negative sample cues the start of the clip, and a missing source is skipped.
void Track::Cue(int i, int sample) const {
  if (AudioSource* s = Source(i)) s->SetTimeSamples(std::max(sample, 0));
}

void Track::StartPlayback(const std::string& sectionName, const std::string& transitionName) {
  StartPlaybackAt(Now(), sectionName, transitionName);
}

// Sections queued before the start stay queued and follow the first one.
void Track::StartPlaybackAt(double now, const std::string& sectionName, const std::string& transitionName) {
  if (!HasClip()) return;
  currentFadeDuration = startFadeDuration;
  currentFadeTarget = GetInitialVolume();
  // The volume is 0 or 1 at this point, so it equals the square that UpdateSourceVolumes would
  // set.
  volume = fadeOnStart ? 0.0f : currentFadeTarget;
  isFadingOut = false;
  for (auto& ref : sources)
    if (AudioSource* s = ref.Get()) {
      s->Stop();
      s->SetTimeSamples(0);
      s->SetLoop(false);
      s->SetVolume(volume);
    }
  nextSourceToPlayIndex = 0;
  // An empty name means the first section. An unknown name gives null, and the whole clip then
  // loops as if there were no layout.
  currentSection = sectionName.empty() ? FindSection(size_t(0)) : FindSection(sectionName);
  queuedStopSection = nullptr;
  if (!transitionName.empty()) SetNextTransition(transitionName);

  if (!currentSection) {  // no layout: the whole clip loops
    if (AudioSource* s = Source(0)) {
      s->SetLoop(true);
      s->Play();
    }
    return;
  }
  const Section& section = *currentSection;
  Cue(0, section.intro);
  Cue(1, section.intro);
  if (nextTransition && Source(2)) {
    const Transition& t = *nextTransition;
    Cue(2, t.intro);
    // With a section intro of 2 s and a transition intro of 3 s the lead is 3: the stinger starts
    // at now, the section at now + 1, and both reach their main point at now + 3. A main part of 8
    // s puts the next switch at now + 11.
    const double lead = std::max(section.introDuration, t.introDuration);
    // The longer lead-in starts now; the shorter one joins so that both reach the switch together.
    if (t.introDuration > section.introDuration) {
      Source(2)->PlayScheduled(now);
      if (Source(0)) Source(0)->PlayScheduled(now + (t.introDuration - section.introDuration));
    } else {
      Source(2)->PlayScheduled(now + (section.introDuration - t.introDuration));
      if (Source(0)) Source(0)->PlayScheduled(now);
    }
    Source(2)->SetScheduledEndTime(now + lead + t.outroDuration);
    scheduledSectionSwitchTime = now + lead + section.mainDuration;
    // Used up here, so the same stinger does not sound again at the next switch.
    nextTransition = nullptr;
  } else {
    scheduledSectionSwitchTime = now + section.introDuration + section.mainDuration;
    if (Source(0)) Source(0)->PlayScheduled(now);
  }
  UpdateNextSection();
}

void Track::HandleVolumeFading(float dt) {
  // A full 0 to 1 fade takes the whole duration: 5 s at a frame time of 0.02 s gives steps of
  // 0.004. A duration of zero jumps to the target in one step.
  const float step = currentFadeDuration > 0 ? dt / currentFadeDuration : 1.0f;
  if (volume < currentFadeTarget) {
    volume = std::min(volume + step, currentFadeTarget);
    UpdateSourceVolumes();
  }
  if (volume > currentFadeTarget) {
    volume = std::max(volume - step, currentFadeTarget);
    UpdateSourceVolumes();
  }
}

void Track::HandleSectionSwitching() { HandleSectionSwitching(Now()); }

void Track::HandleSectionSwitching(double now) {
  if (!nextSection || nextSection->name.empty()) return;
  double lead = nextSection->introDuration;
  if (nextTransition) lead = std::max(lead, nextTransition->introDuration);
  const double switchAt = scheduledSectionSwitchTime;
  // For a switch at 20 and a lead of 2, planning begins at 17.
  if (now < switchAt - (lead + kPlanAhead)) return;

  // With the switch at 20 and a lead of 2, a call at 18.5 has only 1.5 s left. The pending
  // transition is kept for a later switch.
  if (switchAt - now < lead) {
    nextSection = currentSection;  // too late for the requested lead-in: this section plays again
  } else if (nextTransition && Source(2)) {
    Cue(2, nextTransition->intro);
    Source(2)->PlayScheduled(switchAt - nextTransition->introDuration);
    Source(2)->SetScheduledEndTime(switchAt + nextTransition->outroDuration);
    nextTransition = nullptr;
  }
  // Compared after the late case may have replaced nextSection, so a postponed request stays at
  // the front and is tried again.
  if (!queuedSections.empty() && queuedSections.front() == nextSection) queuedSections.erase(queuedSections.begin());

  nextSourceToPlayIndex = 1 - nextSourceToPlayIndex;
  // When the ending section is the stop section, no source is started for this switch; the playing
  // one still gets its end time below.
  if (currentSection != queuedStopSection) {
    if (AudioSource* s = Source(nextSourceToPlayIndex)) {
      Cue(nextSourceToPlayIndex, nextSection->intro);
      s->PlayScheduled(switchAt - nextSection->introDuration);
      // Without state fades the fader ignores state changes, so a new state takes effect here, at
      // the section boundary.
      if (!fadeOnStateSwitch) s->SetVolume(shouldPlayInCurrentState ? 1.0f : 0.0f);
    }
  }
  // The outgoing source rings on through its outro, over the new section. This must read
  // currentSection before it moves on below.
  if (AudioSource* other = Source(1 - nextSourceToPlayIndex))
    other->SetScheduledEndTime(switchAt + (currentSection ? currentSection->outroDuration : 0.0));

  currentSection = nextSection;
  // Adds to the planned time and not to the clock, so late frames do not accumulate as drift.
  scheduledSectionSwitchTime += currentSection->mainDuration;
  UpdateNextSection();
}

void Track::UpdateSourceVolumes() {
  for (auto& ref : sources)
    if (AudioSource* s = ref.Get()) s->SetVolume(volume * volume);
}

// A null state or an empty id list means the track is heard. Only a change of the result starts a
// fade, and a running stop fade is left alone so that a new mood cannot bring the track back.
void Track::UpdateState(const State* state) {
  const bool before = shouldPlayInCurrentState;
  shouldPlayInCurrentState = !state || stateIDs.empty() ||
                             std::find(stateIDs.begin(), stateIDs.end(), state->id) != stateIDs.end();
  if (!fadeOnStateSwitch || isFadingOut || before == shouldPlayInCurrentState) return;
  if (shouldPlayInCurrentState)
    UpdateFadeTargetAndDuration(1, stateFadeInDuration);
  else
    UpdateFadeTargetAndDuration(0, stateFadeOutDuration);
}

// The queue's front wins over the linked section, and with neither the current section repeats.
void Track::UpdateNextSection() {
  const Section* next = currentSection;
  if (currentSection && !currentSection->linkedSection.empty())
    if (const Section* linked = FindSection(currentSection->linkedSection)) next = linked;
  if (!queuedSections.empty()) next = queuedSections.front();
  nextSection = next;
}

void Track::QueueSection(const std::string& sectionName, bool queueStop) {
  if (const Section* s = FindSection(sectionName)) AddSectionToQueue(s);
  if (queueStop) QueueStop();
}

// The pointer difference gives the index, and the modulo wraps it: after index 2 of 3 comes 0.
void Track::QueueSectionNext(bool queueStop) {
  if (!currentSection || sections.empty()) return;
  const Section* found = FindSection(currentSection->name);
  if (!found) return;
  const size_t i = size_t(found - sections.data());
  AddSectionToQueue(&sections[(i + 1) % sections.size()]);
  if (queueStop) QueueStop();
}

void Track::QueueSectionPrevious(bool queueStop) {
  if (!currentSection || sections.empty()) return;
  const Section* found = FindSection(currentSection->name);
  if (!found) return;
  const size_t i = size_t(found - sections.data());
  // The size is added before the subtraction because the unsigned index would wrap below zero:
  // from 0 of 3 this gives 2.
  AddSectionToQueue(&sections[(i + sections.size() - 1) % sections.size()]);
  if (queueStop) QueueStop();
}

void Track::QueueSectionFirst() {
  if (!sections.empty()) AddSectionToQueue(&sections.front());
}

// The pointer must come from this track's own list, as it is kept and compared by address.
void Track::AddSectionToQueue(const Section* section) {
  if (!section) return;
  queuedSections.push_back(section);
  UpdateNextSection();
}

void Track::ClearSectionQueue() {
  queuedSections.clear();
  UpdateNextSection();
}

// Either fades out at once or marks the last queued section as the one to end on. Sections meant
// to play before the stop must therefore be queued first.
void Track::QueueStop() {
  if (fadeOnStop) {
    isFadingOut = true;
    UpdateFadeTargetAndDuration(0, stopFadeDuration);
    return;
  }
  queuedStopSection = queuedSections.empty() ? currentSection : queuedSections.back();
}

// An unknown or incomplete transition also clears one chosen earlier.
void Track::SetNextTransition(const std::string& transitionName) {
  const Transition* t = FindTransition(transitionName);
  nextTransition = t && t->IsValid() ? t : nullptr;
}

const Section* Track::FindSection(const std::string& name) const {
  for (const Section& s : sections)
    if (s.name == name) return &s;
  return nullptr;
}

const Section* Track::FindSection(size_t index) const {
  return index < sections.size() ? &sections[index] : nullptr;
}

const Transition* Track::FindTransition(const std::string& name) const {
  for (const Transition& t : transitions)
    if (t.name == name) return &t;
  return nullptr;
}

const Transition* Track::FindTransition(size_t index) const {
  return index < transitions.size() ? &transitions[index] : nullptr;
}

void Track::UpdateFadeTargetAndDuration(float target, float duration) {
  currentFadeTarget = target;
  currentFadeDuration = duration;
}

void Track::SetMuted(bool value) {
  muted = value;
  for (auto& ref : sources)
    if (AudioSource* s = ref.Get()) s->SetMute(value);
}

bool Track::IsPlaying() const {
  for (auto& ref : sources)
    if (AudioSource* s = ref.Get(); s && s->IsPlaying()) return true;
  return false;
}

// Also true when nothing plays; the mute flag is not considered.
bool Track::IsSilent() const {
  for (auto& ref : sources)
    if (AudioSource* s = ref.Get(); s && s->IsPlaying() && s->Volume() > 0) return false;
  return true;
}

bool Track::HasClip() const {
  for (auto& ref : sources)
    if (AudioSource* s = ref.Get(); s && s->Clip()) return true;
  return false;
}

}  // namespace music

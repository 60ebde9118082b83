#pragma once
// AudioSource: a component that plays one clip at a time through a mixer voice. Settings take
// effect at once; play can start now, after a delay or at a time on the audio clock, and can end at
// a scheduled clock time. A source with a spatial blend above 0 sounds from its object's position,
// heard by the first live AudioListener. Disabling the source stops it. Without an AudioEngine
// the source never plays.
#include <cstdint>
#include <memory>

#include "platform/audio/AudioTypes.h"
#include "platform/audio/RolloffCurve.h"
#include "platform/core/Component.h"

class AudioClip;
class AudioEngine;

class AudioSource : public Component {
 public:
  ~AudioSource() override;

  void SetClip(std::shared_ptr<AudioClip> clip);
  const std::shared_ptr<AudioClip>& Clip() const { return m_Clip; }
  void SetVolume(float v);
  float Volume() const { return m_Params.volume; }
  void SetPitch(float p);
  float Pitch() const { return m_Params.pitch; }
  void SetLoop(bool loop);
  bool Loop() const { return m_Params.loop; }
  void SetMute(bool mute);
  bool Mute() const { return m_Params.mute; }
  void SetPriority(int priority);
  int Priority() const { return m_Params.priority; }
  void SetOutputGroup(MixerGroupId group);
  MixerGroupId OutputGroup() const { return m_Params.group; }

  // Placement in the world.
  void SetSpatialBlend(float blend);
  float SpatialBlend() const { return m_Params.spatialBlend; }
  void SetDopplerLevel(float level);
  float DopplerLevel() const { return m_Params.dopplerLevel; }
  void SetSpread(float degrees);
  float Spread() const { return m_Params.spread; }
  void SetRolloffMode(RolloffMode mode);
  RolloffMode Rolloff() const { return m_Params.rolloff; }
  void SetMinDistance(float d);
  float MinDistance() const { return m_Params.minDistance; }
  void SetMaxDistance(float d);
  float MaxDistance() const { return m_Params.maxDistance; }
  void SetCustomRolloffCurve(const RolloffCurve& curve);
  const RolloffCurve* CustomRolloffCurve() const { return m_Curve.get(); }

  // Playback. Play starts from the cued position (SetTimeSamples / SetTime), else from the start.
  void Play();
  void PlayDelayed(double seconds);
  void PlayScheduled(double dspTime);
  void SetScheduledEndTime(double dspTime);
  void Stop();
  bool IsPlaying() const;
  double Time() const;  // seconds into the clip
  int64_t TimeSamples() const;
  void SetTimeSamples(int64_t frame);
  void SetTime(double seconds);

  // Engine side.
  void FlushPlacement(float unscaledDelta);
  void DetachFromEngine();

 protected:
  void OnDisabled() override;

 private:
  bool EnsureVoice();
  uint64_t SendParams();
  void SendPlace(const glm::vec3& velocity);
  void StartAt(int64_t frame);
  double CurrentFrame() const;

  AudioEngine* m_Engine = nullptr;
  int m_Voice = -1;
  std::shared_ptr<AudioClip> m_Clip;
  std::shared_ptr<const RolloffCurve> m_Curve;
  VoiceParams m_Params;
  bool m_Playing = false;   // as last asked; the audio thread's word counts once it caught up
  double m_Cue = 0;         // clip frame the next Play starts from
  uint64_t m_StateSeq = 0;  // last command that changed playing or position
  double m_SentPosition = 0;  // the position that command left the voice at
  glm::vec3 m_LastPlace{0};
  glm::vec3 m_SentPlace{0}, m_SentVelocity{0};
};

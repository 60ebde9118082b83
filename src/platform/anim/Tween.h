#pragma once
// Tween: one value driven from where it stands towards a goal over a duration, shaped by an ease.
// Tweens are made by the Tweens service (Tweens::Move, Tweens::Fade, ...) and stepped by it once a
// frame. A tween takes its start value when its start delay is over, so a tween queued behind
// another starts from wherever the first one left the value.
//
//   auto t = Tweens::Move(bundle, slot, 0.6f)->SetEase(Ease::InOutQuad)->OnComplete([&] { ... });
//   co_await WaitFor(t);  // in a routine: until it completes or is killed
//
// Setters return the tween itself, so calls chain. A tween whose target object or component is
// destroyed is killed quietly (no completion action).
#include <functional>
#include <memory>
#include <string>

#include "platform/anim/Easing.h"
#include "platform/core/Ref.h"

enum class LoopType { Restart, Yoyo };

class Tween;
using TweenPtr = std::shared_ptr<Tween>;

class Tween : public std::enable_shared_from_this<Tween> {
 public:
  using Action = std::function<void()>;
  // Takes the start value; then, for every eased progress p (0 at the start value, 1 at the goal),
  // applies the value. Made by the Tweens factories; a custom tween passes its own pair.
  using Capture = std::function<void()>;
  using Apply = std::function<void(float eased)>;

  Tween(float duration, Capture capture, Apply apply);
  virtual ~Tween() = default;

  TweenPtr SetEase(Ease ease);
  TweenPtr SetEase(Ease ease, float overshootOrAmplitude, float period = 0);
  TweenPtr SetDelay(float seconds);
  // loops: number of plays, -1 for ever.
  TweenPtr SetLoops(int loops, LoopType type = LoopType::Restart);
  // true: runs on unscaled time (time scale 0 does not stop it).
  TweenPtr SetUpdate(bool unscaledTime);
  TweenPtr SetId(int id);
  TweenPtr SetId(std::string id);
  // The key that Tweens::Kill(target) finds the tween by, and the object whose destruction ends it.
  TweenPtr SetTarget(const void* key, Ref<Tracked> life = nullptr);
  // Only for the eye (a spinning arrow, a glow that breathes): a run that draws nothing leaves it
  // where it stands (see Tweens::SetCosmeticShown). Nothing the game decides may read its value.
  TweenPtr SetCosmetic();
  TweenPtr OnStart(Action a);
  TweenPtr OnUpdate(Action a);
  TweenPtr OnStepComplete(Action a);  // after each play of a looping tween
  TweenPtr OnComplete(Action a);
  TweenPtr OnKill(Action a);          // when it ends either way

  // Ends the tween. complete: jump to the goal and run the completion action first.
  void Kill(bool complete = false);
  // Jumps to the goal and completes (a tween that loops for ever jumps to the end of its play).
  void Complete() { Kill(true); }
  void Pause() { m_Paused = true; }
  void Play() { m_Paused = false; }

  bool IsDone() const { return m_Done; }
  bool IsComplete() const { return m_Completed; }
  bool IsPlaying() const { return !m_Done && !m_Paused; }
  bool HasStarted() const { return m_Started; }
  float Duration() const { return m_Duration; }
  float Delay() const { return m_Delay; }
  int Loops() const { return m_Loops; }
  // Start delay plus every play; -1 when it loops for ever.
  double FullDuration() const;
  double Elapsed() const { return m_Elapsed; }
  bool UsesUnscaledTime() const { return m_Unscaled; }
  bool IsCosmetic() const { return m_Cosmetic; }
  int IntId() const { return m_IntId; }
  const std::string& StringId() const { return m_StringId; }
  const void* TargetKey() const { return m_TargetKey; }
  bool TargetGone() const { return m_HasLife && !m_Life; }

  // Service side: advance by dt seconds; false once the tween is done.
  bool Advance(double dt);
  // Puts the tween at an absolute time since it was started (sequences drive their members so).
  void Goto(double elapsed);
  // Back to the moment before its start, putting back the start value it captured (a sequence
  // that plays again from the start).
  void Rewind();
  bool InSequence() const { return m_InSequence; }

 protected:
  virtual void ApplyProgress(float raw, bool forward);
  // The value's own pair; a value tween overrides them to keep its start and goal inline.
  virtual void CaptureStart();
  virtual void ApplyEased(float eased);
  void Finish(bool completed);

  Capture m_Capture;
  Apply m_Apply;
  EaseShape m_Ease;
  float m_Duration;
  float m_Delay = 0;
  int m_Loops = 1;
  LoopType m_LoopType = LoopType::Restart;
  bool m_Unscaled = false;
  bool m_Cosmetic = false;
  int m_IntId = 0;
  std::string m_StringId;
  const void* m_TargetKey = nullptr;
  Ref<Tracked> m_Life;
  bool m_HasLife = false;
  Action m_OnStart, m_OnUpdate, m_OnStepComplete, m_OnComplete, m_OnKill;
  double m_Elapsed = 0;
  long m_Cycle = 0;
  bool m_Captured = false;
  bool m_Started = false;
  bool m_Paused = false;
  bool m_Done = false;
  bool m_Completed = false;
  bool m_InSequence = false;
  friend class Sequence;
};

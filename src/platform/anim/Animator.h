#pragma once
// Animator: plays an AnimatorController on its object. Every frame (FramePhase::Animators, after the
// tweens) it takes the first transition whose conditions hold, advances the state's clip by the
// frame time times its speeds, calls the clip's events whose time it passed, and poses the keyed
// parts of the object.
//
//   animator.SetController(customerGraph);
//   animator.SetOverrideSet(treadmillClips);   // the equipment's own activity clips
//   animator.SetTrigger("StartActivitie");
//   animator.SetFloat("Run", forwardSpeed);
//   animator.speed = 5;                        // the end animation plays fast
//
// A parameter the controller does not have is a logged warning (once per name), never a crash.
// A trigger stays set until a transition uses it (or ResetTrigger). Events come from single-clip
// states; a blend plays its clips' poses only. In a blend, a property that only one of the two clips
// keys is weighed against the part's rest value (what it was before the animator first posed it).
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/anim/AnimatorController.h"
#include "platform/anim/AnimatorOverrideSet.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

class Animator : public Component {
 public:
  float speed = 1;
  bool unscaledTime = false;  // interface figures that play while the game is frozen
  // A pooled character comes back fresh: switched on again, an animator starts over in its
  // default state with its parameters at their defaults, unless it keeps its state.
  bool keepStateOnDisable = false;

  void SetController(ControllerPtr controller);
  const ControllerPtr& Controller() const { return m_Controller; }
  void SetOverrideSet(OverrideSetPtr set);
  const OverrideSetPtr& OverrideSet() const { return m_Overrides; }

  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool HasParameter(const std::string& name) const;

  // Jumps to a state at a normalised time; false for an unknown state.
  bool Play(const std::string& state, float normalizedTime = 0);
  const std::string& CurrentStateName() const;
  bool IsInState(const std::string& state) const { return CurrentStateName() == state; }
  // Time in the current state over its clip's length (past 1 once a clip has played through).
  float NormalizedTime() const;
  // The clip the current state plays, after the override set.
  ClipPtr CurrentClip() const;

  // One step of dt seconds of animation (the phase hook passes the frame time).
  void Advance(float dt);

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  struct Value {
    float f = 0;
    bool b = false;
  };
  const AnimatorState* State() const;
  int Find(const std::string& name, AnimatorParameterType type, const char* what) const;
  bool Holds(const AnimatorTransition& t) const;
  void Enter(const AnimatorState* state, float time);
  void TakeTransition();
  float StateSpeed() const;
  // Seconds of one play of the current blend at its parameter's value: its clips' lengths by weight.
  float BlendDuration() const;
  ClipPtr Resolve(const ClipPtr& clip) const;
  void FireEvents(const AnimationClip& clip, float from, float to, bool inclusiveStart);
  void Pose();
  void PoseClip(const AnimationClip& clip, float time, float weight, bool first);
  void PoseBlend(const AnimationClip& a, float timeA, const AnimationClip& b, float timeB, float weightB);
  // The value a part had before this animator first posed that property of it.
  struct RestValue {
    std::string path;
    ClipProperty property;
    glm::vec3 value;
    glm::quat rotation;
  };
  const RestValue& Rest(const ClipTrack& track, const Transform& part);

  ControllerPtr m_Controller;
  OverrideSetPtr m_Overrides;
  std::vector<Value> m_Values;
  // An index, not a pointer: the controller's list of states may grow after it was set.
  int m_StateIndex = -1;
  float m_Time = 0;
  bool m_JustEntered = false;
  bool m_WasDisabled = false;
  std::vector<RestValue> m_Rest;
  mutable std::set<std::string> m_Warned;
  Subscription m_Hook;
};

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
#include <cstdint>
#include <cstring>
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

  // Whether anyone sees the poses: a run that draws nothing (the autopilot's sims) switches them
  // off, and animators still run their states, times and events but leave the parts where they are.
  static void SetPosesShown(bool shown) { s_PosesShown = shown; }
  static bool PosesShown() { return s_PosesShown; }

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  struct Value {
    float f = 0;
    bool b = false;
  };
  // What the current state plays, worked out once per state (and again when the override set, the
  // controller or the state changes): its clip after the override set, its blend's clips' lengths
  // after it, and the indices of its speed and blend parameters.
  struct Playing {
    int state = -1;
    std::uint64_t links = 0;
    const AnimatorOverrideSet* overrides = nullptr;
    size_t replacements = 0;
    ClipPtr clip;
    std::vector<float> blendLengths, blendThresholds;
    int speedParameter = -1, blendParameter = -1;
    float stateSpeed = 1;
    bool blended = false;  // the state blends clips (it has no clip of its own)
  };
  const AnimatorState* State() const {
    if (!m_Controller || m_StateIndex < 0 || m_StateIndex >= static_cast<int>(m_Controller->states.size())) return nullptr;
    return &m_Controller->states[m_StateIndex];
  }
  int Find(const std::string& name, AnimatorParameterType type, const char* what) const;
  bool Holds(const AnimatorTransition& t, const std::vector<int>& parameters, float normalizedTime) const;
  void Enter(const AnimatorState* state, float time);
  void TakeTransition();
  float StateSpeed(const Playing& p) const;
  // Seconds of one play of the current blend at its parameter's value: its clips' lengths by weight.
  float BlendDuration(const Playing& p) const;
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

  // The controller's names worked out to indices once (and again if the controller grows), so a
  // frame compares numbers: per state the first state of its name, per transition its source
  // (-1: any state, -2: no such state) and target (-1: none) by that, and the parameter of each
  // condition.
  struct Links {
    const AnimatorController* controller = nullptr;
    size_t states = 0, parameters = 0, transitions = 0;
    std::vector<int> stateName;
    std::vector<int> from, to;
    std::vector<std::vector<int>> conditions;
    std::vector<int> fromAny;                   // the transitions from any state, in order
    std::vector<std::vector<int>> fromState;    // per state (by name), its transitions in order
  };
  const Links& Linked();
  const Playing& Current();
  float NormalizedTime(const Playing& p) const;
  // Parts keyed by their path from the object, found again when the tree has changed.
  SceneObject* Part(const std::string& path);

  static inline bool s_PosesShown = true;
  Links m_Links;
  std::uint64_t m_LinksMade = 0;
  Playing m_Playing;
  std::vector<std::pair<std::string, SceneObject*>> m_Parts;
  std::uint64_t m_PartsEpoch = 0;
  ControllerPtr m_Controller;
  OverrideSetPtr m_Overrides;
  std::vector<Value> m_Values;
  // An index, not a pointer: the controller's list of states may grow after it was set.
  int m_StateIndex = -1;
  float m_Time = 0;
  bool m_JustEntered = false;
  bool m_WasDisabled = false;
  // Transitions depend on the parameters, the state and (for exit times) how far the state has
  // played. Most frames change none of them, so a look that took nothing is remembered with what it
  // looked at; the next look happens once a parameter, the state, the controller's links or the
  // override set changes, or the state's time reaches the nearest exit time still ahead.
  void Changed() { ++m_Changes; }
  template <class V>
  void Assign(V& field, V value) {
    if (std::memcmp(&field, &value, sizeof(V)) != 0) Changed();
    field = value;
  }
  struct Quiet {
    std::uint64_t changes = ~std::uint64_t(0);
    std::uint64_t links = 0;
    int state = -1;
    const AnimatorOverrideSet* overrides = nullptr;
    size_t replacements = 0;
    float until = 0;  // the normalised time of the nearest exit time ahead (infinity: none)
  };
  std::uint64_t m_Changes = 0;
  Quiet m_Quiet;
  std::vector<RestValue> m_Rest;
  mutable std::set<std::string> m_Warned;
  Subscription m_Hook;
};

#pragma once
// AnimatorController: the state graph an Animator plays, as data shared by every animator of a
// kind of character or equipment. Parameters (float, bool, trigger) drive transitions; a state
// plays a clip, or blends clips by a float parameter (the idle-to-run blend driven by "Run"); its
// speed may be scaled by a float parameter ("LoopSpeed").
//
//   auto c = std::make_shared<AnimatorController>();
//   c->AddFloat("Run").AddTrigger("StartActivitie").AddTrigger("EndActivitie");
//   c->AddState("Locomotion").BlendBy("Run", {{0, idle}, {1, run}});
//   c->AddState("Activity", activity).speedParameter = "LoopSpeed";
//   c->AddTransition("", "Activity").When("StartActivitie");           // from any state
//   c->AddTransition("Activity", "End").When("EndActivitie");
//   c->AddTransition("End", "Locomotion").AfterExitTime(1);
//
// Transitions switch at once (no cross-fade). The first state added is the default.
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"

enum class AnimatorParameterType { Float, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultFloat = 0;
  bool defaultBool = false;
};

enum class ConditionMode { If, IfNot, Greater, Less };

struct AnimatorCondition {
  std::string parameter;
  ConditionMode mode = ConditionMode::If;
  float threshold = 0;
};

struct BlendChild {
  float threshold;
  ClipPtr clip;
};

struct AnimatorState {
  std::string name;
  ClipPtr clip;                     // a single clip, or
  std::string blendParameter;       // clips blended by this float
  std::vector<BlendChild> blend;    // in threshold order
  float speed = 1;
  std::string speedParameter;       // a float that multiplies the speed, when set

  AnimatorState& BlendBy(std::string parameter, std::vector<BlendChild> children);
};

struct AnimatorTransition {
  std::string from;  // "" for any state
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;  // normalised time of the source state
  bool canTransitionToSelf = false;

  AnimatorTransition& When(std::string parameter, ConditionMode mode = ConditionMode::If, float threshold = 0);
  AnimatorTransition& AfterExitTime(float normalizedTime);
};

class AnimatorController {
 public:
  AnimatorController& AddFloat(std::string name, float defaultValue = 0);
  AnimatorController& AddBool(std::string name, bool defaultValue = false);
  AnimatorController& AddTrigger(std::string name);
  AnimatorState& AddState(std::string name, ClipPtr clip = nullptr);
  AnimatorTransition& AddTransition(std::string from, std::string to);

  const AnimatorState* FindState(const std::string& name) const;
  int ParameterIndex(const std::string& name) const;

  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  std::string defaultState;
};

using ControllerPtr = std::shared_ptr<const AnimatorController>;

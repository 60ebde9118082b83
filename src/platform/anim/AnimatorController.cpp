/*
 * Builds the state graph by appending to plain vectors and returning references, so calls chain.
 * Names are stored as given, with no check for duplicates or unknown ones; both lookups scan from
 * the front, so the first entry of a name wins. References from AddState and AddTransition point
 * into the vectors, so finish configuring one before adding the next.
 */
#include "platform/anim/AnimatorController.h"

AnimatorState& AnimatorState::BlendBy(std::string parameter, std::vector<BlendChild> children) {
  blendParameter = std::move(parameter);
  blend = std::move(children);
  return *this;
}

AnimatorTransition& AnimatorTransition::When(std::string parameter, ConditionMode mode, float threshold) {
  // Conditions accumulate, so chained calls add to the list rather than replace the earlier
  // condition.
  conditions.push_back({std::move(parameter), mode, threshold});
  return *this;
}

AnimatorTransition& AnimatorTransition::AfterExitTime(float normalizedTime) {
  hasExitTime = true;
  exitTime = normalizedTime;
  return *this;
}

AnimatorController& AnimatorController::AddFloat(std::string name, float defaultValue) {
  parameters.push_back({std::move(name), AnimatorParameterType::Float, defaultValue, false});
  return *this;
}

AnimatorController& AnimatorController::AddBool(std::string name, bool defaultValue) {
  parameters.push_back({std::move(name), AnimatorParameterType::Bool, 0, defaultValue});
  return *this;
}

AnimatorController& AnimatorController::AddTrigger(std::string name) {
  parameters.push_back({std::move(name), AnimatorParameterType::Trigger, 0, false});
  return *this;
}

AnimatorState& AnimatorController::AddState(std::string name, ClipPtr clip) {
  // This copy must come before the name is moved into the state below, or the default would be
  // taken from a moved-from string.
  if (states.empty()) defaultState = name;
  AnimatorState s;
  s.name = std::move(name);
  s.clip = std::move(clip);
  states.push_back(std::move(s));
  return states.back();
}

AnimatorTransition& AnimatorController::AddTransition(std::string from, std::string to) {
  AnimatorTransition t;
  t.from = std::move(from);
  t.to = std::move(to);
  transitions.push_back(std::move(t));
  return transitions.back();
}

const AnimatorState* AnimatorController::FindState(const std::string& name) const {
  for (auto& s : states)
    if (s.name == name) return &s;
  return nullptr;
}

// Returns -1 for an unknown name, so check the result before indexing with it.
int AnimatorController::ParameterIndex(const std::string& name) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

/*
 * Runs an AnimatorController's state machine on a scene object. Each frame the phase hook calls
 * Advance, which takes at most one transition, moves m_Time on, fires the clip events passed on
 * the way and poses the object's parts. Parameter values sit in m_Values under the same indices as
 * the controller's parameters. Names are resolved once by Linked, the playing state's data by
 * Current, and a search for transitions that found nothing is remembered in m_Quiet; each of these
 * caches stores what it was made from and is redone when that differs.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/anim/AnimationEvents.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/PortableMath.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace {
// CurrentStateName returns a reference, so the empty name needs an object that outlives the call.
const std::string kNoState;

const char* KindName(AnimatorParameterType t) {
  switch (t) {
    case AnimatorParameterType::Float: return "float";
    case AnimatorParameterType::Bool: return "bool";
    case AnimatorParameterType::Trigger: return "trigger";
  }
  return "";
}
}  // namespace

void Animator::OnEnabled() {
  // Setting the same controller again puts all parameters back to their defaults and enters the
  // default state.
  if (m_WasDisabled && !keepStateOnDisable) SetController(m_Controller);
  m_WasDisabled = false;
  Scene* scene = Object().GetScene();
  if (!scene) return;
  // The hook lives as long as m_Hook holds it; OnDisabled resets it, which stops the per-frame
  // Advance.
  m_Hook = scene->GetEngine().AddPhaseHook(FramePhase::Animators, [this] {
    Advance(unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
  });
}

void Animator::OnDisabled() {
  m_Hook.Reset();
  m_WasDisabled = true;
}

// The values must be filled before a state is entered, as transitions and speeds index into them.
// A null controller, or a default state that is not found, leaves m_StateIndex at -1, and Advance
// then does nothing.
void Animator::SetController(ControllerPtr controller) {
  m_Controller = std::move(controller);
  m_Values.clear();
  m_Warned.clear();
  m_StateIndex = -1;
  Changed();
  if (!m_Controller) return;
  for (auto& p : m_Controller->parameters) m_Values.push_back({p.defaultFloat, p.defaultBool});
  Enter(m_Controller->FindState(m_Controller->defaultState), 0);
}

void Animator::SetOverrideSet(OverrideSetPtr set) {
  m_Overrides = std::move(set);
  Changed();
}

// Gives the parameter's index, or -1 when it is missing or of another type; setters then do
// nothing and getters return 0 or false. Each name is warned about once per controller, whatever
// the reason, so a call made every frame does not flood the log.
int Animator::Find(const std::string& name, AnimatorParameterType type, const char* what) const {
  const int i = m_Controller ? m_Controller->ParameterIndex(name) : -1;
  if (i >= 0 && m_Controller->parameters[i].type == type) return i;
  if (m_Warned.insert(name).second) {
    if (i < 0)
      Log::Warning("Animator on '" + Name() + "' has no parameter '" + name + "'.");
    else
      Log::Warning("Animator on '" + Name() + "': parameter '" + name + "' is not a " + KindName(type) + " (" +
                   what + ").");
  }
  return -1;
}

void Animator::SetFloat(const std::string& name, float value) {
  if (int i = Find(name, AnimatorParameterType::Float, "SetFloat"); i >= 0) Assign(m_Values[i].f, value);
}
float Animator::GetFloat(const std::string& name) const {
  const int i = Find(name, AnimatorParameterType::Float, "GetFloat");
  return i >= 0 ? m_Values[i].f : 0;
}
void Animator::SetBool(const std::string& name, bool value) {
  if (int i = Find(name, AnimatorParameterType::Bool, "SetBool"); i >= 0) Assign(m_Values[i].b, value);
}
bool Animator::GetBool(const std::string& name) const {
  const int i = Find(name, AnimatorParameterType::Bool, "GetBool");
  return i >= 0 && m_Values[i].b;
}
// A trigger is a stored bool that stays set until a transition that tests it is taken or
// ResetTrigger clears it.
void Animator::SetTrigger(const std::string& name) {
  if (int i = Find(name, AnimatorParameterType::Trigger, "SetTrigger"); i >= 0) Assign(m_Values[i].b, true);
}
void Animator::ResetTrigger(const std::string& name) {
  if (int i = Find(name, AnimatorParameterType::Trigger, "ResetTrigger"); i >= 0) Assign(m_Values[i].b, false);
}
bool Animator::HasParameter(const std::string& name) const {
  return m_Controller && m_Controller->ParameterIndex(name) >= 0;
}

bool Animator::Play(const std::string& state, float normalizedTime) {
  const AnimatorState* s = m_Controller ? m_Controller->FindState(state) : nullptr;
  if (!s) {
    Log::Warning("Animator on '" + Name() + "' has no state '" + state + "'.");
    return false;
  }
  Enter(s, 0);
  const ClipPtr clip = CurrentClip();
  // m_Time is in seconds: 0.5 into a clip of 2 seconds gives 1. The state must be entered first,
  // because CurrentClip depends on it and Enter sets the time to 0.
  m_Time = normalizedTime * (clip ? clip->duration : 1);
  return true;
}

const std::string& Animator::CurrentStateName() const { return State() ? State()->name : kNoState; }

ClipPtr Animator::Resolve(const ClipPtr& clip) const { return m_Overrides ? m_Overrides->Resolve(clip) : clip; }

ClipPtr Animator::CurrentClip() const {
  if (!State()) return nullptr;
  if (State()->clip) return Resolve(State()->clip);
  // The first child stands for the whole blend: its length is the unit in which the blend's time
  // is measured.
  if (!State()->blend.empty()) return Resolve(State()->blend.front().clip);
  return nullptr;
}

// Counts whole plays too, so two and a half plays give 2.5. A missing or zero-length clip counts
// as one second long, which avoids a division by zero.
float Animator::NormalizedTime() const {
  const ClipPtr clip = CurrentClip();
  const float d = clip && clip->duration > 0 ? clip->duration : 1;
  return m_Time / d;
}

// Returns the resolved data of the playing state, rebuilt when the state, the links, the override
// set or its number of replacements differs from last time. A controller must be set, since Linked
// dereferences it.
const Animator::Playing& Animator::Current() {
  Linked();
  const AnimatorOverrideSet* overrides = m_Overrides.get();
  const size_t replacements = overrides ? overrides->replacements.size() : 0;
  Playing& p = m_Playing;
  if (p.state == m_StateIndex && p.links == m_LinksMade && p.overrides == overrides && p.replacements == replacements)
    return p;
  p.state = m_StateIndex;
  p.links = m_LinksMade;
  p.overrides = overrides;
  p.replacements = replacements;
  p.clip = CurrentClip();
  p.blendLengths.clear();
  p.blendThresholds.clear();
  p.speedParameter = p.blendParameter = -1;
  p.stateSpeed = 1;
  p.blended = false;
  if (const AnimatorState* s = State()) {
    for (const BlendChild& k : s->blend) {
      const ClipPtr c = Resolve(k.clip);
      // An absent or empty clip counts as one second, so BlendDuration never yields 0 to divide
      // by.
      p.blendLengths.push_back(c && c->duration > 0 ? c->duration : 1.0f);
      p.blendThresholds.push_back(k.threshold);
    }
    p.stateSpeed = s->speed;
    p.blended = !s->clip && !s->blend.empty();
    if (!s->speedParameter.empty()) p.speedParameter = m_Controller->ParameterIndex(s->speedParameter);
    p.blendParameter = m_Controller->ParameterIndex(s->blendParameter);
  }
  return p;
}

float Animator::NormalizedTime(const Playing& p) const {
  const float d = p.clip && p.clip->duration > 0 ? p.clip->duration : 1;
  return m_Time / d;
}

void Animator::Enter(const AnimatorState* state, float time) {
  // The index comes from pointer arithmetic, so `state` has to point into this controller's own
  // list of states.
  m_StateIndex = state && m_Controller ? static_cast<int>(state - m_Controller->states.data()) : -1;
  m_Time = time;
  m_JustEntered = true;
  Changed();
}

// True when the exit time, if there is one, has been reached and every condition is met.
// `parameters` runs parallel to t.conditions and holds each condition's parameter index.
bool Animator::Holds(const AnimatorTransition& t, const std::vector<int>& parameters, float normalizedTime) const {
  if (t.hasExitTime && normalizedTime < t.exitTime) return false;
  if (!t.hasExitTime && t.conditions.empty()) return false;  // would fire every frame
  for (size_t k = 0; k < t.conditions.size(); ++k) {
    const AnimatorCondition& c = t.conditions[k];
    const int i = parameters[k];
    // A condition on an unknown parameter blocks its transition for good.
    if (i < 0) return false;
    const Value& v = m_Values[i];
    const bool isFloat = m_Controller->parameters[i].type == AnimatorParameterType::Float;
    switch (c.mode) {
      case ConditionMode::If:
        if (!v.b) return false;
        break;
      case ConditionMode::IfNot:
        if (v.b) return false;
        break;
      case ConditionMode::Greater:
        // Both comparisons are strict and apply to floats only: at a threshold of 0.5, a value of
        // exactly 0.5 meets neither Greater nor Less.
        if (!isFloat || !(v.f > c.threshold)) return false;
        break;
      case ConditionMode::Less:
        if (!isFloat || !(v.f < c.threshold)) return false;
        break;
    }
  }
  return true;
}

// Turns the names in the controller's transitions into indices, so that the per-frame search
// compares no strings. The tables are rebuilt when the controller's address or the size of one of
// its lists changes.
const Animator::Links& Animator::Linked() {
  const AnimatorController& c = *m_Controller;
  Links& l = m_Links;
  if (l.controller == &c && l.states == c.states.size() && l.parameters == c.parameters.size() &&
      l.transitions == c.transitions.size())
    return l;
  // Current and TakeTransition compare this count, so raising it also makes them discard what they
  // derived from the old links.
  ++m_LinksMade;
  l.controller = &c;
  l.states = c.states.size();
  l.parameters = c.parameters.size();
  l.transitions = c.transitions.size();
  auto stateOf = [&](const std::string& name) {
    const AnimatorState* s = c.FindState(name);
    return s ? static_cast<int>(s - c.states.data()) : -1;
  };
  l.stateName.clear();
  // States that share a name all map to the one index FindState gives for it, the same index that
  // transitions use.
  for (auto& s : c.states) l.stateName.push_back(stateOf(s.name));
  l.from.clear();
  l.to.clear();
  l.conditions.clear();
  l.fromAny.clear();
  l.fromState.assign(c.states.size(), {});
  for (auto& t : c.transitions) {
    const int k = static_cast<int>(l.from.size());
    // An empty source means any state (-1). An unknown source gets -2, which puts the transition
    // in neither list, so it is never tried.
    l.from.push_back(t.from.empty() ? -1 : (stateOf(t.from) < 0 ? -2 : stateOf(t.from)));
    l.to.push_back(stateOf(t.to));
    std::vector<int> parameters;
    for (auto& k : t.conditions) parameters.push_back(c.ParameterIndex(k.parameter));
    l.conditions.push_back(std::move(parameters));
    if (l.from.back() == -1) l.fromAny.push_back(k);
    if (l.from.back() >= 0) l.fromState[l.from.back()].push_back(k);
  }
  return l;
}

// Takes the first transition that holds, at most one per call. When none does, m_Quiet records
// that nothing can happen before `until`, and later calls return early as long as the rest of what
// it recorded still matches.
void Animator::TakeTransition() {
  const Links& l = Linked();
  const AnimatorOverrideSet* overrides = m_Overrides.get();
  const size_t replacements = overrides ? overrides->replacements.size() : 0;
  float normalizedTime = -1;  // worked out when a transition first needs it
  auto timeNow = [&] {
    if (normalizedTime < 0) normalizedTime = NormalizedTime(Current());
    return normalizedTime;
  };
  const Quiet& q = m_Quiet;
  // The infinity test comes first so that the time is not worked out when no exit time is pending.
  // With a single exit time of 0.9 ahead, calls return here until the normalised time reaches 0.9.
  if (q.changes == m_Changes && q.links == m_LinksMade && q.state == m_StateIndex && q.overrides == overrides &&
      q.replacements == replacements && (std::isinf(q.until) || timeNow() < q.until))
    return;
  const int current = State() ? l.stateName[m_StateIndex] : -3;
  float until = std::numeric_limits<float>::infinity();
  // Transitions from any state come first, then those of the current state, each in their order.
  static const std::vector<int> kNone;
  for (int pass = 0; pass < 2; ++pass) {
    for (int k : pass == 0 ? l.fromAny : (State() ? l.fromState[current] : kNone)) {
      const AnimatorTransition& t = m_Controller->transitions[k];
      const bool any = pass == 0;
      // A transition from any state would otherwise restart its own target every time its
      // conditions hold.
      if (any && State() && l.to[k] == current && !t.canTransitionToSelf) continue;
      // Only exit times still ahead limit the quiet period; a transition past its exit time is
      // held back by its conditions, which time alone does not change.
      if (t.hasExitTime && timeNow() < t.exitTime) until = std::min(until, t.exitTime);
      if (!Holds(t, l.conditions[k], t.hasExitTime ? timeNow() : 0)) continue;
      if (l.to[k] < 0) continue;
      // Taking a transition uses up the triggers it tests; triggers that only other transitions
      // test stay set.
      for (int i : l.conditions[k])
        if (m_Controller->parameters[i].type == AnimatorParameterType::Trigger) m_Values[i].b = false;
      Enter(&m_Controller->states[l.to[k]], 0);
      return;
    }
  }
  m_Quiet = {m_Changes, m_LinksMade, m_StateIndex, overrides, replacements, until};
}

// The factors multiply: an animator speed of 1, a state speed of 1.5 and a parameter value of 2
// give 3. A speed parameter that is unset or unknown is left out.
float Animator::StateSpeed(const Playing& p) const {
  float s = speed * p.stateSpeed;
  if (p.speedParameter >= 0) s *= m_Values[p.speedParameter].f;
  return s;
}

void Animator::FireEvents(const AnimationClip& clip, float from, float to, bool inclusiveStart) {
  SceneObject& o = Object();
  Ref<Component> self(this);
  const AnimatorState* state = State();
  for (auto& e : clip.events) {
    const bool hit = inclusiveStart ? (e.time >= from && e.time <= to) : (e.time > from && e.time <= to);
    if (!hit) continue;
    AnimationEvents::Dispatch(o, e, clip.name);
    // An event may disable or destroy the animator, or move it to another state.
    if (!self || !IsActiveAndEnabled() || State() != state) return;
  }
}

// Transitions are taken before time moves, so a newly entered state already plays during this
// step. Events fire before posing, so the pose shows whatever state they leave behind.
void Animator::Advance(float dt) {
  if (!m_Controller || !State()) return;
  TakeTransition();
  if (!State()) return;
  const Playing& playing = Current();
  const AnimationClip* clip = playing.clip.get();
  // A blend's clips keep step with one another: its time runs at the pace of their mix, so a walk
  // blended into a run quickens its steps as the character speeds up.
  float step = dt * StateSpeed(playing);
  // m_Time is measured in the first child's clip. If that lasts 1 second and the mix 0.8, the step
  // grows by 1.25, so one round of the blend takes 0.8 seconds.
  if (playing.blended && clip && clip->duration > 0) step *= clip->duration / BlendDuration(playing);
  const float from = m_Time;
  const AnimatorState* state = State();
  const bool entered = m_JustEntered;
  // Cleared before the events run, because an event that enters another state sets it again for
  // that state's first step.
  m_JustEntered = false;
  // A negative speed holds the time still and does not play backwards.
  m_Time += std::max(0.0f, step);
  if (clip && clip->duration > 0 && !clip->events.empty() && !playing.blended) {
    // Kept while its events run: one of them may change the state or the override set.
    const ClipPtr keep = playing.clip;
    const float d = clip->duration;
    if (clip->loop) {
      // Each play passed in this step fires its events once; a new play starts at its time 0.
      double playStart = std::floor(from / d) * d;
      float lo = static_cast<float>(from - playStart);
      bool inclusive = entered;
      // The limit bounds the work when a very short clip meets a very long step, and the state
      // test stops the loop once an event has moved the animator on.
      for (int plays = 0; plays < 1000 && State() == state; ++plays) {
        const double playEnd = playStart + d;
        const float hi = m_Time < playEnd ? static_cast<float>(m_Time - playStart) : d;
        FireEvents(*clip, lo, hi, inclusive);
        if (m_Time < playEnd) break;
        playStart = playEnd;
        lo = 0;
        inclusive = true;
      }
    } else if (from <= d) {
      // The range ends at the clip's length; once the time has passed that, no further events
      // fire.
      FireEvents(*clip, from, std::min(m_Time, d), entered);
    }
  }
  // Time, transitions and events go on even while poses are not shown.
  if (State() && s_PosesShown) Pose();
}

// Gives the length of one round of the blend at the parameter's current value. With thresholds 0
// and 2, lengths 1 and 0.6 and a value of 0.5, the weight is 0.25 and the length 0.9. Thresholds
// must be in rising order and there must be at least one child.
float Animator::BlendDuration(const Playing& p) const {
  const auto& kids = p.blendThresholds;
  const float v = p.blendParameter >= 0 ? m_Values[p.blendParameter].f : 0;
  size_t hi = 0;
  while (hi < kids.size() && kids[hi] < v) ++hi;
  const auto& length = p.blendLengths;
  // At or below the first threshold, or above the last, the end clip's own length counts.
  if (hi == 0 || hi == kids.size()) return length[hi == 0 ? 0 : kids.size() - 1];
  const float span = kids[hi] - kids[hi - 1];
  const float wb = span > 0 ? (v - kids[hi - 1]) / span : 1;
  return length[hi - 1] * (1 - wb) + length[hi] * wb;
}

void Animator::Pose() {
  if (State()->clip) {
    const ClipPtr clip = Resolve(State()->clip);
    const float d = clip->duration > 0 ? clip->duration : 1;
    // A looping clip wraps round to its start, while others hold their last pose.
    const float t = clip->loop ? std::fmod(m_Time, d) : std::min(m_Time, d);
    PoseClip(*clip, t, 1, true);
    return;
  }
  if (State()->blend.empty()) return;
  // Weights of the two children either side of the parameter's value.
  const int pi = m_Controller->ParameterIndex(State()->blendParameter);
  const float v = pi >= 0 ? m_Values[pi].f : 0;
  const auto& kids = State()->blend;
  size_t hi = 0;
  while (hi < kids.size() && kids[hi].threshold < v) ++hi;
  const float norm = NormalizedTime();
  // All children share one phase: at a normalised time of 2.25, a looping clip of 0.8 seconds is
  // sampled at 0.2. Clips that do not loop stop at their end.
  auto timeIn = [&](const AnimationClip& c) {
    const float n = c.loop ? norm - std::floor(norm) : std::min(norm, 1.0f);
    return n * c.duration;
  };
  if (kids.size() == 1) {
    if (ClipPtr c = Resolve(kids[0].clip)) PoseClip(*c, timeIn(*c), 1, true);
    return;
  }
  // Past either end the end clip plays alone, its neighbour's own properties back at rest.
  float wb = hi == 0 ? 0 : 1;
  // Brings the index back to a valid pair once the weight is chosen: 0 becomes the first pair at
  // weight 0, and a value past the last threshold becomes the last pair at weight 1.
  hi = std::clamp<size_t>(hi, 1, kids.size() - 1);
  const auto& a = kids[hi - 1];
  const auto& b = kids[hi];
  const float span = b.threshold - a.threshold;
  if (v > a.threshold && v <= b.threshold) wb = span > 0 ? (v - a.threshold) / span : 1;
  const ClipPtr ca = Resolve(a.clip), cb = Resolve(b.clip);
  if (ca && cb) {
    PoseBlend(*ca, timeIn(*ca), *cb, timeIn(*cb), wb);
  } else if (ClipPtr c = ca ? ca : cb) {
    PoseClip(*c, timeIn(*c), 1, true);
  }
}

// Remembers what a part looked like the first time a track touched it, and returns that same value
// ever after. It must therefore be called before the part is moved, as both posing methods do.
const Animator::RestValue& Animator::Rest(const ClipTrack& track, const Transform& part) {
  for (const RestValue& r : m_Rest)
    if (r.property == track.property && r.path == track.path) return r;
  const glm::vec3 v = track.property == ClipProperty::LocalScale ? part.LocalScale() : part.LocalPosition();
  m_Rest.push_back({track.path, track.property, v, part.LocalRotation()});
  return m_Rest.back();
}

// Where only one clip keys a property, the other side uses the rest value: a scale of 1.2 in `a`,
// a rest of 1 and a weightB of 0.25 give 1.15. Without it, the part would keep its last pose as
// the keying clip fades out.
void Animator::PoseBlend(const AnimationClip& a, float timeA, const AnimationClip& b, float timeB, float weightB) {
  auto keyedIn = [](const AnimationClip& c, const ClipTrack& t) -> const ClipTrack* {
    for (const ClipTrack& o : c.tracks)
      if (o.property == t.property && o.path == t.path) return &o;
    return nullptr;
  };
  // Every property either clip keys, once: a's tracks with their partners in b, then b's own.
  auto pose = [&](const ClipTrack* ta, const ClipTrack* tb) {
    const ClipTrack& any = ta ? *ta : *tb;
    SceneObject* part = any.path.empty() ? &Object() : Object().Find(any.path);
    if (!part) return;
    Transform& t = part->GetTransform();
    const RestValue& rest = Rest(any, t);
    if (any.property == ClipProperty::LocalEulerAngles) {
      // Angles become rotations before they are mixed, so the blend runs between two orientations
      // and not angle by angle.
      const glm::quat qa = ta ? Transform::FromEuler(AnimationClip::Sample(*ta, timeA)) : rest.rotation;
      const glm::quat qb = tb ? Transform::FromEuler(AnimationClip::Sample(*tb, timeB)) : rest.rotation;
      t.SetLocalRotation(PortableMath::Slerp(qa, qb, weightB));
      return;
    }
    const glm::vec3 va = ta ? AnimationClip::Sample(*ta, timeA) : rest.value;
    const glm::vec3 vb = tb ? AnimationClip::Sample(*tb, timeB) : rest.value;
    const glm::vec3 v = glm::mix(va, vb, weightB);
    if (any.property == ClipProperty::LocalScale)
      t.SetLocalScale(v);
    else
      t.SetLocalPosition(v);
  };
  for (const ClipTrack& ta : a.tracks) pose(&ta, keyedIn(b, ta));
  for (const ClipTrack& tb : b.tracks)
    if (!keyedIn(a, tb)) pose(nullptr, &tb);
}

// With `first` the sampled value replaces the part's own, scaled by the weight; without it, the
// value is laid over what is already there. Tracks whose part is not found are skipped.
void Animator::PoseClip(const AnimationClip& clip, float time, float weight, bool first) {
  for (auto& track : clip.tracks) {
    SceneObject* part = track.path.empty() ? &Object() : Part(track.path);
    if (!part) continue;
    Transform& t = part->GetTransform();
    Rest(track, t);  // a blend later weighs against what the part was before any clip moved it
    const glm::vec3 v = AnimationClip::Sample(track, time);
    switch (track.property) {
      case ClipProperty::LocalPosition:
        t.SetLocalPosition(first ? v * weight : t.LocalPosition() + v * weight);
        break;
      case ClipProperty::LocalScale:
        t.SetLocalScale(first ? v * weight : t.LocalScale() + v * weight);
        break;
      case ClipProperty::LocalEulerAngles: {
        const glm::quat q = Transform::FromEuler(v);
        t.SetLocalRotation(first ? (weight >= 1 ? q : PortableMath::Slerp(glm::quat(1, 0, 0, 0), q, weight))
                                 : PortableMath::Slerp(t.LocalRotation(), q, weight));
        break;
      }
    }
  }
}

// Caches the lookup by path, and a failed one too, so a missing part is not searched for every
// frame. Any change of StructureEpoch empties the cache, since the stored pointers hold only for
// the structure they were found in.
SceneObject* Animator::Part(const std::string& path) {
  if (m_PartsEpoch != SceneObject::StructureEpoch()) {
    m_Parts.clear();
    m_PartsEpoch = SceneObject::StructureEpoch();
  }
  for (auto& [p, part] : m_Parts)
    if (p == path) return part;
  SceneObject* part = Object().Find(path);
  m_Parts.emplace_back(path, part);
  return part;
}

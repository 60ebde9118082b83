#include "content/prefabs/VisitClips.h"

#include <map>
#include <memory>

namespace VisitClips {
namespace {
using P = ClipProperty;
constexpr float kStart = 0.6f, kLoop = 1.0f, kEnd = 1.0f;

std::shared_ptr<AnimationClip> Clip(const char* name, float duration, bool loop) {
  return std::make_shared<AnimationClip>(name, duration, loop);
}

// The generic clips of the customer graph; equipment sets replace them by these names.
ClipPtr GenericStart() {
  static ClipPtr c = [] {
    auto c = Clip("ActivityStart", kStart, false);
    c->Key("Body", P::LocalScale, 0, glm::vec3(1)).Key("Body", P::LocalScale, kStart, glm::vec3(1.04f, 0.96f, 1.04f));
    return ClipPtr(c);
  }();
  return c;
}
ClipPtr GenericLoop() {
  static ClipPtr c = [] {
    auto c = Clip("ActivityLoop", kLoop, true);
    c->Key("Body", P::LocalPosition, 0, {0, 0, 0}).Key("Body", P::LocalPosition, 0.5f, {0, 0.08f, 0}).Key("Body", P::LocalPosition, 1, {0, 0, 0});
    return ClipPtr(c);
  }();
  return c;
}
// Every end of an activity puts the speed back and then lets the customer get up and go on.
void EndEvents(AnimationClip& c) {
  c.Event(c.duration * 0.9f, "ResetAnimationSpeed");
  c.Event(c.duration, "LeaveGymActivation");
}
ClipPtr GenericEnd() {
  static ClipPtr c = [] {
    auto c = Clip("ActivityEnd", kEnd, false);
    c->Key("Body", P::LocalPosition, 0, {0, 0.1f, 0}).Key("Body", P::LocalPosition, kEnd, {0, 0, 0});
    c->Key("Body", P::LocalEulerAngles, 0, {0, 0, 0}).Key("Body", P::LocalEulerAngles, kEnd, {0, 0, 0});
    EndEvents(*c);
    return ClipPtr(c);
  }();
  return c;
}

// A pose for an activity: where the body goes on the machine, how it leans, and how it moves
// through one repetition.
struct Pose {
  glm::vec3 at, lean, bobAt, bobLean;
  float repetition;
};

Pose PoseOf(InteractiveObjectEnum kind) {
  switch (kind) {
    case InteractiveObjectEnum::WeightBar_Bench: return {{0, 0.55f, 1.0f}, {-80, 0, 0}, {0, 0.6f, 1.0f}, {-80, 0, 0}, 1.0f};
    case InteractiveObjectEnum::Tredmil: return {{0, 0.32f, 1.0f}, {8, 0, 0}, {0, 0.44f, 1.0f}, {12, 0, 0}, 0.45f};
    case InteractiveObjectEnum::DumbelBench: return {{0, 0.1f, 0.9f}, {-10, 0, 0}, {0, 0.16f, 0.9f}, {-20, 0, 0}, 1.0f};
    case InteractiveObjectEnum::PullUp: return {{0, 0.5f, 1.2f}, {0, 0, 0}, {0, 0.95f, 1.2f}, {0, 0, 0}, 1.1f};
    case InteractiveObjectEnum::Bicycle: return {{0, 0.2f, 1.0f}, {15, 0, 0}, {0, 0.26f, 1.0f}, {20, 0, 0}, 0.5f};
    case InteractiveObjectEnum::BackMachine: return {{0, 0.1f, 0.9f}, {25, 0, 0}, {0, 0.1f, 0.9f}, {50, 0, 0}, 1.2f};
    case InteractiveObjectEnum::Shower: return {{0, 0, 0.4f}, {0, 0, 0}, {0, 0.03f, 0.4f}, {0, 25, 0}, 1.4f};
  }
  return {};
}

std::shared_ptr<const AnimatorOverrideSet> SetOf(InteractiveObjectEnum kind) {
  const Pose p = PoseOf(kind);
  const bool shower = kind == InteractiveObjectEnum::Shower;
  auto start = Clip("Start", kStart, false);
  start->Key("Body", P::LocalPosition, 0, {0, 0, 0}).Key("Body", P::LocalPosition, kStart, p.at);
  start->Key("Body", P::LocalEulerAngles, 0, {0, 0, 0}).Key("Body", P::LocalEulerAngles, kStart, p.lean);
  if (shower) start->Event(kStart * 0.8f, "GoToShower");
  auto loop = Clip("Loop", p.repetition, true);
  loop->Key("Body", P::LocalPosition, 0, p.at).Key("Body", P::LocalPosition, p.repetition / 2, p.bobAt).Key("Body", P::LocalPosition, p.repetition, p.at);
  loop->Key("Body", P::LocalEulerAngles, 0, p.lean).Key("Body", P::LocalEulerAngles, p.repetition / 2, p.bobLean).Key("Body", P::LocalEulerAngles, p.repetition, p.lean);
  auto end = Clip("End", kEnd, false);
  end->Key("Body", P::LocalPosition, 0, p.at).Key("Body", P::LocalPosition, kEnd * 0.6f, {0, 0, 0});
  end->Key("Body", P::LocalEulerAngles, 0, p.lean).Key("Body", P::LocalEulerAngles, kEnd * 0.6f, {0, 0, 0});
  if (shower) {
    // Dressed again, in a puff, before the customer walks out.
    end->Event(kEnd * 0.3f, "EndShower");
    end->Event(kEnd * 0.3f, "ShowerEndParticals");
  }
  EndEvents(*end);
  auto set = std::make_shared<AnimatorOverrideSet>("Customer" + std::to_string(int(kind)));
  set->Replace("ActivityStart", start).Replace("ActivityLoop", loop).Replace("ActivityEnd", end);
  return set;
}

// The moving part of a machine through one repetition of its exercise.
void MovingPart(InteractiveObjectEnum kind, AnimationClip& loop) {
  const float d = loop.duration;
  auto bounce = [&](glm::vec3 a, glm::vec3 b) {
    loop.Key("Moving", P::LocalPosition, 0, a).Key("Moving", P::LocalPosition, d / 2, b).Key("Moving", P::LocalPosition, d, a);
  };
  switch (kind) {
    // The bar rests on the uprights at the head end and is pressed from the chest to arm's length.
    case InteractiveObjectEnum::WeightBar_Bench: bounce({0, 1.22f, -0.55f}, {0, 0.85f, -0.4f}); break;
    case InteractiveObjectEnum::Tredmil: bounce({0, 0.31f, 0.1f}, {0, 0.31f, -0.5f}); break;
    case InteractiveObjectEnum::DumbelBench: bounce({0, 0.75f, 1.0f}, {0, 1.35f, 1.0f}); break;
    case InteractiveObjectEnum::PullUp: bounce({0, 2.3f, 0}, {0, 2.3f, 0.04f}); break;
    case InteractiveObjectEnum::Bicycle:
      loop.Key("Moving", P::LocalEulerAngles, 0, {0, 0, 0}).Key("Moving", P::LocalEulerAngles, d, {360, 0, 0});
      break;
    case InteractiveObjectEnum::BackMachine: bounce({0, 0.2f, -0.65f}, {0, 0.75f, -0.65f}); break;
    case InteractiveObjectEnum::Shower:
      loop.Key("Moving", P::LocalEulerAngles, 0, {0, 0, 0}).Key("Moving", P::LocalEulerAngles, d / 2, {8, 0, 0}).Key("Moving", P::LocalEulerAngles, d, {0, 0, 0});
      break;
  }
}

std::shared_ptr<AnimatorController> Graph(ClipPtr idle, ClipPtr start, ClipPtr loop, ClipPtr end) {
  auto c = std::make_shared<AnimatorController>();
  c->AddFloat("LoopSpeed", 1).AddTrigger("StartActivitie").AddTrigger("EndActivitie");
  c->AddState("Idle", std::move(idle));
  c->AddState("Start", std::move(start));
  c->AddState("Loop", std::move(loop)).speedParameter = "LoopSpeed";
  c->AddState("End", std::move(end));
  c->AddTransition("", "Start").When("StartActivitie");
  c->AddTransition("Start", "Loop").AfterExitTime(1);
  c->AddTransition("Start", "End").When("EndActivitie");
  c->AddTransition("Loop", "End").When("EndActivitie");
  c->AddTransition("End", "Idle").AfterExitTime(1);
  return c;
}
}  // namespace

ControllerPtr CustomerController() {
  static ControllerPtr c = [] {
    auto idle = Clip("Idle", 2, true);
    idle->Key("Body", P::LocalScale, 0, glm::vec3(1)).Key("Body", P::LocalScale, 1, {1.02f, 0.99f, 1.02f}).Key("Body", P::LocalScale, 2, glm::vec3(1));
    idle->Key("Body", P::LocalPosition, 0, {0, 0, 0}).Key("Body", P::LocalEulerAngles, 0, {0, 0, 0});
    auto walk = Clip("Walk", 0.5f, true);
    walk->Key("Body", P::LocalPosition, 0, {0, 0, 0}).Key("Body", P::LocalPosition, 0.125f, {0, 0.07f, 0})
        .Key("Body", P::LocalPosition, 0.25f, {0, 0, 0}).Key("Body", P::LocalPosition, 0.375f, {0, 0.07f, 0})
        .Key("Body", P::LocalPosition, 0.5f, {0, 0, 0});
    walk->Key("Body", P::LocalEulerAngles, 0, {0, 0, -4}).Key("Body", P::LocalEulerAngles, 0.25f, {0, 0, 4}).Key("Body", P::LocalEulerAngles, 0.5f, {0, 0, -4});
    auto c = Graph(nullptr, GenericStart(), GenericLoop(), GenericEnd());
    c->AddFloat("Run");
    c->states.front().name = "Locomotion";
    c->states.front().BlendBy("Run", {{0, idle}, {2, walk}});
    c->defaultState = "Locomotion";
    for (auto& t : c->transitions) if (t.to == "Idle") t.to = "Locomotion";
    return ControllerPtr(c);
  }();
  return c;
}

OverrideSetPtr DefaultCustomerSet() {
  static OverrideSetPtr s = std::make_shared<AnimatorOverrideSet>("Walking");
  return s;
}

ActivitieAnimationsPtr CustomerActivitySets() {
  static ActivitieAnimationsPtr a = [] {
    auto a = std::make_shared<ActivitieAnimations>();
    for (int k = 0; k <= int(InteractiveObjectEnum::BackMachine); ++k) {
      const auto kind = static_cast<InteractiveObjectEnum>(k);
      a->entries.push_back({kind, SetOf(kind)});
    }
    return ActivitieAnimationsPtr(a);
  }();
  return a;
}

ControllerPtr EquipmentController(InteractiveObjectEnum kind) {
  static std::map<InteractiveObjectEnum, ControllerPtr> made;
  if (auto it = made.find(kind); it != made.end()) return it->second;
  const bool shower = kind == InteractiveObjectEnum::Shower;
  const Pose p = PoseOf(kind);
  auto idle = Clip("Idle", 1, true);
  auto loop = Clip("Loop", p.repetition, true);
  MovingPart(kind, *loop);
  if (!loop->tracks.empty()) idle->tracks.push_back({loop->tracks[0].path, loop->tracks[0].property, {loop->tracks[0].keys[0]}});
  auto start = Clip("Start", kStart, false);
  auto end = Clip("End", kEnd, false);
  if (shower) {
    start->Event(0.1f, "ActivateShowerWater");
    start->Event(0.3f, "IncreaseUsingCount");
    end->Event(0.1f, "DisableShowerWater");
    end->Event(0.3f, "ActivateCostumerTips");
    end->Event(0.6f, "RepairItemActivation");
  } else {
    // The training starts once the customer is in place; at the end the use is counted, a
    // breakdown raises the repair spot, and the machine is free when its customer has got up.
    start->Event(kStart * 0.8f, "AcivateTrainingArea");
    end->Event(0.2f, "IncreaseUsingCount");
    end->Event(0.5f, "RepairItemActivation");
    end->Event(kEnd * 0.95f, "EnvironmentUsingFinish");
  }
  ControllerPtr c = Graph(idle, start, loop, end);
  made[kind] = c;
  return c;
}

namespace {
// The owner's limbs, keyed by the clips below.
constexpr const char* kLegL = "Body/Figure/LegL";
constexpr const char* kLegR = "Body/Figure/LegR";
constexpr const char* kArmL = "Body/Figure/ArmL";
constexpr const char* kArmR = "Body/Figure/ArmR";

// One cycle of steps (two strides) lasting `cycle` seconds: legs swinging `leg` degrees either
// side, the arms against them, the body rising `bob` at each step and leaning forward `lean`.
ClipPtr Stride(const char* name, float cycle, float leg, float arm, float bob, float lean) {
  auto c = Clip(name, cycle, true);
  const float h = cycle / 2;
  auto swing = [&](const char* path, float amount) {
    c->Key(path, P::LocalEulerAngles, 0, {amount, 0, 0}).Key(path, P::LocalEulerAngles, h, {-amount, 0, 0})
        .Key(path, P::LocalEulerAngles, cycle, {amount, 0, 0});
  };
  swing(kLegL, leg);
  swing(kLegR, -leg);
  swing(kArmL, -arm);
  swing(kArmR, arm);
  c->Key("Body", P::LocalPosition, 0, {0, 0, 0}).Key("Body", P::LocalPosition, h / 2, {0, bob, 0})
      .Key("Body", P::LocalPosition, h, {0, 0, 0}).Key("Body", P::LocalPosition, h * 1.5f, {0, bob, 0})
      .Key("Body", P::LocalPosition, cycle, {0, 0, 0});
  c->Key("Body", P::LocalEulerAngles, 0, {lean, 0, 0});
  return c;
}

// Standing at work: legs straight, the body where it stands.
void Planted(AnimationClip& c) {
  c.Key(kLegL, P::LocalEulerAngles, 0, {0, 0, 0}).Key(kLegR, P::LocalEulerAngles, 0, {0, 0, 0});
  c.Key("Body", P::LocalPosition, 0, {0, 0, 0});
}
}  // namespace

ControllerPtr PlayerController() {
  static ControllerPtr c = [] {
    auto idle = Clip("Idle", 2, true);
    idle->Key("Body", P::LocalScale, 0, glm::vec3(1)).Key("Body", P::LocalScale, 1, {1.02f, 0.98f, 1.02f}).Key("Body", P::LocalScale, 2, glm::vec3(1));
    idle->Key(kArmL, P::LocalEulerAngles, 0, {0, 0, 4}).Key(kArmL, P::LocalEulerAngles, 1, {0, 0, 7}).Key(kArmL, P::LocalEulerAngles, 2, {0, 0, 4});
    idle->Key(kArmR, P::LocalEulerAngles, 0, {0, 0, -4}).Key(kArmR, P::LocalEulerAngles, 1, {0, 0, -7}).Key(kArmR, P::LocalEulerAngles, 2, {0, 0, -4});
    // The feet keep pace with the floor: a leg of 0.75 m (the owner's size) swinging a degrees either
    // side carries the body 4 x 0.75 x sin(a) per cycle; at the walk (half the stick, 2.5 m/s) that is
    // 28 degrees in 0.56 s, at the run (5 m/s) 40 degrees in 0.39 s.
    ClipPtr walk = Stride("Walk", 0.56f, 28, 22, 0.04f, 3);
    ClipPtr run = Stride("Run", 0.39f, 40, 50, 0.1f, 10);
    // Coaching: standing by the machine, pumping one fist and then the other.
    auto coach = Clip("Coach", 0.6f, true);
    coach->Key("Body", P::LocalEulerAngles, 0, {0, -12, 0}).Key("Body", P::LocalEulerAngles, 0.3f, {0, 12, 0}).Key("Body", P::LocalEulerAngles, 0.6f, {0, -12, 0});
    coach->Key(kArmL, P::LocalEulerAngles, 0, {-150, 0, 0}).Key(kArmL, P::LocalEulerAngles, 0.3f, {-40, 0, 0}).Key(kArmL, P::LocalEulerAngles, 0.6f, {-150, 0, 0});
    coach->Key(kArmR, P::LocalEulerAngles, 0, {-40, 0, 0}).Key(kArmR, P::LocalEulerAngles, 0.3f, {-150, 0, 0}).Key(kArmR, P::LocalEulerAngles, 0.6f, {-40, 0, 0});
    Planted(*coach);
    // Repairing: bent over the machine, striking with the wrench in the left hand.
    auto fix = Clip("Fix", 0.5f, true);
    fix->Key("Body", P::LocalEulerAngles, 0, {10, 0, 0}).Key("Body", P::LocalEulerAngles, 0.25f, {22, 0, 0}).Key("Body", P::LocalEulerAngles, 0.5f, {10, 0, 0});
    fix->Key(kArmL, P::LocalEulerAngles, 0, {-100, 0, 0}).Key(kArmL, P::LocalEulerAngles, 0.25f, {-40, 0, 0}).Key(kArmL, P::LocalEulerAngles, 0.5f, {-100, 0, 0});
    fix->Key(kArmR, P::LocalEulerAngles, 0, {-20, 0, -10});
    Planted(*fix);
    auto c = std::make_shared<AnimatorController>();
    c->AddFloat("Run").AddBool("Training").AddBool("StartFixing");
    // "Run" follows the stick's deflection: 0 standing, 0.5 a walk, 1 the full run.
    c->AddState("Locomotion").BlendBy("Run", {{0, idle}, {0.5f, walk}, {1, run}});
    c->AddState("Coaching", coach);
    c->AddState("Fixing", fix);
    c->AddTransition("Locomotion", "Coaching").When("Training");
    c->AddTransition("Coaching", "Locomotion").When("Training", ConditionMode::IfNot);
    c->AddTransition("Locomotion", "Fixing").When("StartFixing");
    c->AddTransition("Fixing", "Locomotion").When("StartFixing", ConditionMode::IfNot);
    return ControllerPtr(c);
  }();
  return c;
}

}  // namespace VisitClips

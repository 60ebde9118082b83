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

// The customer's limbs, hanging from its body at the joints (VisitPrefabs::Customer).
constexpr const char* kCustomerLegL = "Body/LegL";
constexpr const char* kCustomerLegR = "Body/LegR";
constexpr const char* kCustomerArmL = "Body/ArmL";
constexpr const char* kCustomerArmR = "Body/ArmR";

// How the limbs sit: each joint's turn (degrees; a limb hangs straight down at zero, a negative x
// swings it forward) and how far the arms reach (1 straight, less as the elbows bend).
struct Limbs {
  glm::vec3 armL{0}, armR{0}, legL{0}, legR{0};
  float reach = 1;
};

// A pose for an activity: where the body goes on the machine, how it leans and how its limbs sit,
// and where all of that is halfway through one repetition.
struct Pose {
  glm::vec3 at, lean;
  Limbs limbs;
  glm::vec3 bobAt, bobLean;
  Limbs bobLimbs;
  float repetition;
};

// The customer stands at the machine's use place, 1.6 in front of it and facing it; a point of the
// machine (its own x, height, z) is then here in the customer's own frame.
glm::vec3 OnMachine(float x, float y, float z) { return {-x, y, 1.6f - z}; }

// The poses put the body where the machine's parts are (VisitKit's meshes): the numbers below are
// worked from the figure's joints (hips 0.67 and shoulders 1.32 above the feet, arms 0.67 long) and
// the machine's pads, bars and handles.
Pose PoseOf(InteractiveObjectEnum kind) {
  switch (kind) {
    case InteractiveObjectEnum::WeightBar_Bench: {
      // On its back along the bench, head to the uprights, shoulders under the bar; the feet down on
      // the floor either side; the arms push the bar from the chest to arm's length.
      const glm::vec3 at = OnMachine(0, 0.9f, 0.77f), lean{-90, 180, 0};
      Limbs up{{-90, 0, 0}, {-90, 0, 0}, {90, 0, 28}, {90, 0, -28}, 1};
      Limbs down = up;
      down.reach = 0.62f;
      return {at, lean, up, at, lean, down, 1.2f};
    }
    case InteractiveObjectEnum::Tredmil: {
      // Running on the belt towards the console: legs and arms swing against each other.
      const glm::vec3 at = OnMachine(0, 0.33f, 0.05f);
      Limbs a{{-35, 0, 4}, {35, 0, -4}, {28, 0, 0}, {-28, 0, 0}, 0.8f};
      Limbs b{{35, 0, 4}, {-35, 0, -4}, {-28, 0, 0}, {28, 0, 0}, 0.8f};
      return {at, {8, 0, 0}, a, at + glm::vec3(0, 0.06f, 0), {10, 0, 0}, b, 0.5f};
    }
    case InteractiveObjectEnum::DumbelBench: {
      // Astride the bench, facing away from the rack's end, pressing the dumbbells overhead.
      const glm::vec3 at = OnMachine(0, -0.09f, 0), lean{0, 180, 0};
      Limbs down{{180, 0, 15}, {180, 0, -15}, {-60, 0, 20}, {-60, 0, -20}, 0.55f};
      Limbs up = down;
      up.reach = 1;
      up.armL.z = 8;
      up.armR.z = -8;
      return {at, lean, down, at, lean, up, 1.1f};
    }
    case InteractiveObjectEnum::PullUp: {
      // Hanging from the grips, then pulling the chin up to the bar.
      Limbs hang{{195, 0, 0}, {195, 0, 0}, {10, 0, 3}, {10, 0, -3}, 1};
      Limbs pulled = hang;
      pulled.reach = 0.55f;
      pulled.legL.x = pulled.legR.x = 25;
      return {OnMachine(0, 0.33f, 0.17f), {0, 0, 0}, hang, OnMachine(0, 0.62f, 0.12f), {0, 0, 0}, pulled, 1.2f};
    }
    case InteractiveObjectEnum::Bicycle: {
      // Seated on the saddle, leaning to the handlebar with both hands on it, pedalling.
      const glm::vec3 at = OnMachine(0, 0.547f, 1.6f - 1.088f);
      Limbs a{{-76, 0, 0}, {-76, 0, 0}, {-15, 0, 0}, {-60, 0, 0}, 0.87f};
      Limbs b{{-76, 0, 0}, {-76, 0, 0}, {-60, 0, 0}, {-15, 0, 0}, 0.87f};
      return {at, {20, 0, 0}, a, at + glm::vec3(0, 0.02f, 0), {21, 0, 0}, b, 0.6f};
    }
    case InteractiveObjectEnum::BackMachine: {
      // Seated on the pad facing the weight stack, rowing the handles in to the chest.
      const glm::vec3 at = OnMachine(0, -0.09f, 0);
      Limbs out{{-90, 0, 0}, {-90, 0, 0}, {-45, 0, 25}, {-45, 0, -25}, 1};
      Limbs in = out;
      in.reach = 0.6f;
      return {at, {-6, 0, 0}, out, at, {-16, 0, 0}, in, 1.2f};
    }
    case InteractiveObjectEnum::Shower: {
      // In the cabin facing out, washing the hair.
      const glm::vec3 at = OnMachine(0.05f, 0.12f, 0.05f);
      Limbs a{{200, 0, -30}, {200, 0, 30}, {0, 0, 0}, {0, 0, 0}, 0.6f};
      Limbs b{{190, 0, -35}, {190, 0, 35}, {0, 0, 0}, {0, 0, 0}, 0.7f};
      return {at, {0, 180, 0}, a, at + glm::vec3(0, 0.03f, 0), {0, 205, 0}, b, 1.4f};
    }
  }
  return {};
}

// Keys the limbs at time t.
void KeyLimbs(AnimationClip& c, float t, const Limbs& l) {
  c.Key(kCustomerArmL, P::LocalEulerAngles, t, l.armL).Key(kCustomerArmR, P::LocalEulerAngles, t, l.armR);
  c.Key(kCustomerLegL, P::LocalEulerAngles, t, l.legL).Key(kCustomerLegR, P::LocalEulerAngles, t, l.legR);
  const glm::vec3 arm(1, l.reach, 1);
  c.Key(kCustomerArmL, P::LocalScale, t, arm).Key(kCustomerArmR, P::LocalScale, t, arm);
}

std::shared_ptr<const AnimatorOverrideSet> SetOf(InteractiveObjectEnum kind) {
  const Pose p = PoseOf(kind);
  const bool shower = kind == InteractiveObjectEnum::Shower;
  const Limbs rest;
  auto start = Clip("Start", kStart, false);
  start->Key("Body", P::LocalPosition, 0, {0, 0, 0}).Key("Body", P::LocalPosition, kStart, p.at);
  start->Key("Body", P::LocalEulerAngles, 0, {0, 0, 0}).Key("Body", P::LocalEulerAngles, kStart, p.lean);
  KeyLimbs(*start, 0, rest);
  KeyLimbs(*start, kStart, p.limbs);
  if (shower) start->Event(kStart * 0.8f, "GoToShower");
  auto loop = Clip("Loop", p.repetition, true);
  loop->Key("Body", P::LocalPosition, 0, p.at).Key("Body", P::LocalPosition, p.repetition / 2, p.bobAt).Key("Body", P::LocalPosition, p.repetition, p.at);
  loop->Key("Body", P::LocalEulerAngles, 0, p.lean).Key("Body", P::LocalEulerAngles, p.repetition / 2, p.bobLean).Key("Body", P::LocalEulerAngles, p.repetition, p.lean);
  KeyLimbs(*loop, 0, p.limbs);
  KeyLimbs(*loop, p.repetition / 2, p.bobLimbs);
  KeyLimbs(*loop, p.repetition, p.limbs);
  auto end = Clip("End", kEnd, false);
  end->Key("Body", P::LocalPosition, 0, p.at).Key("Body", P::LocalPosition, kEnd * 0.6f, {0, 0, 0});
  end->Key("Body", P::LocalEulerAngles, 0, p.lean).Key("Body", P::LocalEulerAngles, kEnd * 0.6f, {0, 0, 0});
  KeyLimbs(*end, 0, p.limbs);
  KeyLimbs(*end, kEnd * 0.6f, rest);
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

// The moving part of a machine: where it rests, and between which two places it goes through one
// repetition of the exercise (the first at the start and end of the repetition, the second
// halfway). The machine's start lifts it from its rest and the end puts it back.
struct Motion {
  glm::vec3 rest, a, b;
};
bool MovesAlong(InteractiveObjectEnum kind, Motion& m) {
  switch (kind) {
    // The bar rests on the uprights and goes with the hands: arm's length, then the chest.
    case InteractiveObjectEnum::WeightBar_Bench: m = {{0, 1.22f, -0.55f}, {0, 1.5f, -0.55f}, {0, 1.3f, -0.55f}}; return true;
    case InteractiveObjectEnum::Tredmil: m = {{0, 0.31f, 0.1f}, {0, 0.31f, 0.1f}, {0, 0.31f, -0.5f}}; return true;
    // The dumbbells lie on the floor at the bench's end until they are pressed from the shoulders.
    case InteractiveObjectEnum::DumbelBench: m = {{0, 0.09f, 0.85f}, {0, 1.57f, 0}, {0, 1.86f, 0}}; return true;
    case InteractiveObjectEnum::PullUp: m = {{0, 2.3f, 0}, {0, 2.3f, 0}, {0, 2.3f, 0.04f}}; return true;
    case InteractiveObjectEnum::BackMachine: m = {{0, 0.2f, -0.65f}, {0, 0.2f, -0.65f}, {0, 0.75f, -0.65f}}; return true;
    default: return false;
  }
}

// The moving part of a machine through one repetition of its exercise.
void MovingPart(InteractiveObjectEnum kind, AnimationClip& loop) {
  const float d = loop.duration;
  Motion m;
  if (MovesAlong(kind, m)) {
    loop.Key("Moving", P::LocalPosition, 0, m.a).Key("Moving", P::LocalPosition, d / 2, m.b).Key("Moving", P::LocalPosition, d, m.a);
    return;
  }
  switch (kind) {
    case InteractiveObjectEnum::Bicycle:
      loop.Key("Moving", P::LocalEulerAngles, 0, {0, 0, 0}).Key("Moving", P::LocalEulerAngles, d, {360, 0, 0});
      break;
    case InteractiveObjectEnum::Shower:
      loop.Key("Moving", P::LocalEulerAngles, 0, {0, 0, 0}).Key("Moving", P::LocalEulerAngles, d / 2, {8, 0, 0}).Key("Moving", P::LocalEulerAngles, d, {0, 0, 0});
      break;
    default:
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
    // Standing, the limbs hang at rest; walking, the legs and arms swing against each other.
    KeyLimbs(*idle, 0, Limbs{});
    const Limbs stepA{{-18, 0, 0}, {18, 0, 0}, {22, 0, 0}, {-22, 0, 0}, 1}, stepB{{18, 0, 0}, {-18, 0, 0}, {-22, 0, 0}, {22, 0, 0}, 1};
    KeyLimbs(*walk, 0, stepA);
    KeyLimbs(*walk, 0.25f, stepB);
    KeyLimbs(*walk, 0.5f, stepA);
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
  auto start = Clip("Start", kStart, false);
  auto end = Clip("End", kEnd, false);
  if (Motion m; MovesAlong(kind, m)) {
    idle->Key("Moving", P::LocalPosition, 0, m.rest);
    start->Key("Moving", P::LocalPosition, 0, m.rest).Key("Moving", P::LocalPosition, kStart, m.a);
    end->Key("Moving", P::LocalPosition, 0, m.a).Key("Moving", P::LocalPosition, kEnd * 0.6f, m.rest);
  } else if (!loop->tracks.empty()) {
    idle->tracks.push_back({loop->tracks[0].path, loop->tracks[0].property, {loop->tracks[0].keys[0]}});
  }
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

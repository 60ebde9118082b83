// A customer at work, as the player sees it: every machine's activity puts the body on the machine
// (lying on the bench under the bar, seated on the saddle with the hands on the handlebar, ...),
// never beside it or in the floor, through the whole repetition.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtx/quaternion.hpp>
#include <string>

#include "content/prefabs/VisitClips.h"
#include "content/prefabs/VisitPrefabs.h"
#include "platform/anim/Animator.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "support/EngineFixture.h"

namespace {

// A point of the figure (in its part's own frame) where it is now, in the machine's frame.
glm::vec3 At(const SceneObject& machine, const SceneObject& part, glm::vec3 local) {
  const glm::mat4 toMachine = glm::inverse(machine.GetTransform().LocalToWorld());
  return glm::vec3(toMachine * part.GetTransform().LocalToWorld() * glm::vec4(local, 1));
}

class CustomerPoseTest : public EngineFixture {
 protected:
  // The machine, and a customer's figure at its use place with the activity's clips, both at the
  // same moment of one repetition.
  void Stage(InteractiveObjectEnum kind) {
    machine = &VisitPrefabs::Equipment(*scene, nullptr, kind);
    customer = &scene->CreateObject("Customer");
    const Transform& use = machine->Find("Use")->GetTransform();
    customer->GetTransform().SetPosition(use.Position());
    customer->GetTransform().SetRotation(use.Rotation());
    torso = &VisitPrefabs::CustomerBody(*scene, *customer);
    auto& a = customer->AddComponent<Animator>();
    a.SetController(VisitClips::CustomerController());
    a.SetOverrideSet(VisitClips::CustomerActivitySets()->Find(kind));
    engine.Place(*customer);
    animator = &a;
    machineAnimator = machine->GetComponent<Animator>();
  }
  void Hold(float normalizedTime) {
    animator->Play("Loop", normalizedTime);
    machineAnimator->Play("Loop", normalizedTime);
    animator->Advance(0);
    machineAnimator->Advance(0);
  }
  glm::vec3 Point(const char* part, glm::vec3 local) const { return At(*machine, *customer->Find(part), local); }
  // The joints the poses are worked from: the seat of the body, the head, the hands and feet.
  glm::vec3 Seat() const { return Point("Body", {0, 0.62f, 0}); }
  glm::vec3 Head() const { return Point("Body", {0, 1.62f, 0}); }
  glm::vec3 Shoulders() const { return Point("Body", {0, MeshBuilder::kShoulderHeight, 0}); }
  glm::vec3 Hand(const char* arm) const { return Point(arm, {0, -0.62f, 0}); }
  glm::vec3 Foot(const char* leg) const { return Point(leg, {0, -MeshBuilder::kHipHeight, 0}); }
  glm::vec3 Bar() const { return At(*machine, *machine->Find("Moving"), {0, 0, 0}); }

  SceneObject* machine = nullptr;
  SceneObject* customer = nullptr;
  MeshRenderer* torso = nullptr;
  Animator* animator = nullptr;
  Animator* machineAnimator = nullptr;
};

constexpr const char* kArms[] = {"Body/ArmL", "Body/ArmR"};
constexpr const char* kLegs[] = {"Body/LegL", "Body/LegR"};
constexpr float kPhases[] = {0, 0.25f, 0.5f, 0.75f};

TEST_F(CustomerPoseTest, TheBenchPressLiesOnTheBenchHeadToTheUprightsHandsOnTheBar) {
  Stage(InteractiveObjectEnum::WeightBar_Bench);
  for (float t : kPhases) {
    SCOPED_TRACE(t);
    Hold(t);
    // The pad runs from z -0.8 to 0.8, its top 0.57 up; the uprights and the resting bar are at -0.55.
    const glm::vec3 seat = Seat(), head = Head(), shoulders = Shoulders();
    EXPECT_LT(std::abs(seat.z), 0.8f) << "the seat is on the bench";
    EXPECT_NEAR(shoulders.y, seat.y, 0.1f) << "lying flat, not standing or sitting";
    EXPECT_GT(seat.y, 0.57f) << "on the pad, not under it";
    EXPECT_LT(seat.y, 1.0f) << "on the pad, not floating over it";
    EXPECT_LT(head.z, shoulders.z) << "the head lies towards the uprights";
    EXPECT_NEAR(shoulders.z, -0.55f, 0.15f) << "the shoulders under the bar";
    for (const char* arm : kArms) EXPECT_LT(glm::distance(Hand(arm), Bar() + glm::vec3(Hand(arm).x, 0, 0)), 0.12f) << arm;
    for (const char* leg : kLegs) EXPECT_LT(Foot(leg).y, 0.35f) << leg << ": the feet down on the floor";
  }
}

TEST_F(CustomerPoseTest, TheBikeRiderSitsOnTheSaddleWithBothHandsOnTheHandlebar) {
  Stage(InteractiveObjectEnum::Bicycle);
  for (float t : kPhases) {
    SCOPED_TRACE(t);
    Hold(t);
    // The saddle's top is at (0, 1.13, 0.3), the handlebar at height 1.42 to 1.46, z -0.45, 0.6 wide.
    EXPECT_LT(glm::distance(Seat(), glm::vec3(0, 1.13f, 0.3f)), 0.1f) << "seated on the saddle";
    for (const char* arm : kArms) {
      const glm::vec3 hand = Hand(arm);
      EXPECT_LT(glm::distance(glm::vec2(hand.y, hand.z), glm::vec2(1.46f, -0.45f)), 0.12f) << arm;
      EXPECT_LT(std::abs(hand.x), 0.5f) << arm << ": on the bar, not beside it";
    }
    for (const char* leg : kLegs) {
      EXPECT_GT(Foot(leg).y, 0.3f) << leg << ": the feet on the pedals, off the floor";
      EXPECT_LT(Foot(leg).y, 0.75f) << leg;
    }
  }
}

TEST_F(CustomerPoseTest, EveryMachineHoldsItsCustomerOnItAndOutOfTheFloor) {
  struct Case {
    InteractiveObjectEnum kind;
    glm::vec3 seatLow, seatHigh;  // the box the seat of the body stays in, in the machine's frame
  };
  const Case cases[] = {
      {InteractiveObjectEnum::WeightBar_Bench, {-0.3f, 0.57f, -0.8f}, {0.3f, 1.0f, 0.8f}},
      {InteractiveObjectEnum::Tredmil, {-0.4f, 0.8f, -0.9f}, {0.4f, 1.1f, 0.9f}},        // on the belt
      {InteractiveObjectEnum::DumbelBench, {-0.25f, 0.45f, -0.6f}, {0.25f, 0.7f, 0.6f}},  // on the pad
      {InteractiveObjectEnum::PullUp, {-0.4f, 0.9f, -0.1f}, {0.4f, 1.4f, 0.35f}},          // hanging under the bar
      {InteractiveObjectEnum::Bicycle, {-0.2f, 1.05f, 0.15f}, {0.2f, 1.25f, 0.45f}},       // on the saddle
      {InteractiveObjectEnum::BackMachine, {-0.3f, 0.45f, -0.3f}, {0.3f, 0.7f, 0.5f}},     // on the pad
      {InteractiveObjectEnum::Shower, {-0.75f, 0.7f, -0.75f}, {0.8f, 0.9f, 0.8f}},         // in the cabin
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(VisitPrefabs::EquipmentName(c.kind));
    Stage(c.kind);
    for (float t : kPhases) {
      SCOPED_TRACE(t);
      Hold(t);
      const glm::vec3 seat = Seat();
      for (int i = 0; i < 3; ++i) {
        EXPECT_GE(seat[i], c.seatLow[i]) << "axis " << i;
        EXPECT_LE(seat[i], c.seatHigh[i]) << "axis " << i;
      }
      for (const char* leg : kLegs) EXPECT_GT(Foot(leg).y, -0.02f) << leg << " in the floor";
      for (const char* arm : kArms) EXPECT_GT(Hand(arm).y, 0.1f) << arm << " in the floor";
    }
    // Done, the customer stands up where it came to: the limbs hang at rest again.
    animator->Play("End", 1);
    animator->Advance(0);
    EXPECT_NEAR(Seat().y, 0.62f, 0.01f);
    for (const char* limb : {"Body/ArmL", "Body/ArmR", "Body/LegL", "Body/LegR"}) {
      const Transform& joint = customer->Find(limb)->GetTransform();
      EXPECT_NEAR(glm::angle(joint.LocalRotation()), 0, 0.01f) << limb;
      EXPECT_NEAR(joint.LocalScale().y, 1, 0.01f) << limb;
    }
    engine.DestroyNow(*customer);
    engine.DestroyNow(*machine);
  }
}

TEST_F(CustomerPoseTest, AFatCustomersArmsMoveOutWithTheBody) {
  Stage(InteractiveObjectEnum::Tredmil);
  for (const char* arm : kArms) {
    const auto* r = customer->Find(arm)->GetComponent<MeshRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->blendFrom.Get(), torso) << arm << " takes the body's blend weight";
    EXPECT_EQ(r->material, torso->material) << arm << " wears the body's outfit";
  }
  for (const char* leg : kLegs)
    EXPECT_EQ(customer->Find(leg)->GetComponent<MeshRenderer>()->material, torso->material) << leg;
}

}  // namespace

/*
 * Simulates frames of character and camera movement and compares the results with closed formulas
 * or fixed bounds. The mover tests feed a stick direction before the frames they run, then read
 * the position, the facing and the "Run" value that the animator received. The other tests drive a
 * limb-swinging controller with a simulated key and let a follow camera settle on its target.
 * Objects are fully wired before they are placed in the engine.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/ui/Input.h"
#include "player/CameraFollow.h"
#include "player/CharacterController.h"
#include "platform/nav/NavAgent.h"
#include "player/Mover.h"
#include "support/EngineFixture.h"

namespace {

class CharacterTest : public EngineFixture {
 protected:
  // Key state is shared by the whole process, so a key left down here would carry over into the
  // next test.
  ~CharacterTest() override { Input::Reset(); }
};

// The player's mover on open floor (no navigation agent), at 4 units per second with "Run" easing at
// 5 per second towards the deflection.
class MoverTest : public EngineFixture {
 protected:
  MoverTest() {
    SceneObject& o = scene->CreateObject("Player");
    auto graph = std::make_shared<AnimatorController>();
    graph->AddFloat("Run");
    graph->AddState("Idle");
    animator = &o.AddComponent<Animator>();
    animator->SetController(graph);
    // The player's agent, off as it is when no navigation mesh is under the player: the mover then
    // moves the transform itself.
    auto& agent = o.AddComponent<NavAgent>();
    agent.SetEnabled(false);
    mover = &o.AddComponent<Mover>();
    mover->m_Animator = animator;
    mover->m_NavMeshAgent = &agent;
    mover->m_MoveSpeed = 4;
    mover->m_TransitionForwardSpeed = 5;
    mover->m_TransitionBackwardSpeed = 5;
    engine.Place(o);
    Frames(1);
  }
  // Sets the direction again before each frame, as a held stick would, so that no frame passes
  // without input.
  void Hold(float x, float z, int frames) {
    for (int i = 0; i < frames; ++i) {
      mover->SetMoveDirection(x, z);
      Frames(1);
    }
  }
  glm::vec3 Position() const { return mover->GetTransform().Position(); }
  // "Run" after n frames of easing from `from` towards `to` at 5 per second.
  static float Eased(float from, float to, int n) {
    // A frame of 1/60 s closes 5/60 of the remaining gap, which leaves 11/12 of it. From 0.5
    // towards 1, 60 frames leave 0.5 * (11/12)^60, about 0.003, so the result is about 0.997.
    return to + (from - to) * static_cast<float>(std::pow(1.0 - 5.0 / 60.0, n));
  }
  Animator* animator = nullptr;
  Mover* mover = nullptr;
};

TEST_F(MoverTest, TheStickMovesTheCharacterOutsideTheDeadZoneAtItsDeflection) {
  struct Case {
    float x, z;
    // 0.24 and 0.25 bracket the edge of the dead zone, and 0.25 itself already moves. The last
    // case has length 1 and checks a diagonal.
    bool moves;
  } cases[] = {{0.24f, 0, false}, {0, -0.24f, false}, {0.25f, 0, true}, {0, 0.5f, true}, {0.6f, 0.8f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "stick (" << c.x << ", " << c.z << ")");
    // The cases share one mover, so pose and blend start afresh; otherwise the distance and the
    // easing would include the case before.
    mover->GetTransform().SetPosition({0, 0, 0});
    mover->GetTransform().SetRotation(glm::quat(1, 0, 0, 0));
    mover->m_RunAnimationTransition = 0.5f;  // it was walking
    Hold(c.x, c.z, 60);
    const float length = std::hypot(c.x, c.z);
    if (c.moves) {
      // 60 frames make one second, so the distance is 4 units times the deflection: a stick at
      // 0.25 travels 1 unit.
      EXPECT_NEAR(glm::distance(Position(), glm::vec3(c.x, 0, c.z) * 4.0f), 0, 1e-3f) << "a second at its deflection";
      EXPECT_NEAR(animator->GetFloat("Run"), Eased(0.5f, length, 60), 1e-3f) << "the run blend follows the deflection";
      const glm::vec3 facing = mover->GetTransform().Rotation() * glm::vec3(0, 0, 1);
      EXPECT_GT(glm::dot(facing, glm::normalize(glm::vec3(c.x, 0, c.z))), 0.99f) << "turned the way it goes";
    } else {
      EXPECT_EQ(Position(), glm::vec3(0)) << "inside the dead zone nothing moves";
      EXPECT_EQ(mover->GetTransform().Rotation(), glm::quat(1, 0, 0, 0)) << "nor turns";
      EXPECT_NEAR(animator->GetFloat("Run"), Eased(0.5f, 0, 60), 1e-3f) << "and the run blend falls back";
    }
  }
}

TEST_F(MoverTest, AReleasedStickStandsStillOnceTheRunBlendIsAtMostATenth) {
  Hold(1, 0, 120);
  ASSERT_GT(mover->ReturnRunAnimationTransitionFloat(), 0.95f);
  int frames = 0;
  // The cap of 600 frames turns a blend that never settles into a failed check instead of an
  // endless loop.
  while (!mover->IsStandingStill() && frames < 600) {
    mover->AnimationMoveTransitionCancel();
    Frames(1);
    ++frames;
    if (!mover->IsStandingStill()) {
      EXPECT_GT(animator->GetFloat("Run"), 0.1f) << "frame " << frames;
    }
  }
  EXPECT_LE(animator->GetFloat("Run"), 0.1f);
  // The value before the last frame was above 0.1 and a frame keeps 11/12 of it, so the mover must
  // stop between about 0.0917 and 0.1. Starting near 1, that takes 27 frames and ends near 0.095.
  EXPECT_GT(animator->GetFloat("Run"), 0.1f * (1 - 5.0f / 60)) << "still the moment it reaches a tenth";
  struct Case {
    float run;
    bool still;
  } cases[] = {{0, true}, {0.1f, true}, {0.1001f, false}, {0.5f, false}};
  for (const Case& c : cases) {
    mover->m_RunAnimationTransition = c.run;
    EXPECT_EQ(mover->IsStandingStill(), c.still) << c.run;
  }
}

TEST_F(CharacterTest, TheUpKeyPushesBackwardsWithinTheBoundsAndSwingsTheLimbs) {
  SceneObject& body = scene->CreateObject("Body");
  auto& c = body.AddComponent<CharacterController>();
  SceneObject& arm = scene->CreateObject("LeftArm", &body);
  c.leftArm = &arm;
  c.minPos = {-2, -2};
  c.maxPos = {2, 2};
  engine.Place(body);
  Input::SetKey(Key::Up, true);
  Seconds(0.2);
  EXPECT_LT(body.GetTransform().Position().z, 0) << "the up arrow pushes along the backward direction";
  EXPECT_NE(arm.GetTransform().LocalRotation(), glm::quat(1, 0, 0, 0));
  // Five more seconds of pushing are meant to run into the bound, so the position must rest at z =
  // -2 and not beyond.
  Seconds(5);
  EXPECT_NEAR(body.GetTransform().Position().z, -2, 1e-4);
  // The bound is the top speed times the friction, so the velocity left after a frame must already
  // have been slowed.
  EXPECT_LE(glm::length(c.velocity), c.maxSpeed * c.friction + 1e-4f);
  Input::SetKey(Key::Up, false);
  Seconds(0.5);
  EXPECT_EQ(c.walkAnimT, 0);
  EXPECT_NEAR(glm::angle(arm.GetTransform().LocalRotation()), 0, 1e-4) << "limbs rest when it stops";
}

TEST_F(CharacterTest, TheFollowCameraGlidesToItsPointAndLooksAtTheOther) {
  SceneObject& point = Make("Point");
  point.GetTransform().SetPosition({0, 10, -8});
  SceneObject& look = Make("Look");
  SceneObject& cam = scene->CreateObject("Cam");
  auto& follow = cam.AddComponent<CameraFollow>();
  follow.targetPosition = &point;
  follow.targetLookAt = &look;
  engine.Place(cam);
  Seconds(2);
  EXPECT_NEAR(glm::distance(cam.GetTransform().Position(), glm::vec3(0, 10, -8)), 0, 1e-3);
  const glm::vec3 forward = cam.GetTransform().Forward();
  // The look target still stands at the origin, so the direction from (0, 10, -8) to it is (0,
  // -10, 8).
  EXPECT_NEAR(glm::dot(forward, glm::normalize(glm::vec3(0, -10, 8))), 1, 1e-3);
  look.GetTransform().SetPosition({0, 10, -8});  // looking along nothing leaves the turn alone
  Seconds(0.1);
  // Normalising a direction of zero length gives NaN, which would spread into the rotation and
  // stay there.
  EXPECT_FALSE(std::isnan(cam.GetTransform().Rotation().w));
}

}  // namespace

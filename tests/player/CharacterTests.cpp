#include <gtest/gtest.h>

#include "platform/ui/Input.h"
#include "player/CameraFollow.h"
#include "player/CharacterController.h"
#include "support/EngineFixture.h"

namespace {

class CharacterTest : public EngineFixture {
 protected:
  ~CharacterTest() override { Input::Reset(); }
};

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
  Seconds(5);
  EXPECT_NEAR(body.GetTransform().Position().z, -2, 1e-4);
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
  EXPECT_NEAR(glm::dot(forward, glm::normalize(glm::vec3(0, -10, 8))), 1, 1e-3);
  look.GetTransform().SetPosition({0, 10, -8});  // looking along nothing leaves the turn alone
  Seconds(0.1);
  EXPECT_FALSE(std::isnan(cam.GetTransform().Rotation().w));
}

}  // namespace

/*
 * Checks how a camera turns world points into pixels, which camera counts as the main one, and how
 * a rig keeps a camera behind its target. The fixture makes a player and a tagged camera; tests
 * that need a FollowRig add it to the camera's object, run frames and read that object's
 * transform. The projection is then used to confirm that the rig really looks at the player.
 */
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/FollowRig.h"
#include "support/EngineFixture.h"

namespace {
class CameraTest : public EngineFixture {
 protected:
  CameraTest() {
    player = &Make("Player");
    cameraObject = &Make("Main Camera");
    cameraObject->SetTag("MainCamera");
    camera = &cameraObject->AddComponent<Camera>();
  }
  // The fixture only points at these objects and does not own them; one test destroys the player
  // through the engine.
  SceneObject* player = nullptr;
  SceneObject* cameraObject = nullptr;
  Camera* camera = nullptr;
};

TEST_F(CameraTest, ProjectsWorldPointsOntoTheScreenWithRightOnTheRight) {
  cameraObject->GetTransform().SetPosition({0, 0, -10});  // looking along +z
  const glm::vec2 viewport(1280, 720);
  auto centre = camera->WorldToScreen({0, 0, 0}, viewport);
  ASSERT_TRUE(centre);
  EXPECT_NEAR(centre->x, 640, 1e-2f);
  EXPECT_NEAR(centre->y, 360, 1e-2f);
  // z carries the depth in world units: from -10 to the origin is 10.
  EXPECT_NEAR(centre->z, 10, 1e-4f);
  auto right = camera->WorldToScreen({1, 1, 0}, viewport);
  EXPECT_GT(right->x, 640);  // world +x to the right
  EXPECT_LT(right->y, 360);  // world up is screen up (smaller y)
  // One world unit at the centre's depth spans what PixelsPerUnit says.
  EXPECT_NEAR(360 - right->y, camera->PixelsPerUnit(10, 720), 0.5f);
  EXPECT_FALSE(camera->WorldToScreen({0, 0, -20}, viewport));  // behind
}

TEST_F(CameraTest, MainPrefersTheTaggedLiveCamera) {
  SceneObject& other = Make("Other");
  Camera& second = other.AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(engine), camera);
  // Switching off the object takes the tagged camera out of the choice, and the untagged one steps
  // in. With that one disabled too, the result is null, which callers must expect.
  cameraObject->SetActive(false);
  EXPECT_EQ(Camera::Main(engine), &second);
  second.SetEnabled(false);
  EXPECT_EQ(Camera::Main(engine), nullptr);
}

TEST_F(CameraTest, FollowRigKeepsItsOffsetAndLooksAtThePlayer) {
  auto& rig = cameraObject->AddComponent<FollowRig>();
  rig.target = player;
  Frames(1);
  // One frame is enough here: the rig takes its place at once the first time, and glides only
  // afterwards.
  EXPECT_NEAR(glm::distance(cameraObject->GetTransform().Position(), glm::vec3(0, 10.5f, -8.5f)), 0, 1e-4f);
  player->GetTransform().SetPosition({4, 0, 6});
  Seconds(2);
  // The player's (4, 0, 6) plus the offset (0, 10.5, -8.5) gives this point. The looser tolerance
  // allows for the glide's last remainder.
  EXPECT_NEAR(glm::distance(cameraObject->GetTransform().Position(), glm::vec3(4, 10.5f, -2.5f)), 0, 1e-2f);
  // The rig aims at the player's position plus lookOffset, so that point, not the player's origin,
  // lands in the middle of the screen.
  auto onScreen = camera->WorldToScreen(player->GetTransform().Position() + rig.lookOffset, {1280, 720});
  ASSERT_TRUE(onScreen);
  EXPECT_NEAR(onScreen->x, 640, 1);
  EXPECT_NEAR(onScreen->y, 360, 1);
}

TEST_F(CameraTest, SwitchedOffRigLeavesTheCameraWhereItIsPutAndGlidesBackWhenOn) {
  auto& rig = cameraObject->AddComponent<FollowRig>();
  rig.target = player;
  Frames(1);
  rig.SetEnabled(false);
  const glm::vec3 flight(20, 14.5f, 7.5f);
  cameraObject->GetTransform().SetPosition(flight);
  player->GetTransform().SetPosition({1, 0, 1});
  Seconds(1);
  EXPECT_EQ(cameraObject->GetTransform().Position(), flight);
  rig.SetEnabled(true);
  Frames(1);
  // The camera starts about 24 units from its goal. Still being more than 1 away after a frame
  // shows that switching the rig on again does not repeat the first placement's jump.
  const float firstStep = glm::distance(cameraObject->GetTransform().Position(), rig.DesiredPosition());
  EXPECT_GT(firstStep, 1);  // no jump back
  Seconds(2);
  EXPECT_NEAR(glm::distance(cameraObject->GetTransform().Position(), rig.DesiredPosition()), 0, 1e-2f);
}

TEST_F(CameraTest, FollowRigWithoutATargetDoesNothing) {
  auto& rig = cameraObject->AddComponent<FollowRig>();
  cameraObject->GetTransform().SetPosition({1, 2, 3});
  Frames(5);
  EXPECT_EQ(cameraObject->GetTransform().Position(), glm::vec3(1, 2, 3));
  rig.target = player;
  engine.DestroyNow(*player);
  Frames(1);  // the target is gone: the handle reads empty
  EXPECT_EQ(cameraObject->GetTransform().Position(), glm::vec3(1, 2, 3));
}
}  // namespace

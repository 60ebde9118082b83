#include <gtest/gtest.h>

#include "economy/GrowthFixture.h"

namespace {

class CameraTest : public GrowthFixture {};

TEST_F(CameraTest, AVisitComesBackToWhereItStartedBeforeTheRigTakesOver) {
  MakeCamera();
  Steps(1);
  rig->GetTransform().SetPosition({1, 10, -7});
  SceneObject& target = Make("Worker");
  target.GetTransform().SetPosition({8, 0, 3});
  const glm::vec3 start = rig->GetTransform().Position();
  double arrived = -1, backStarted = -1;
  holder->CameraMoveAnimationToPosition(target.GetTransform())->OnComplete([&] {
    arrived = Time::GameTime();
    holder->CameraBackToPlayer();
  });
  EXPECT_FALSE(rig->IsEnabled());
  for (int i = 0; i < 200; ++i) {
    const glm::vec3 before = rig->GetTransform().Position();
    Steps(1);
    if (arrived > 0 && backStarted < 0 && glm::distance(before, rig->GetTransform().Position()) > 1e-5f)
      backStarted = Time::GameTime() - Time::kPhysicsStep;
    if (rig->IsEnabled()) EXPECT_NEAR(glm::distance(rig->GetTransform().Position(), start), 0, 1e-3);
  }
  ASSERT_GT(arrived, 0);
  EXPECT_NEAR(glm::distance(rig->GetTransform().Position(), start), 0, 1e-3);
  EXPECT_TRUE(rig->IsEnabled());
  EXPECT_NEAR(backStarted - arrived, 0.2, 0.03) << "the default pause before the flight back";
}

}  // namespace

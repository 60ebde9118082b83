/*
 * Steps the physics clock and watches the camera rig fly to an object and home again. The rig's
 * own component is off during a visit, and it must not come on again before the rig is back at its
 * starting point. The second test adds an upgrade panel, whose two callbacks append to one string
 * so that their order can be compared.
 */
#include <gtest/gtest.h>

#include "economy/GrowthFixture.h"
#include "player/CameraTransition.h"
#include "economy/IWorkerStats.h"

namespace {

class CameraTest : public GrowthFixture {};

TEST_F(CameraTest, AVisitComesBackToWhereItStartedBeforeTheRigTakesOver) {
  MakeCamera();
  Steps(1);
  rig->GetTransform().SetPosition({1, 10, -7});
  SceneObject& target = Make("Worker");
  target.GetTransform().SetPosition({8, 0, 3});
  const glm::vec3 start = rig->GetTransform().Position();
  // Minus one stands for not yet, which the comparisons with zero below rely on.
  double arrived = -1, backStarted = -1;
  holder->CameraMoveAnimationToPosition(target.GetTransform())->OnComplete([&] {
    arrived = Time::GameTime();
    holder->CameraBackToPlayer();
  });
  EXPECT_FALSE(rig->IsEnabled());
  for (int i = 0; i < 200; ++i) {
    const glm::vec3 before = rig->GetTransform().Position();
    Steps(1);
    // Movement shows only after the step that made it, so the flight home began one step before
    // the time now read.
    if (arrived > 0 && backStarted < 0 && glm::distance(before, rig->GetTransform().Position()) > 1e-5f)
      backStarted = Time::GameTime() - Time::kPhysicsStep;
    if (rig->IsEnabled()) {
      EXPECT_NEAR(glm::distance(rig->GetTransform().Position(), start), 0, 1e-3);
    }
  }
  ASSERT_GT(arrived, 0);
  EXPECT_NEAR(glm::distance(rig->GetTransform().Position(), start), 0, 1e-3);
  EXPECT_TRUE(rig->IsEnabled());
  EXPECT_NEAR(backStarted - arrived, 0.2, 0.03) << "the default pause before the flight back";
}

class Worker : public Component, public IWorkerStats {
 public:
  void Upgrade() override { ++level; }
  int level = 0;
};

TEST_F(CameraTest, AnUpgradeVisitClosesThePanelUpgradesOnArrivalAndReopensItWhenBack) {
  MakeCamera();
  engine.Place(MakePlayer({0, 0, 0}));
  SceneObject& panelObject = Make("UpgradePanel");
  SceneObject& t = GrowthPrefabs::CameraTransition(*scene, nullptr);
  auto& transition = *t.GetComponent<CameraTransition>();
  Wire(t);
  transition.m_UpgradePanel = panelObject.AddComponent<Worker>().GetComponent<Component>();
  std::string panel;
  transition.m_DiActivatePanel = [&](Component&) { panel += "closed "; };
  transition.m_ActivatePanel = [&](Component&) { panel += "open "; };
  engine.Place(t);
  Steps(1);
  rig->GetTransform().SetPosition({0, 10, -8});
  SceneObject& w = Make("Trainer");
  w.GetTransform().SetPosition({5, 0, 5});
  auto& worker = w.AddComponent<Worker>();
  transition.CameraMoveAnimation(w, worker);
  // No step has run since the call, so the panel and the joystick must be shut off at once.
  EXPECT_EQ(panel, "closed ");
  EXPECT_FALSE(joystick->IsEnabled());
  bool upgradedAtWorker = false;
  for (int i = 0; i < 200; ++i) {
    Steps(1);
    // Becomes true when a single step sees the upgrade done, the rig at (5, 0, 5) + (0, 14.5,
    // -12.5) and the panel not yet reopened.
    if (worker.level == 1 && !upgradedAtWorker)
      upgradedAtWorker =
          glm::distance(rig->GetTransform().Position(), glm::vec3(5, 14.5f, -7.5f)) < 1e-3f && panel == "closed ";
  }
  EXPECT_TRUE(upgradedAtWorker);
  EXPECT_EQ(worker.level, 1);
  EXPECT_EQ(panel, "closed open ");
  EXPECT_TRUE(joystick->IsEnabled());
  EXPECT_TRUE(rig->IsEnabled());
}

}  // namespace

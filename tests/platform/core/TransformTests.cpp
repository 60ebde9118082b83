/*
 * Places small trees of scene objects and checks the world and local values their transforms
 * report. Parents are moved, turned, scaled or swapped after the child exists, so the child's
 * world values have to follow.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "support/EngineFixture.h"

namespace {

bool Near(glm::vec3 a, glm::vec3 b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }

class TransformTest : public EngineFixture {};

TEST_F(TransformTest, ChildFollowsParentPositionRotationAndScale) {
  SceneObject& p = Make("P");
  SceneObject& c = Make("C", &p);
  c.GetTransform().SetLocalPosition({1, 0, 0});
  p.GetTransform().SetPosition({10, 0, 5});
  p.GetTransform().SetEulerAngles({0, 90, 0});
  p.GetTransform().SetLocalScale(glm::vec3(2));
  // Local (1, 0, 0) is scaled to (2, 0, 0), turned to (0, 0, -2) and moved by (10, 0, 5), which
  // gives (10, 0, 3).
  EXPECT_TRUE(Near(c.GetTransform().Position(), {10, 0, 3}))
      << "a quarter turn about y sends +x to -z, doubled by the scale";
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPlacementOrTheLocalOne) {
  SceneObject& p = Make("P");
  p.GetTransform().SetPosition({5, 0, 0});
  SceneObject& c = Make("C");
  c.GetTransform().SetPosition({1, 2, 3});
  c.SetParent(&p, true);
  EXPECT_TRUE(Near(c.GetTransform().Position(), {1, 2, 3}));
  EXPECT_TRUE(Near(c.GetTransform().LocalPosition(), {-4, 2, 3}));
  // With false the local (-4, 2, 3) is kept, and without a parent it becomes the world position.
  c.SetParent(nullptr, false);
  EXPECT_TRUE(Near(c.GetTransform().Position(), {-4, 2, 3}));
}

TEST_F(TransformTest, LookAtTurnsForwardTowardsTheTarget) {
  SceneObject& o = Make("O");
  o.GetTransform().LookAt({0, 0, -10});
  EXPECT_TRUE(Near(o.GetTransform().Forward(), {0, 0, -1}));
  o.GetTransform().LookAt({10, 0, 0});
  EXPECT_TRUE(Near(o.GetTransform().Forward(), {1, 0, 0}));
}

TEST_F(TransformTest, ParentingIntoAnInactiveTreeDeactivates) {
  SceneObject& off = Make("Off");
  off.SetActive(false);
  SceneObject& c = Make("C");
  struct Count : Component {
    int disabled = 0;
    void OnDisabled() override { ++disabled; }
  };
  auto& k = c.AddComponent<Count>();
  // c itself is never switched off; its components must still hear that they became inactive
  // through the new parent.
  c.SetParent(&off);
  EXPECT_EQ(k.disabled, 1);
  EXPECT_FALSE(c.ActiveInHierarchy());
}

}  // namespace

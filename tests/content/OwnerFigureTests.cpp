// The player's character as the player sees it: the owner's figure, whose legs stride with the run
// blend and which never shrinks away while it moves; the keyboard character wears the same figure.
#include <gtest/gtest.h>

#include <glm/gtx/quaternion.hpp>

#include "content/prefabs/VisitPrefabs.h"
#include "platform/anim/Animator.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Input.h"
#include "player/CharacterController.h"
#include "support/EngineFixture.h"

namespace {

class OwnerFigureTest : public EngineFixture {
 protected:
  ~OwnerFigureTest() override { Input::Reset(); }
  static float Swing(const SceneObject& limb) { return glm::degrees(glm::angle(limb.GetTransform().LocalRotation())); }
};

TEST_F(OwnerFigureTest, ThePlayerStridesWithItsRunBlendAndKeepsItsSize) {
  SceneObject& player = VisitPrefabs::Player(*scene, nullptr);
  engine.Place(player);
  auto* animator = player.GetComponent<Animator>();
  SceneObject& body = *player.Find("Body");
  SceneObject& figure = *player.Find("Body/Figure");
  SceneObject& leg = *player.Find("Body/Figure/LegL");
  EXPECT_GT(figure.GetTransform().LocalScale().x, 1.05f) << "a little larger than a customer";
  struct Case {
    float run;
    float minSwing;  // the most a leg swings over a whole stride, degrees
    float maxSwing;
  };
  // Sampled frame by frame, a fast leg can pass its turning point between two frames.
  const Case cases[] = {{0, 0, 0.5f}, {0.5f, 24, 28.5f}, {1, 33, 40.5f}, {0, 0, 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.run);
    animator->SetFloat("Run", c.run);
    Seconds(0.5);
    float most = 0, smallestScale = 10;
    for (int i = 0; i < 60; ++i) {
      Frames(1);
      most = std::max(most, Swing(leg));
      smallestScale = std::min(smallestScale, body.GetTransform().LocalScale().y);
    }
    EXPECT_GE(most, c.minSwing);
    EXPECT_LE(most, c.maxSwing);
    EXPECT_GT(smallestScale, 0.95f) << "the body keeps its size at every speed";
  }
}

TEST_F(OwnerFigureTest, TheKeyboardCharacterSwingsTheOwnersLimbs) {
  SceneObject& character = VisitPrefabs::KeyboardCharacter(*scene, nullptr);
  engine.Place(character);
  auto* c = character.GetComponent<CharacterController>();
  ASSERT_NE(c, nullptr);
  for (const Ref<SceneObject>* limb : {&c->leftArm, &c->rightArm, &c->leftLeg, &c->rightLeg}) ASSERT_TRUE(*limb);
  EXPECT_EQ(c->leftLeg.Get(), character.Find("Body/Figure/LegL"));
  Input::SetKey(Key::Up, true);
  Seconds(0.3);
  EXPECT_GT(Swing(*c->rightLeg), 1.0f);
}

}  // namespace

namespace {
// Behind a shower cabin or the reception's screen the player's figure shows as a silhouette; the
// customers do not, or the gym would be full of ghosts.
TEST(OwnerSilhouette, OnlyThePlayersFigureShowsThroughWhatHidesIt) {
  Engine engine;
  engine.RegisterScene("Test", [](Scene&) {});
  Scene& scene = engine.LoadSceneNow("Test");
  SceneObject& player = VisitPrefabs::Player(scene, nullptr);
  const auto figure = player.Find("Body")->GetComponentsInChildren<MeshRenderer>(true);
  ASSERT_GE(figure.size(), 5u) << "torso and four limbs";
  for (const MeshRenderer* r : figure) EXPECT_TRUE(r->showThrough) << r->Object().Name();
  SceneObject& customer = VisitPrefabs::Customer(scene, nullptr);
  for (const MeshRenderer* r : customer.GetComponentsInChildren<MeshRenderer>(true))
    EXPECT_FALSE(r->showThrough) << r->Object().Name();
}
}  // namespace

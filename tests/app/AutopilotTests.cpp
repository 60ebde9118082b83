// The autopilot steers straight at its job. A wall square across that line stops a straight walk
// dead (the move slides along an edge only as far as it runs sideways); after a walk of 25 s that
// got it nowhere the bot walks across for a moment and heads for the job again from there.
#include <gtest/gtest.h>

#include "app/Autopilot.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/Navigation.h"
#include "platform/ui/Joystick.h"
#include "player/Mover.h"
#include "player/PlayerController.h"
#include "support/EngineFixture.h"

namespace {

// A floor of 24 x 24 m with a wall 6 m long across the middle; the player stands 3 m before it and
// the spot lies 3 m behind it, both on the line through the wall's middle.
class PinnedWalk : public EngineFixture {
 protected:
  PinnedWalk() {
    nav.Mesh().AddFloorRect({0, 0, 0}, {24, 24});
    nav.Mesh().AddObstacle({{0, 0.75f, 0}, {3, 0.75f, 0.2f}});
    EXPECT_TRUE(nav.Mesh().Build());

    SceneObject& stick = scene->CreateObject("Joystick");
    auto& joystick = stick.AddComponent<Joystick>();
    engine.Place(stick);
    SceneObject& player = scene->CreateObject("Player");
    player.GetTransform().SetPosition(kStart);
    auto& agent = player.AddComponent<NavAgent>();
    mover = &player.AddComponent<Mover>();
    mover->m_NavMeshAgent = &agent;
    auto& controller = player.AddComponent<PlayerController>();
    controller.m_Mover = mover;
    controller.m_FloytingJoystick = &joystick;
    engine.Place(player);
  }
  ~PinnedWalk() override { Joystick::ReleaseSteer(); }

  glm::vec3 Player() const { return mover->GetTransform().Position(); }
  float LeftToGo() const {
    const glm::vec3 d = kSpot - Player();
    return glm::length(glm::vec2(d.x, d.z));
  }

  static constexpr glm::vec3 kStart{0, 0, -3};
  static constexpr glm::vec3 kSpot{0, 0, 3};
  Navigation nav{engine};
  Mover* mover = nullptr;
};

TEST_F(PinnedWalk, AStraightWalkStaysPinnedAgainstTheWall) {
  Joystick::Steer({0, 1});
  Seconds(60);
  EXPECT_GT(Player().z, -1) << "it walked up to the wall";
  EXPECT_LT(Player().z, 0) << "the wall holds it on its near side";
  EXPECT_GT(LeftToGo(), 3);
}

TEST_F(PinnedWalk, TheAutopilotSidestepsAndReachesTheSpotBehindTheWall) {
  bool reached = false;
  Autopilot pilot(engine, {[&](Engine&, glm::vec3, std::vector<Autopilot::Offer>& out) {
                    if (!reached) out.push_back({{"walk", kSpot, [&] { return reached; }, 20, {}}, 10});
                  }});
  double seconds = 0;
  for (; seconds < 90 && !reached; seconds += kFrame) {
    pilot.Frame(kFrame);
    engine.Step(kFrame);
    reached = LeftToGo() < 0.5f;
  }
  EXPECT_TRUE(reached) << "stood at (" << Player().x << ", " << Player().z << ") after 90 s";
  // It walked into the wall first: the first walk ends at the wall, the second is the one that got
  // nowhere, and only then does it step aside.
  EXPECT_GT(seconds, 50);
}

}  // namespace

/*
 * Walks NavAgents over a small navigation mesh and checks their positions frame by frame. The
 * fixture builds the mesh before any agent exists; Walker then creates an agent, and Frames lets
 * the navigation move it. The cases cover paths, stopping, direct moves, agents meeting, warps,
 * and leaving and rejoining the mesh. Obstacles added later change the mesh only once
 * RebuildChangedTiles has run.
 */
#include <gtest/gtest.h>

#include "platform/core/Transform.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavObstacle.h"
#include "platform/nav/Navigation.h"
#include "support/EngineFixture.h"

namespace {

// A 20 x 20 m room with a 2 x 2 m machine in the middle.
class NavAgentTest : public EngineFixture {
 protected:
  // The floor and the machine must be added before Build. The machine is given by its centre and
  // half its size, so it covers -1 to 1 in x and z, the same square InsideMachine tests.
  NavAgentTest() {
    nav.Mesh().AddFloorRect({0, 0, 0}, {20, 20});
    nav.Mesh().AddObstacle({{0, 0.75f, 0}, {1, 0.75f, 1}, 0});
    nav.Mesh().Build();
  }
  NavAgent& Walker(const std::string& name, glm::vec3 at, float speed = 2) {
    SceneObject& o = scene->CreateObject(name);
    o.GetTransform().SetPosition(at);
    auto& a = o.AddComponent<NavAgent>();
    a.speed = speed;
    engine.Place(o);
    return a;
  }
  static bool InsideMachine(glm::vec3 p) { return std::abs(p.x) < 1 && std::abs(p.z) < 1; }

  // Made from the base fixture's engine, and as a member of the derived class destroyed before it.
  Navigation nav{engine};
};

TEST_F(NavAgentTest, WalksRoundTheMachineToItsDestinationAndArrives) {
  // The straight line to the goal runs through the machine at the origin, so arriving takes a
  // detour.
  NavAgent& a = Walker("Customer", {-6, 0, 0.2f});
  ASSERT_TRUE(a.SetDestination({6, 0, -0.2f}));
  float topSpeed = 0;
  int frames = 0;
  // 600 frames are 10 s, enough for 20 m at 2 m/s; the straight way is about 12 m.
  while (frames < 600 && glm::length(a.GetTransform().Position() - glm::vec3(6, 0, -0.2f)) > 0.1f) {
    Frames(1);
    ++frames;
    const glm::vec3 p = a.GetTransform().Position();
    ASSERT_TRUE(nav.Mesh().IsOnMesh(p, 0.05f)) << "left the mesh at frame " << frames;
    ASSERT_FALSE(InsideMachine(p));
    topSpeed = std::max(topSpeed, glm::length(a.Velocity()));
  }
  EXPECT_LT(frames, 600) << "never arrived";
  EXPECT_NEAR(topSpeed, 2, 0.05f);
  EXPECT_LT(a.RemainingDistance(), 0.1f);
  EXPECT_FALSE(a.PathPending());
}

TEST_F(NavAgentTest, DestinationReportsPendingThenAPathAndTheRemainingDistance) {
  NavAgent& a = Walker("Customer", {-6, 0, -6});
  ASSERT_TRUE(a.SetDestination({6, 0, -6}));
  EXPECT_TRUE(a.PathPending());
  Frames(1);
  EXPECT_FALSE(a.PathPending());
  EXPECT_TRUE(a.HasPath());
  // The way is 12 m and one frame at 2 m/s covers 2/60, about 0.033 m, which leaves some 11.967 m.
  EXPECT_NEAR(a.RemainingDistance(), 12 - 2.0f / 60, 0.05f);
  EXPECT_FALSE(a.SetDestination({60, 0, 60})) << "nowhere near the mesh";
}

TEST_F(NavAgentTest, AStoppedAgentStandsAndKeepsItsDestination) {
  NavAgent& a = Walker("Trainer", {-6, 0, -6});
  a.SetDestination({6, 0, -6});
  Frames(30);
  ASSERT_GT(glm::length(a.Velocity()), 1.5f);
  EXPECT_GT(a.GetTransform().Forward().x, 0.9f) << "turned to face the way it walks";
  a.isStopped = true;
  // One frame lets the stop take effect before the resting position is noted.
  Frames(1);
  const glm::vec3 held = a.GetTransform().Position();
  Frames(30);
  EXPECT_EQ(a.Velocity(), glm::vec3(0));
  EXPECT_LT(glm::length(a.GetTransform().Position() - held), 1e-4f);
  a.isStopped = false;
  Frames(30);
  EXPECT_GT(a.GetTransform().Position().x, held.x + 0.5f);
  EXPECT_TRUE(a.HasDestination());
}

TEST_F(NavAgentTest, MoveSlidesAlongTheEdgeAndNeverLeavesTheMesh) {
  NavAgent& player = Walker("Player", {9, 0, 0}, 5);
  player.updateRotation = false;
  Frames(1);
  for (int i = 0; i < 60; ++i) {
    // The 60 moves ask for 5 m along x and z each. From x = 9 that would end at 14, beyond the
    // wall at 10, so x has to be held back while z goes on.
    player.Move(glm::vec3(1, 0, 1) * (5.0f / 60));
    Frames(1);
    ASSERT_TRUE(nav.Mesh().IsOnMesh(player.GetTransform().Position(), 0.05f));
  }
  const glm::vec3 p = player.GetTransform().Position();
  EXPECT_LT(p.x, 9.75f);
  EXPECT_GT(p.z, 3.0f) << "slid along the wall instead of sticking";
}

TEST_F(NavAgentTest, AgentsWalkingTowardsEachOtherPassWithoutOverlapping) {
  NavAgent& a = Walker("A", {-6, 0, 5});
  NavAgent& b = Walker("B", {6, 0, 5});
  a.SetDestination({6, 0, 5});
  b.SetDestination({-6, 0, 5});
  // Starts above any distance possible in the room, whose diagonal is about 28 m, so the first
  // frame replaces it.
  float closest = 100;
  for (int i = 0; i < 600; ++i) {
    Frames(1);
    closest = std::min(closest, glm::length(a.GetTransform().Position() - b.GetTransform().Position()));
  }
  // This allows the two to press up to 0.2 m into each other's radii while passing.
  EXPECT_GT(closest, 0.5f) << "two radii are 0.7";
  EXPECT_LT(glm::length(a.GetTransform().Position() - glm::vec3(6, 0, 5)), 0.3f);
  EXPECT_LT(glm::length(b.GetTransform().Position() - glm::vec3(-6, 0, 5)), 0.3f);
}

TEST_F(NavAgentTest, APlayerThatOthersMayNotShoveHoldsItsGround) {
  struct Case {
    bool pushable;
    bool playerMoves;
  };
  for (Case c : {Case{false, false}, Case{true, true}}) {
    SCOPED_TRACE(c.pushable ? "pushable" : "holds its ground");
    NavAgent& player = Walker("Player", {0, 0, 5});
    player.pushedByOthers = c.pushable;
    NavAgent& customer = Walker("Customer", {0.2f, 0, 5});  // spawned overlapping the player
    Frames(30);
    // Compares two truths: whether the player shifted by more than 5 cm, and whether this case
    // expects it to.
    EXPECT_EQ(glm::length(player.GetTransform().Position() - glm::vec3(0, 0, 5)) > 0.05f, c.playerMoves);
    EXPECT_GT(glm::length(customer.GetTransform().Position() - player.GetTransform().Position()), 0.5f)
        << "the two are apart either way";
    // Both must go before the next case, which places a new pair on the same spots.
    engine.DestroyNow(player.Object());
    engine.DestroyNow(customer.Object());
  }
}

TEST_F(NavAgentTest, WarpDisableAndOutsideMovesPlaceTheAgent) {
  NavAgent& a = Walker("Customer", {-6, 0, -6});
  EXPECT_EQ(nav.AgentCount(), 1);
  a.SetDestination({6, 0, -6});
  Frames(10);
  // The target is half a metre up; the checks expect y = 0, so the warp has to land on the floor.
  ASSERT_TRUE(a.Warp({5, 0.5f, 5}));
  EXPECT_FALSE(a.HasDestination()) << "a warp forgets the path";
  EXPECT_LT(glm::length(a.GetTransform().Position() - glm::vec3(5, 0, 5)), 0.05f);
  // More frames show that the old destination no longer pulls the agent away.
  Frames(10);
  EXPECT_LT(glm::length(a.GetTransform().Position() - glm::vec3(5, 0, 5)), 0.05f);

  a.SetEnabled(false);
  EXPECT_EQ(nav.AgentCount(), 0);
  // Moved while disabled, so on enabling it must join here and not where it left the mesh at (5,
  // 0, 5).
  a.GetTransform().SetPosition({-4, 0, 4});  // the pool puts the customer at the spawn point
  a.SetEnabled(true);
  EXPECT_EQ(nav.AgentCount(), 1);
  Frames(1);
  EXPECT_LT(glm::length(a.GetTransform().Position() - glm::vec3(-4, 0, 4)), 0.05f);

  a.GetTransform().SetPosition({4, 0, -4});  // moved from outside while enabled
  Frames(2);
  EXPECT_LT(glm::length(a.GetTransform().Position() - glm::vec3(4, 0, -4)), 0.05f);
}

TEST_F(NavAgentTest, AnAgentOffTheMeshIsWarnedAboutOnceAndJoinsWhenItComesBack) {
  NavAgent& a = Walker("Lost", {50, 0, 50});
  Frames(5);
  EXPECT_EQ(nav.AgentCount(), 0);
  // Five frames off the mesh, but one warning, not one per frame.
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_EQ(a.Velocity(), glm::vec3(0));
  a.GetTransform().SetPosition({1, 0, 5});
  Frames(1);
  EXPECT_EQ(nav.AgentCount(), 1);
}

TEST_F(NavAgentTest, AgentsFindTheirWayAfterTheTilesUnderThemAreRebuilt) {
  NavAgent& a = Walker("Customer", {-6, 0, 5});
  a.SetDestination({6, 0, 5});
  // 20 frames at 2 m/s are at most 0.67 m, so the agent is on its way but far short of the new
  // machine at x = 1 to 3.
  Frames(20);
  // A machine is built across the way.
  nav.Mesh().AddObstacle({{2, 0.75f, 5}, {1, 0.75f, 2}, 0});
  ASSERT_GE(nav.Mesh().RebuildChangedTiles(), 1);
  for (int i = 0; i < 600; ++i) {
    Frames(1);
    const glm::vec3 p = a.GetTransform().Position();
    // The half sizes 1 and 2 around (2, 5) are the new machine's own footprint, without the margin
    // for the agent's radius.
    ASSERT_FALSE(std::abs(p.x - 2) < 1 && std::abs(p.z - 5) < 2) << "walked through the new machine";
  }
  EXPECT_LT(glm::length(a.GetTransform().Position() - glm::vec3(6, 0, 5)), 0.3f);
}

TEST_F(NavAgentTest, AMachineCarvesItsTurnedBoxWhileItIsLive) {
  SceneObject& machine = scene->CreateObject("Treadmill");
  machine.GetTransform().SetPosition({5, 0, 5});
  machine.GetTransform().SetEulerAngles({0, 90, 0});
  auto& box = machine.AddComponent<NavObstacle>();
  box.size = {4, 1.5f, 0.6f};  // long along its own x: along the world z once turned
  engine.Place(machine);
  EXPECT_TRUE(box.IsCarving());
  EXPECT_TRUE(nav.Mesh().IsOnMesh({5, 0, 6.5f})) << "nothing changes before the rebuild";
  nav.Mesh().RebuildChangedTiles();
  // The probe 1.5 m along z is now cut out and the one 1.5 m along x is free; if the turn were
  // ignored, it would be the other way round.
  EXPECT_FALSE(nav.Mesh().IsOnMesh({5, 0, 6.5f}));
  EXPECT_TRUE(nav.Mesh().IsOnMesh({6.5f, 0, 5}));

  machine.SetActive(false);
  // Taking the box away also shows in the mesh only after a rebuild.
  nav.Mesh().RebuildChangedTiles();
  EXPECT_TRUE(nav.Mesh().IsOnMesh({5, 0, 6.5f}));
  EXPECT_EQ(nav.Mesh().ObstacleCount(), 1u) << "only the machine in the middle of the room is left";
}

}  // namespace

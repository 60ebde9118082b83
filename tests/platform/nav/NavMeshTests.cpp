#include <gtest/gtest.h>

#include "platform/nav/NavMesh.h"
#include "support/EngineFixture.h"

namespace {

float PathLength(const std::vector<glm::vec3>& c) {
  float d = 0;
  for (size_t i = 1; i < c.size(); ++i) d += glm::length(c[i] - c[i - 1]);
  return d;
}

// A 20 x 20 m room, centred on the origin.
class NavMeshTest : public ::testing::Test {
 protected:
  NavMeshTest() { mesh.AddFloorRect({0, 0, 0}, {20, 20}); }
  LogCapture log;
  NavMesh mesh;
};

TEST_F(NavMeshTest, FloorIsWalkableUpToTheAgentRadiusFromItsEdge) {
  ASSERT_TRUE(mesh.Build());
  EXPECT_EQ(mesh.TileGrid(), glm::ivec2(4, 4));  // 6.4 m tiles
  EXPECT_EQ(mesh.BuiltTileCount(), 16);
  EXPECT_TRUE(mesh.IsOnMesh({0, 0, 0}));
  EXPECT_TRUE(mesh.IsOnMesh({9.5f, 0, 0}));
  EXPECT_FALSE(mesh.IsOnMesh({9.9f, 0, 0})) << "kept an agent radius off the edge";
  EXPECT_FALSE(mesh.IsOnMesh({15, 0, 0}));
  std::vector<glm::vec3> path;
  ASSERT_TRUE(mesh.FindPath({-8, 0, -8}, {8, 0, 8}, path));
  EXPECT_NEAR(PathLength(path), glm::length(glm::vec3(16, 0, 16)), 0.05f) << "an open floor walks straight";
}

TEST_F(NavMeshTest, ObstaclesAreCutOutWithAMarginAndPathsGoRound) {
  // A wall across the room with a gap at one end.
  mesh.AddObstacle({{-1.5f, 0.75f, 0}, {8.5f, 0.75f, 0.25f}, 0});
  ASSERT_TRUE(mesh.Build());
  EXPECT_FALSE(mesh.IsOnMesh({0, 0, 0}));
  EXPECT_FALSE(mesh.IsOnMesh({0, 0, 0.45f})) << "the agent radius keeps walkers off the wall";
  EXPECT_TRUE(mesh.IsOnMesh({0, 0, 0.7f}));
  std::vector<glm::vec3> path;
  ASSERT_TRUE(mesh.FindPath({0, 0, -5}, {0, 0, 5}, path));
  // Round the end of the wall at x = 7 (plus the margin) and back: about 2 x |(7.3, 5)|.
  EXPECT_GT(PathLength(path), 17.0f);
  float furthest = 0;
  for (auto& c : path) furthest = std::max(furthest, c.x);
  EXPECT_GT(furthest, 7.0f);
  EXPECT_LT(furthest, 9.7f);
}

TEST_F(NavMeshTest, AddingAMachineRebuildsOnlyTheTilesUnderIt) {
  ASSERT_TRUE(mesh.Build());
  // 2 x 2 m, well inside one 6.4 m tile (tile x 2, z 2 spans 2.8 .. 9.2).
  mesh.AddObstacle({{6, 0.75f, 6}, {1, 0.75f, 1}, 0});
  EXPECT_EQ(mesh.ChangedTileCount(), 1u);
  EXPECT_TRUE(mesh.IsOnMesh({6, 0, 6})) << "nothing changes before the rebuild";
  EXPECT_EQ(mesh.RebuildChangedTiles(), 1);
  EXPECT_FALSE(mesh.IsOnMesh({6, 0, 6}));
  EXPECT_TRUE(mesh.IsOnMesh({0, 0, 0}));
  // On a tile corner it touches the four tiles around it.
  const int id = mesh.AddObstacle({{-3.2f, 0.75f, -3.2f}, {1, 0.75f, 1}, 45});
  EXPECT_EQ(mesh.RebuildChangedTiles(), 4);
  EXPECT_FALSE(mesh.IsOnMesh({-3.2f, 0, -3.2f}));
  mesh.RemoveObstacle(id);
  EXPECT_EQ(mesh.RebuildChangedTiles(), 4);
  EXPECT_TRUE(mesh.IsOnMesh({-3.2f, 0, -3.2f}));
  EXPECT_EQ(mesh.MeshGeneration(), 1u) << "tile rebuilds keep the mesh agents stand on";
}

TEST_F(NavMeshTest, TurnedObstaclesCoverTheirTurnedFootprint) {
  mesh.AddObstacle({{0, 0.5f, 0}, {3, 0.5f, 0.2f}, 90});  // long along z once turned
  ASSERT_TRUE(mesh.Build());
  EXPECT_FALSE(mesh.IsOnMesh({0, 0, 2.5f}));
  EXPECT_TRUE(mesh.IsOnMesh({2.5f, 0, 0}));
}

TEST_F(NavMeshTest, SlidingAlongTheEdgeStaysOnTheMesh) {
  ASSERT_TRUE(mesh.Build());
  const glm::vec3 p = mesh.MoveAlongSurface({9, 0, 0}, {3, 0, 3});
  EXPECT_TRUE(mesh.IsOnMesh(p));
  EXPECT_LT(p.x, 9.75f);
  EXPECT_NEAR(p.z, 3, 0.05f) << "the part of the move along the edge is kept";
}

TEST(NavMeshBuild, NoFloorIsAnErrorNotACrash) {
  LogCapture log;
  NavMesh mesh;
  EXPECT_FALSE(mesh.Build());
  EXPECT_TRUE(log.Contains("no floor", LogLevel::Error));
  std::vector<glm::vec3> path;
  EXPECT_FALSE(mesh.FindPath({0, 0, 0}, {1, 0, 1}, path));
  EXPECT_FALSE(mesh.IsOnMesh({0, 0, 0}));
  EXPECT_EQ(mesh.MoveAlongSurface({1, 0, 1}, {1, 0, 0}), glm::vec3(1, 0, 1));
}

TEST(NavMeshBuild, AnLShapedRoomLeavesItsMissingCornerOut) {
  NavMesh mesh;
  // 10 x 10 with the quarter x > 0, z > 0 cut away. A fan from the first corner would cover the
  // missing quarter.
  mesh.AddFloorPolygon({{5, 0, 0}, {0, 0, 0}, {0, 0, 5}, {-5, 0, 5}, {-5, 0, -5}, {5, 0, -5}});
  ASSERT_TRUE(mesh.Build());
  EXPECT_FALSE(mesh.IsOnMesh({2.5f, 0, 2.5f}));
  EXPECT_TRUE(mesh.IsOnMesh({-2.5f, 0, 2.5f}));
  EXPECT_TRUE(mesh.IsOnMesh({2.5f, 0, -2.5f}));
  std::vector<glm::vec3> path;
  ASSERT_TRUE(mesh.FindPath({-2.5f, 0, 4}, {4, 0, -2.5f}, path));
  EXPECT_GT(path.size(), 2u) << "round the inner corner";
}

TEST(NavMeshBuild, SeparateFloorsHaveNoPathBetweenThem) {
  NavMesh mesh;
  mesh.AddFloorRect({0, 0, 0}, {4, 4});
  mesh.AddFloorRect({10, 0, 0}, {4, 4});
  ASSERT_TRUE(mesh.Build());
  std::vector<glm::vec3> path;
  EXPECT_TRUE(mesh.FindPath({0, 0, 0}, {1, 0, 1}, path));
  EXPECT_FALSE(mesh.FindPath({0, 0, 0}, {10, 0, 0}, path));
}

}  // namespace

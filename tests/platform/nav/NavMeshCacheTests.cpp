// The navigation mesh's cache in the data folder: a second build of the same gym takes the tiles
// from it and gives the same mesh; a file for another layout, a damaged, truncated, foreign or forged
// one is not used, the mesh is built as before and the file written anew.
#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <gtest/gtest.h>

#include <cstddef>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshCache.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace {

// A room of three 6.4 m tiles a side with two machines in it.
std::unique_ptr<NavMesh> Gym(const std::string& cacheFolder, float machineX = 3) {
  auto mesh = std::make_unique<NavMesh>();
  mesh->AddFloorRect({0, 0, 0}, {18, 18});
  mesh->AddObstacle({{machineX, 0.75f, 2}, {1, 0.75f, 2}, 30});
  mesh->AddObstacle({{-4, 0.75f, -4}, {2, 0.75f, 0.5f}, 0});
  mesh->SetCacheFolder(cacheFolder);
  return mesh;
}

// Paths between points all over the room: what the walkers see of the mesh.
std::vector<std::vector<glm::vec3>> Paths(const NavMesh& mesh) {
  std::vector<std::vector<glm::vec3>> all;
  for (float a = -8; a <= 8; a += 4)
    for (float b = -8; b <= 8; b += 4) {
      std::vector<glm::vec3> corners;
      mesh.FindPath({a, 0, b}, {-b, 0, a * 0.5f}, corners);
      all.push_back(corners);
    }
  return all;
}

std::string CacheFile(const TempDir& dir) {
  for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
    if (e.path().extension() == ".cache") return e.path().string();
  return "";
}

std::vector<unsigned char> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(bytes.data()),
                                                                std::streamsize(bytes.size()));
}

// The input a file was written for, as it stores it (after the magic, two versions and the length).
std::string StoredKey(const std::vector<unsigned char>& bytes) {
  std::uint64_t size;
  std::memcpy(&size, bytes.data() + 16, sizeof size);
  return std::string(reinterpret_cast<const char*>(bytes.data()) + 24, size);
}

TEST(NavMeshCache, TheSecondBuildTakesTheTilesAndGivesTheSameMesh) {
  LogCapture log;
  TempDir dir;
  auto plain = Gym("");
  ASSERT_TRUE(plain->Build());
  auto first = Gym(dir.Path());
  ASSERT_TRUE(first->Build());
  EXPECT_FALSE(first->BuiltFromCache());
  ASSERT_FALSE(CacheFile(dir).empty());
  auto second = Gym(dir.Path());
  ASSERT_TRUE(second->Build());
  EXPECT_TRUE(second->BuiltFromCache());
  EXPECT_EQ(second->BuiltTileCount(), plain->BuiltTileCount());
  EXPECT_EQ(second->MeshGeneration(), plain->MeshGeneration());
  EXPECT_EQ(Paths(*second), Paths(*plain));
  // Changes after the start rebuild tiles as before.
  second->AddObstacle({{0, 0.75f, 6}, {1, 0.75f, 1}, 0});
  plain->AddObstacle({{0, 0.75f, 6}, {1, 0.75f, 1}, 0});
  EXPECT_EQ(second->RebuildChangedTiles(), plain->RebuildChangedTiles());
  EXPECT_EQ(Paths(*second), Paths(*plain));
}

TEST(NavMeshCache, AMovedMachineIsAnotherLayoutAndWritesTheFileAnew) {
  LogCapture log;
  TempDir dir;
  ASSERT_TRUE(Gym(dir.Path())->Build());
  auto moved = Gym(dir.Path(), 5);
  ASSERT_TRUE(moved->Build());
  EXPECT_FALSE(moved->BuiltFromCache());
  auto plain = Gym("", 5);
  ASSERT_TRUE(plain->Build());
  EXPECT_EQ(Paths(*moved), Paths(*plain));
  auto again = Gym(dir.Path(), 5);
  ASSERT_TRUE(again->Build());
  EXPECT_TRUE(again->BuiltFromCache()) << "one file per floor, written over for the new layout";
}

TEST(NavMeshCache, ABadFileIsNotUsedTheMeshIsBuiltAndTheFileWrittenAnew) {
  const struct {
    const char* what;
    void (*spoil)(const std::string& path);
  } cases[] = {
      {"cut short", [](const std::string& p) { auto b = ReadAll(p); b.resize(b.size() / 2); WriteAll(p, b); }},
      {"a byte changed", [](const std::string& p) { auto b = ReadAll(p); b[b.size() - 100] ^= 0x40; WriteAll(p, b); }},
      {"another program's file", [](const std::string& p) { WriteAll(p, {'h', 'e', 'l', 'l', 'o'}); }},
      {"empty", [](const std::string& p) { WriteAll(p, {}); }},
      {"a tile whose polygon names a corner it does not have, checksum made to match",
       [](const std::string& p) {
         const auto bytes = ReadAll(p);
         std::string why;
         auto tiles = NavMeshCache::Read(p, StoredKey(bytes), why);
         ASSERT_TRUE(tiles) << why;
         for (NavCachedTile& t : *tiles)
           if (!t.data.empty()) {
             // The first polygon's first corner, past the header and the corners.
             dtMeshHeader h;
             std::memcpy(&h, t.data.data(), sizeof h);
             const size_t polys = size_t(dtAlign4(sizeof(dtMeshHeader))) + size_t(dtAlign4(12 * h.vertCount));
             const unsigned short bad = 60000;
             std::memcpy(t.data.data() + polys + offsetof(dtPoly, verts), &bad, sizeof bad);
             break;
           }
         ASSERT_TRUE(NavMeshCache::Write(p, StoredKey(bytes), *tiles, why)) << why;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    TempDir dir;
    ASSERT_TRUE(Gym(dir.Path())->Build());
    c.spoil(CacheFile(dir));
    auto mesh = Gym(dir.Path());
    ASSERT_TRUE(mesh->Build());
    EXPECT_FALSE(mesh->BuiltFromCache());
    auto plain = Gym("");
    ASSERT_TRUE(plain->Build());
    EXPECT_EQ(Paths(*mesh), Paths(*plain));
    EXPECT_TRUE(log.Contains("is not used", LogLevel::Information)) << "the log says why the file was passed over";
    auto next = Gym(dir.Path());
    ASSERT_TRUE(next->Build());
    EXPECT_TRUE(next->BuiltFromCache()) << "the file was written anew";
  }
}

TEST(NavMeshCache, AFolderWhereTheFileBelongsIsLeftAloneAndTheMeshBuilt) {
  LogCapture log;
  TempDir dir;
  ASSERT_TRUE(Gym(dir.Path())->Build());
  const std::string path = CacheFile(dir);
  std::filesystem::remove(path);
  std::filesystem::create_directory(path);
  auto mesh = Gym(dir.Path());
  ASSERT_TRUE(mesh->Build());
  EXPECT_FALSE(mesh->BuiltFromCache());
  EXPECT_TRUE(std::filesystem::is_directory(path));
  auto plain = Gym("");
  ASSERT_TRUE(plain->Build());
  EXPECT_EQ(Paths(*mesh), Paths(*plain));
}

}  // namespace

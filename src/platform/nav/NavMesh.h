#pragma once
// NavMesh: the walkable surface of the gym, built with Recast from floor shapes and obstacle boxes
// given in code (the level loader feeds them), cut into square tiles so that a change rebuilds only
// the tiles it touches. Detour answers queries on it; the Navigation service moves agents over it.
//
//   mesh.AddFloorRect({0, 0, 0}, {40, 40});
//   mesh.AddObstacle({{3, 0.75f, 4}, {1, 0.75f, 1}});   // a machine, 2 x 2 m
//   mesh.Build();
//   int id = mesh.AddObstacle(newMachine);                // later, when something is built
//   mesh.RebuildChangedTiles();                            // only the tiles under it
//
// Several tiles are built side by side on worker threads inside the call; the call returns when
// they have all joined the mesh, so callers see a plain synchronous rebuild.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;
struct NavCachedTile;

struct NavBuildSettings {
  float cellSize = 0.1f;      // voxel edge on the floor, metres
  float cellHeight = 0.1f;
  float agentHeight = 2.0f;
  float agentRadius = 0.3f;   // walls and obstacles are kept this far from the walkable edge
  float agentMaxClimb = 0.3f;
  float agentMaxSlope = 45;   // degrees
  int tileSize = 64;          // cells per tile side
  float maxEdgeLength = 12;
  float maxSimplificationError = 1.3f;
  int minRegionArea = 8;
  int mergeRegionArea = 20;
  float detailSampleDistance = 0;  // 0: no height sampling (the gym floor is flat)
  float detailSampleMaxError = 1;
};

// An obstacle: a box standing on the floor, turned about the vertical axis.
struct NavObstacleBox {
  glm::vec3 center{0};
  glm::vec3 halfExtents{0.5f};
  float yawDegrees = 0;
};

class NavMesh {
 public:
  explicit NavMesh(NavBuildSettings settings = {});
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // Floors: flat walkable shapes. A polygon is simple (its edges do not cross), convex or not,
  // corners in order either way round.
  void AddFloorRect(glm::vec3 center, glm::vec2 size);
  void AddFloorPolygon(const std::vector<glm::vec3>& corners);
  // Floor triangles of any shape (three points each).
  void AddFloorTriangles(const std::vector<glm::vec3>& points);
  void ClearFloors();

  // Obstacles: changing them marks the tiles they touch; RebuildChangedTiles builds those.
  int AddObstacle(const NavObstacleBox& box);
  void MoveObstacle(int id, const NavObstacleBox& box);
  void RemoveObstacle(int id);
  size_t ObstacleCount() const { return m_Obstacles.size(); }

  // Builds every tile; false (and a logged error) when there is no floor or Recast fails.
  bool Build();
  // A folder where a full build keeps its tiles for the next start (see NavMeshCache.h): Build then
  // takes them from there when they were made for exactly this input. "" (the default): no cache.
  void SetCacheFolder(std::string folder) { m_CacheFolder = std::move(folder); }
  // Whether the last Build took its tiles from the cache.
  bool BuiltFromCache() const { return m_FromCache; }
  // Rebuilds the tiles changed since the last build; returns how many were rebuilt.
  int RebuildChangedTiles();
  // Rebuilds the tiles that touch an area of the floor (x and z of the two corners).
  int RebuildTilesIn(glm::vec3 min, glm::vec3 max);
  bool IsBuilt() const { return m_Mesh != nullptr; }
  // Grows each time the Detour mesh is made anew (a full build with new bounds); agents placed
  // on the old mesh must be placed again.
  std::uint32_t MeshGeneration() const { return m_Generation; }
  // Changes whenever any tile changes (and with each new mesh), to a value no mesh had before:
  // what a query found on the mesh holds while it stays the same.
  std::uint64_t Revision() const { return m_Revision; }
  size_t ChangedTileCount() const { return m_Changed.size(); }
  glm::ivec2 TileGrid() const { return {m_TilesX, m_TilesZ}; }
  int BuiltTileCount() const;
  const NavBuildSettings& Settings() const { return m_Settings; }

  // Queries.
  // The nearest point of the mesh within the given distance horizontally (and 4 m vertically).
  bool SamplePosition(glm::vec3 point, float maxDistance, glm::vec3& onMesh) const;
  bool IsOnMesh(glm::vec3 point, float tolerance = 0.05f) const;
  // The corners of the shortest path; false when there is no mesh under either end or no path
  // reaches the goal.
  bool FindPath(glm::vec3 from, glm::vec3 to, std::vector<glm::vec3>& corners) const;
  // Slides from a point by a move, along the mesh edge where the move would leave it.
  glm::vec3 MoveAlongSurface(glm::vec3 from, glm::vec3 move) const;


 private:
  // Detour itself stays behind this header: only the crowd service and its agents reach it.
  friend class Navigation;
  friend class NavAgent;
  dtNavMesh* Detour() const { return m_Mesh; }
  dtNavMeshQuery* Query() const { return m_Query; }
  const dtQueryFilter& Filter() const { return *m_Filter; }

  using Tile = std::pair<int, int>;
  struct TileData {
    int tx = 0, tz = 0;
    unsigned char* data = nullptr;  // Detour tile; null for a tile with nothing walkable
    int size = 0;
    std::string error;
  };
  bool CreateMesh();
  TileData MakeTile(int tx, int tz) const;
  bool CommitTile(TileData& t);
  bool BuildTiles(const std::vector<Tile>& tiles, std::vector<NavCachedTile>* keep = nullptr);
  std::string CacheKey() const;
  std::string CachePath() const;
  bool TakeCachedTiles();
  void MarkTiles(const NavObstacleBox& box);
  void TileBounds(int tx, int tz, float* bmin, float* bmax) const;

  NavBuildSettings m_Settings;
  std::string m_CacheFolder;
  bool m_FromCache = false;
  std::vector<float> m_Verts;  // floor triangles, x y z per corner
  std::vector<int> m_Tris;
  std::map<int, NavObstacleBox> m_Obstacles;
  int m_NextObstacle = 1;
  std::set<Tile> m_Changed;
  float m_BMin[3] = {0, 0, 0}, m_BMax[3] = {0, 0, 0};
  int m_TilesX = 0, m_TilesZ = 0;
  dtNavMesh* m_Mesh = nullptr;
  dtNavMeshQuery* m_Query = nullptr;
  std::unique_ptr<dtQueryFilter> m_Filter;
  std::uint32_t m_Generation = 0;
  std::uint64_t m_Revision = 0;
  static inline std::uint64_t s_RevisionClock = 0;  // shared by all meshes, so no two states match
};

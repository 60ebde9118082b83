/*
 * Builds a tiled Detour navigation mesh from floor triangles and box obstacles, and answers
 * position, path and sliding queries on it. Floors and obstacles are only collected at first;
 * Build lays out the grid and makes every tile, from the cache where it fits, while later obstacle
 * changes mark tiles for RebuildChangedTiles. MakeTile runs the Recast steps without touching
 * shared state, so BuildTiles can spread it over threads; CommitTile then puts the results into
 * the mesh on the calling thread. Queries read m_Mesh through m_Query and give a plain failure or
 * the unchanged position before there is a mesh.
 */
#include "platform/nav/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourAlloc.h>
#include <Recast.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "platform/core/Log.h"
#include "platform/nav/NavMeshCache.h"
#include "platform/core/PortableMath.h"

namespace {
// MakeTile sets this bit on walkable polygons and the query filter asks for it; a polygon without
// it is invisible to the queries here.
constexpr unsigned short kWalkFlag = 1;
constexpr float kPi = 3.14159265358979f;
// Half the size of the box in which FindPath and MoveAlongSurface look for the nearest polygon: 2
// to each side and 4 up and down.
const float kSearchHalf[3] = {2, 4, 2};

// The free function is part of the type, so each Recast object is released on every early return
// of MakeTile.
template <class T, void (*Free)(T*)>
struct Freer {
  void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, Freer<rcHeightfield, rcFreeHeightField>>;
using Compact = std::unique_ptr<rcCompactHeightfield, Freer<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using Contours = std::unique_ptr<rcContourSet, Freer<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, Freer<rcPolyMesh, rcFreePolyMesh>>;
using Detail = std::unique_ptr<rcPolyMeshDetail, Freer<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// Rounds up to a power of two: 5 gives 8, 8 stays 8, and both 0 and 1 give 1.
unsigned int NextPow2(unsigned int v) {
  unsigned int p = 1;
  while (p < v) p <<= 1;
  return p;
}
// Rounds down: 8 gives 3 and 9 gives 3 as well. It is exact for the powers of two that NextPow2
// returns.
unsigned int Log2(unsigned int v) {
  unsigned int r = 0;
  while (v >>= 1) ++r;
  return r;
}

// The four floor corners of an obstacle, x y z each.
std::vector<float> Corners(const NavObstacleBox& b) {
  const float a = b.yawDegrees * kPi / 180;
  const float c = PortableMath::Cos(a), s = PortableMath::Sin(a);
  std::vector<float> out;
  const float signs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (auto& sg : signs) {
    const float lx = sg[0] * b.halfExtents.x, lz = sg[1] * b.halfExtents.z;
    // A turn about +y by a: local x goes to (cos a, -sin a) on the floor.
    out.push_back(b.center.x + lx * c + lz * s);
    out.push_back(b.center.y);
    out.push_back(b.center.z - lx * s + lz * c);
  }
  return out;
}
}  // namespace

NavMesh::NavMesh(NavBuildSettings settings) : m_Settings(settings), m_Filter(std::make_unique<dtQueryFilter>()) {
  m_Filter->setIncludeFlags(kWalkFlag);
  m_Filter->setExcludeFlags(0);
}

// The query holds a pointer to the mesh, so it goes first. Both calls accept null, which covers a
// mesh that was never built.
NavMesh::~NavMesh() {
  dtFreeNavMeshQuery(m_Query);
  dtFreeNavMesh(m_Mesh);
}

// Takes three points per triangle; one or two points left at the end are ignored. Corners are not
// shared between triangles, so each one adds three vertices and its indices follow from the count
// before it.
void NavMesh::AddFloorTriangles(const std::vector<glm::vec3>& points) {
  for (size_t i = 0; i + 2 < points.size(); i += 3) {
    glm::vec3 a = points[i], b = points[i + 1], c = points[i + 2];
    // Recast reads a triangle as floor when its normal points up.
    if (glm::cross(b - a, c - a).y < 0) std::swap(b, c);
    const int base = static_cast<int>(m_Verts.size() / 3);
    for (const glm::vec3& p : {a, b, c}) m_Verts.insert(m_Verts.end(), {p.x, p.y, p.z});
    m_Tris.insert(m_Tris.end(), {base, base + 1, base + 2});
  }
}

void NavMesh::AddFloorPolygon(const std::vector<glm::vec3>& corners) {
  // Ear clipping on the floor plane, so that L-shaped and other concave rooms come out right.
  const size_t n = corners.size();
  if (n < 3) return;
  auto cross = [](glm::vec3 a, glm::vec3 b, glm::vec3 c) { return (b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x); };
  // Twice the signed area on the x-z plane. Its sign tells the winding, and a negative one
  // reverses the ring, so that a convex corner gives a positive cross product below whichever way
  // the caller listed the corners.
  double area = 0;
  for (size_t i = 0; i < n; ++i) {
    const glm::vec3 &a = corners[i], &b = corners[(i + 1) % n];
    area += static_cast<double>(a.x) * b.z - static_cast<double>(b.x) * a.z;
  }
  std::vector<size_t> ring(n);
  for (size_t i = 0; i < n; ++i) ring[i] = area >= 0 ? i : n - 1 - i;
  std::vector<glm::vec3> tris;
  auto inside = [&](glm::vec3 p, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    // Strictly inside: a corner lying on the edge of a candidate ear does not block it.
    return cross(a, b, p) > 0 && cross(b, c, p) > 0 && cross(c, a, p) > 0;
  };
  // Each round cuts off one corner, so a simple ring of n corners ends as n - 2 triangles: an
  // L-shaped room with 6 corners gives 4.
  while (ring.size() > 3) {
    bool clipped = false;
    for (size_t i = 0; i < ring.size() && !clipped; ++i) {
      const size_t ip = ring[(i + ring.size() - 1) % ring.size()], ic = ring[i], in = ring[(i + 1) % ring.size()];
      const glm::vec3 &a = corners[ip], &b = corners[ic], &c = corners[in];
      if (cross(a, b, c) <= 0) continue;  // a reflex corner is no ear
      bool empty = true;
      for (size_t k : ring)
        if (k != ip && k != ic && k != in && inside(corners[k], a, b, c)) {
          empty = false;
          break;
        }
      if (!empty) continue;
      tris.insert(tris.end(), {a, b, c});
      ring.erase(ring.begin() + static_cast<long>(i));
      clipped = true;
    }
    // A whole pass without an ear would repeat forever, so the loop is left. The ring then still
    // has more than three corners, and the test after the loop adds nothing for the remainder.
    if (!clipped) {
      Log::Warning("Navigation mesh: a floor polygon crosses itself; part of it is left out.");
      break;
    }
  }
  if (ring.size() == 3) tris.insert(tris.end(), {corners[ring[0]], corners[ring[1]], corners[ring[2]]});
  AddFloorTriangles(tris);
}

// size is the full extent, with size.y measured along z; the floor lies level at center.y.
void NavMesh::AddFloorRect(glm::vec3 center, glm::vec2 size) {
  const float hx = size.x / 2, hz = size.y / 2;
  AddFloorPolygon({center + glm::vec3(-hx, 0, -hz), center + glm::vec3(hx, 0, -hz), center + glm::vec3(hx, 0, hz),
                   center + glm::vec3(-hx, 0, hz)});
}

// Drops the collected input only. A mesh already built keeps its tiles until the next build.
void NavMesh::ClearFloors() {
  m_Verts.clear();
  m_Tris.clear();
}

// Only records the box and marks the tiles it touches; the mesh changes when those tiles are
// rebuilt. Ids count up and are not given out again after a removal.
int NavMesh::AddObstacle(const NavObstacleBox& box) {
  const int id = m_NextObstacle++;
  m_Obstacles[id] = box;
  MarkTiles(box);
  return id;
}

void NavMesh::MoveObstacle(int id, const NavObstacleBox& box) {
  auto it = m_Obstacles.find(id);
  if (it == m_Obstacles.end()) return;
  // The old footprint is marked as well as the new one, because the floor the box used to cover
  // has to come back.
  MarkTiles(it->second);
  it->second = box;
  MarkTiles(box);
}

void NavMesh::RemoveObstacle(int id) {
  auto it = m_Obstacles.find(id);
  if (it == m_Obstacles.end()) return;
  MarkTiles(it->second);
  m_Obstacles.erase(it);
}

void NavMesh::MarkTiles(const NavObstacleBox& box) {
  if (m_TilesX == 0) return;  // not built yet: the first build takes everything
  const std::vector<float> c = Corners(box);
  float minX = c[0], maxX = c[0], minZ = c[2], maxZ = c[2];
  for (size_t i = 0; i < c.size(); i += 3) {
    minX = std::min(minX, c[i]);
    maxX = std::max(maxX, c[i]);
    minZ = std::min(minZ, c[i + 2]);
    maxZ = std::max(maxZ, c[i + 2]);
  }
  // Erosion carries an obstacle an agent radius further, into the neighbour of a tile edge.
  const int walkableRadius = static_cast<int>(std::ceil(m_Settings.agentRadius / m_Settings.cellSize));
  // One cell more than the eroded distance. With a radius of 0.35 and cells of 0.1 the radius
  // rounds up to 4 cells and the reach is 0.5.
  const float reach = (walkableRadius + 1) * m_Settings.cellSize;
  const float ts = m_Settings.tileSize * m_Settings.cellSize;
  // The range is clamped to the grid. A box wholly outside it leaves the first index above the
  // last, so the loops mark nothing.
  const int x0 = std::max(0, static_cast<int>(std::floor((minX - reach - m_BMin[0]) / ts)));
  const int x1 = std::min(m_TilesX - 1, static_cast<int>(std::floor((maxX + reach - m_BMin[0]) / ts)));
  const int z0 = std::max(0, static_cast<int>(std::floor((minZ - reach - m_BMin[2]) / ts)));
  const int z1 = std::min(m_TilesZ - 1, static_cast<int>(std::floor((maxZ + reach - m_BMin[2]) / ts)));
  for (int x = x0; x <= x1; ++x)
    for (int z = z0; z <= z1; ++z) m_Changed.insert({x, z});
}

// The tile's own area without the border that MakeTile adds. All tiles share the full height range
// of the grid.
void NavMesh::TileBounds(int tx, int tz, float* bmin, float* bmax) const {
  const float ts = m_Settings.tileSize * m_Settings.cellSize;
  bmin[0] = m_BMin[0] + tx * ts;
  bmin[1] = m_BMin[1];
  bmin[2] = m_BMin[2] + tz * ts;
  bmax[0] = m_BMin[0] + (tx + 1) * ts;
  bmax[1] = m_BMax[1];
  bmax[2] = m_BMin[2] + (tz + 1) * ts;
}

bool NavMesh::CreateMesh() {
  dtFreeNavMeshQuery(m_Query);
  dtFreeNavMesh(m_Mesh);
  m_Query = nullptr;
  m_Mesh = dtAllocNavMesh();
  dtNavMeshParams params{};
  rcVcopy(params.orig, m_BMin);
  params.tileWidth = params.tileHeight = m_Settings.tileSize * m_Settings.cellSize;
  // Tile and polygon indices share 22 bits of Detour's 32-bit polygon reference, which leaves 10
  // for the salt that tells a replaced tile from its successor. A grid of 6 by 5 tiles rounds up
  // to 32, so 5 bits go to tiles and 17 to polygons, at most 131072 in a tile.
  const unsigned int tileBits = std::min(14u, Log2(NextPow2(static_cast<unsigned>(m_TilesX * m_TilesZ))));
  params.maxTiles = 1 << tileBits;
  params.maxPolys = 1 << (22 - tileBits);
  if (dtStatusFailed(m_Mesh->init(&params))) {
    Log::Error("Navigation mesh: could not set up the tile grid.");
    dtFreeNavMesh(m_Mesh);
    m_Mesh = nullptr;
    return false;
  }
  m_Query = dtAllocNavMeshQuery();
  m_Query->init(m_Mesh, 4096);
  // The generation moves only when the mesh object is replaced, which makes pointers to the old
  // one invalid. The revision also moves with every tile committed, so answers remembered under an
  // older revision no longer hold.
  ++m_Generation;
  m_Revision = ++s_RevisionClock;
  return true;
}

bool NavMesh::Build() {
  if (m_Tris.empty()) {
    Log::Error("Navigation mesh: no floor to build on.");
    return false;
  }
  float bmin[3], bmax[3];
  rcCalcBounds(m_Verts.data(), static_cast<int>(m_Verts.size() / 3), bmin, bmax);
  // Recast puts a floor's surface on the top of the voxel it falls in. Starting the grid a hair
  // above a whole number of voxels below the lowest floor puts that top on the floor itself, so
  // agents stand at the floor's height, not up to a voxel above it.
  bmin[1] -= 10 * m_Settings.cellHeight - 0.01f * m_Settings.cellHeight;
  // Room for an agent standing on the highest floor.
  bmax[1] += m_Settings.agentHeight;
  const float ts = m_Settings.tileSize * m_Settings.cellSize;
  const int tx = std::max(1, static_cast<int>(std::ceil((bmax[0] - bmin[0]) / ts)));
  const int tz = std::max(1, static_cast<int>(std::ceil((bmax[2] - bmin[2]) / ts)));
  // When the grid has not moved, the mesh object is kept and CommitTile swaps its tiles one by
  // one, so the generation stays as it was. This has to be compared before the new bounds are
  // stored.
  const bool sameGrid = m_Mesh && tx == m_TilesX && tz == m_TilesZ && rcVdist(bmin, m_BMin) < 1e-4f &&
                        rcVdist(bmax, m_BMax) < 1e-4f;
  rcVcopy(m_BMin, bmin);
  rcVcopy(m_BMax, bmax);
  m_TilesX = tx;
  m_TilesZ = tz;
  if (!sameGrid && !CreateMesh()) return false;
  std::vector<Tile> all;
  for (int x = 0; x < m_TilesX; ++x)
    for (int z = 0; z < m_TilesZ; ++z) all.push_back({x, z});
  // Every tile is about to be made from the current obstacles, so earlier marks are settled.
  m_Changed.clear();
  m_FromCache = false;
  if (m_CacheFolder.empty()) return BuildTiles(all);
  // The assignment is meant: it notes that the tiles came from the cache and returns true.
  if (TakeCachedTiles()) return m_FromCache = true;
  std::vector<NavCachedTile> built;
  const bool ok = BuildTiles(all, &built);
  std::string why;
  if (ok && !NavMeshCache::Write(CachePath(), CacheKey(), built, why))
    Log::Info("Navigation mesh: no cache kept in " + m_CacheFolder + " (" + why + ").");
  return ok;
}

// Everything a full build depends on, in full: the cache is used only for exactly this input.
std::string NavMesh::CacheKey() const {
  std::string key;
  auto put = [&key](const void* p, size_t n) { key.append(static_cast<const char*>(p), n); };
  const NavBuildSettings& s = m_Settings;
  // The values go in one at a time, not as a whole struct, so padding bytes cannot make equal
  // settings look different.
  for (float f : {s.cellSize, s.cellHeight, s.agentHeight, s.agentRadius, s.agentMaxClimb, s.agentMaxSlope,
                  s.maxEdgeLength, s.maxSimplificationError, s.detailSampleDistance, s.detailSampleMaxError})
    put(&f, sizeof f);
  for (int i : {s.tileSize, s.minRegionArea, s.mergeRegionArea, m_TilesX, m_TilesZ}) put(&i, sizeof i);
  put(m_BMin, sizeof m_BMin);
  put(m_BMax, sizeof m_BMax);
  // The counts come before the arrays they measure, so the same run of bytes cannot be split in
  // two ways into vertices, indices and obstacles.
  const std::uint64_t counts[3] = {m_Verts.size(), m_Tris.size(), m_Obstacles.size()};
  put(counts, sizeof counts);
  put(m_Verts.data(), m_Verts.size() * sizeof(float));
  put(m_Tris.data(), m_Tris.size() * sizeof(int));
  for (const auto& [id, box] : m_Obstacles) {
    const float b[7] = {box.center.x, box.center.y, box.center.z, box.halfExtents.x, box.halfExtents.y,
                        box.halfExtents.z, box.yawDegrees};
    // The id is left out: the same boxes in the same sequence give the same key whatever their
    // numbers.
    put(b, sizeof b);
  }
  return key;
}

// One file per floor plan: a second level keeps its own, and the gym's purchases (obstacles) write
// over the file of its floor instead of piling up files.
std::string NavMesh::CachePath() const {
  // The hash of the vertices is passed into the hash of the indices, so the name depends on both.
  // Settings and obstacles are not in it; CacheKey covers those.
  const std::uint64_t floor =
      NavMeshCache::Hash(m_Tris.data(), m_Tris.size() * sizeof(int), NavMeshCache::Hash(m_Verts.data(), m_Verts.size() * sizeof(float)));
  char name[40];
  std::snprintf(name, sizeof name, "navmesh-%016llx.cache", static_cast<unsigned long long>(floor));
  return m_CacheFolder + "/" + name;
}

bool NavMesh::TakeCachedTiles() {
  std::string why;
  auto tiles = NavMeshCache::Read(CachePath(), CacheKey(), why);
  if (!tiles) {
    if (!why.empty()) Log::Info("Navigation mesh: the cache " + CachePath() + " is not used (" + why + "); building anew.");
    return false;
  }
  // The cache must hold one entry for each place in the grid, empty tiles included.
  if (tiles->size() != size_t(m_TilesX) * size_t(m_TilesZ)) return false;
  for (NavCachedTile& t : *tiles) {
    TileData d;
    d.tx = t.tx;
    d.tz = t.tz;
    // An entry without bytes is a tile with no walkable ground. It goes to CommitTile without
    // data, which just clears that place.
    if (!t.data.empty()) {
      d.size = static_cast<int>(t.data.size());
      // Detour frees the bytes of a tile it owns with dtFree, so they are copied into memory from
      // dtAlloc instead of handing over the vector's.
      d.data = static_cast<unsigned char*>(dtAlloc(t.data.size(), DT_ALLOC_PERM));
      std::memcpy(d.data, t.data.data(), t.data.size());
    }
    if (!CommitTile(d)) {
      // A tile Detour would not take: the mesh is made again from nothing and built the long way.
      Log::Info("Navigation mesh: the cache " + CachePath() + " is not used (Detour refused a tile); building anew.");
      // Drops the tiles already taken from the cache, so that none of them remains among the newly
      // built ones.
      CreateMesh();
      return false;
    }
  }
  return true;
}

// Rebuilds what the obstacle calls have marked, or everything when there is no mesh yet. With a
// mesh, the result counts the tiles attempted, including one that could not be made.
int NavMesh::RebuildChangedTiles() {
  if (!m_Mesh) return Build() ? m_TilesX * m_TilesZ : 0;
  const std::vector<Tile> tiles(m_Changed.begin(), m_Changed.end());
  m_Changed.clear();
  BuildTiles(tiles);
  return static_cast<int>(tiles.size());
}

// The two corners may come in any order and only their x and z matter. Unlike MarkTiles this adds
// no reach for the agent radius: just the tiles under the given box are made again.
int NavMesh::RebuildTilesIn(glm::vec3 min, glm::vec3 max) {
  if (!m_Mesh) return 0;
  const float ts = m_Settings.tileSize * m_Settings.cellSize;
  std::vector<Tile> tiles;
  const int x0 = std::max(0, static_cast<int>(std::floor((std::min(min.x, max.x) - m_BMin[0]) / ts)));
  const int x1 = std::min(m_TilesX - 1, static_cast<int>(std::floor((std::max(min.x, max.x) - m_BMin[0]) / ts)));
  const int z0 = std::max(0, static_cast<int>(std::floor((std::min(min.z, max.z) - m_BMin[2]) / ts)));
  const int z1 = std::min(m_TilesZ - 1, static_cast<int>(std::floor((std::max(min.z, max.z) - m_BMin[2]) / ts)));
  for (int x = x0; x <= x1; ++x)
    for (int z = z0; z <= z1; ++z) {
      tiles.push_back({x, z});
      // These tiles are built right now, so a later RebuildChangedTiles need not repeat them.
      m_Changed.erase({x, z});
    }
  BuildTiles(tiles);
  return static_cast<int>(tiles.size());
}

// Makes one tile's bytes and leaves the mesh alone. The result has three forms: data, an error
// text, or neither, which means that nothing in the tile is walkable. It reads the floors,
// obstacles and settings, which must not change while it runs.
NavMesh::TileData NavMesh::MakeTile(int tx, int tz) const {
  TileData out;
  out.tx = tx;
  out.tz = tz;
  const NavBuildSettings& s = m_Settings;
  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  // Height and radius round up and climb rounds down, so voxels never allow more than the settings
  // do. With cells 0.2 high, a height of 1.9 needs 10 voxels and a climb of 0.5 allows 2.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / cfg.cs);
  cfg.maxSimplificationError = s.maxSimplificationError;
  // The setting is the side of a square in cells and Recast wants the area: 8 becomes 64.
  cfg.minRegionArea = s.minRegionArea * s.minRegionArea;
  cfg.mergeRegionArea = s.mergeRegionArea * s.mergeRegionArea;
  cfg.maxVertsPerPoly = 6;
  cfg.tileSize = s.tileSize;
  // The tile is built with a margin of its neighbours' floor, so that erosion and regions at its
  // edge come out as if there were no seam. A radius of 4 cells gives a border of 7, and a tile of
  // 64 cells is then worked out on a field 78 wide.
  cfg.borderSize = cfg.walkableRadius + 3;
  cfg.width = cfg.tileSize + cfg.borderSize * 2;
  cfg.height = cfg.width;
  cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0 : cfg.cs * s.detailSampleDistance;
  cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;
  TileBounds(tx, tz, cfg.bmin, cfg.bmax);
  // Only x and z grow by the border; the height range already covers the whole grid.
  cfg.bmin[0] -= cfg.borderSize * cfg.cs;
  cfg.bmin[2] -= cfg.borderSize * cfg.cs;
  cfg.bmax[0] += cfg.borderSize * cfg.cs;
  cfg.bmax[2] += cfg.borderSize * cfg.cs;

  // Runs on a worker thread when several tiles are built at once: errors are written later.
  auto fail = [&](const char* what) {
    out.error = std::string("Navigation mesh: ") + what + " for tile " + std::to_string(tx) + "," + std::to_string(tz) + ".";
    return out;
  };
  rcContext ctx(false);
  Heightfield hf(rcAllocHeightfield());
  if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return fail("no heightfield");
  const int nv = static_cast<int>(m_Verts.size() / 3), nt = static_cast<int>(m_Tris.size() / 3);
  // Zero is Recast's unwalkable area; the next call changes only the triangles that are flat
  // enough.
  std::vector<unsigned char> areas(nt, 0);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, m_Verts.data(), nv, m_Tris.data(), nt, areas.data());
  if (!rcRasterizeTriangles(&ctx, m_Verts.data(), nv, m_Tris.data(), areas.data(), nt, *hf, cfg.walkableClimb))
    return fail("floor could not be rasterised");
  // This filter can make a low step walkable again, while the two after it only take spans away,
  // so it runs first.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

  Compact chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf))
    return fail("no compact heightfield");
  // The compact field holds all that is needed from here on; letting go now keeps several threads
  // from each holding both.
  hf.reset();
  // Obstacles cut the floor before erosion, so the walkable edge keeps the agent radius off them.
  for (const auto& [id, box] : m_Obstacles) {
    const std::vector<float> c = Corners(box);
    // The cut starts one climb below the underside of the box, so floor slightly beneath it is
    // closed too. A box centred at 0.5 with half height 0.5 and a climb of 0.4 cuts from -0.4 to
    // 1.
    rcMarkConvexPolyArea(&ctx, c.data(), 4, box.center.y - box.halfExtents.y - s.agentMaxClimb,
                         box.center.y + box.halfExtents.y, RC_NULL_AREA, *chf);
  }
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return fail("erosion failed");
  // rcBuildRegions grows its regions from this field, so it has to come first, and after erosion
  // has settled what is walkable.
  if (!rcBuildDistanceField(&ctx, *chf)) return fail("no distance field");
  if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return fail("no regions");
  Contours cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
    return fail("no contours");

  if (cset->nconts == 0) return out;  // nothing walkable here

  PolyMesh pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return fail("no polygons");
  // The gym floor is flat: without height sampling Detour makes the detail triangles from the
  // polygons themselves.
  Detail dmesh;
  if (cfg.detailSampleDist > 0) {
    dmesh.reset(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
      return fail("no detail mesh");
  }
  if (pmesh->npolys == 0) return out;
  for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

  dtNavMeshCreateParams p{};
  p.verts = pmesh->verts;
  p.vertCount = pmesh->nverts;
  p.polys = pmesh->polys;
  p.polyAreas = pmesh->areas;
  p.polyFlags = pmesh->flags;
  p.polyCount = pmesh->npolys;
  p.nvp = pmesh->nvp;
  if (dmesh) {
    p.detailMeshes = dmesh->meshes;
    p.detailVerts = dmesh->verts;
    p.detailVertsCount = dmesh->nverts;
    p.detailTris = dmesh->tris;
    p.detailTriCount = dmesh->ntris;
  }
  // World units again, not the voxel counts in cfg.
  p.walkableHeight = s.agentHeight;
  p.walkableRadius = s.agentRadius;
  p.walkableClimb = s.agentMaxClimb;
  p.tileX = tx;
  // Detour's tile grid lies on the floor, so its second index, called y, is the tile's place along
  // z.
  p.tileY = tz;
  p.tileLayer = 0;
  rcVcopy(p.bmin, pmesh->bmin);
  rcVcopy(p.bmax, pmesh->bmax);
  p.cs = cfg.cs;
  p.ch = cfg.ch;
  p.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&p, &data, &size)) return fail("Detour refused the tile");
  out.data = data;
  out.size = size;
  return out;
}

// Puts a finished tile in its place and takes over its bytes. A tile with an error is turned away
// before anything is touched, so the old tile there stays in use; one without data or error
// removes the old tile and succeeds.
bool NavMesh::CommitTile(TileData& t) {
  if (!t.error.empty()) {
    Log::Error(t.error);
    return false;
  }
  m_Revision = ++s_RevisionClock;
  // Detour refuses a tile where one already stands, so the old one goes first. The mesh owns its
  // bytes and frees them itself.
  if (dtTileRef old = m_Mesh->getTileRefAt(t.tx, t.tz, 0)) m_Mesh->removeTile(old, nullptr, nullptr);
  if (!t.data) return true;
  // With DT_TILE_FREE_DATA the mesh frees the bytes later, but only if it accepts the tile; after
  // a refusal they still belong to this function.
  if (dtStatusFailed(m_Mesh->addTile(t.data, t.size, DT_TILE_FREE_DATA, 0, nullptr))) {
    dtFree(t.data);
    t.data = nullptr;
    Log::Error("Navigation mesh: tile " + std::to_string(t.tx) + "," + std::to_string(t.tz) + " did not fit the mesh.");
    return false;
  }
  t.data = nullptr;  // the mesh owns it now
  return true;
}

namespace {
// The processors this process may run on (a sweep's sims, a container or taskset narrow them): more
// builders than those only take turns. In a browser each thread is a web worker from a pool sized
// when the page starts, and the page's thread waits for the tiles: more than the pool holds would
// wait for workers that only that thread could start.
unsigned TileWorkers() {
#if defined(__EMSCRIPTEN__)
  // hardware_concurrency may answer 0 when it does not know, which counts as 1; 16 processors are
  // cut to 4.
  return std::min(std::max(1u, std::thread::hardware_concurrency()), 4u);
#else
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return static_cast<unsigned>(CPU_COUNT(&set));
  return std::max(1u, std::thread::hardware_concurrency());
#endif
}
}  // namespace

// Makes the given tiles and then commits them one after another in the order of the list. With
// keep, it also collects a copy of each tile made without an error, empty ones included, for the
// cache.
bool NavMesh::BuildTiles(const std::vector<Tile>& tiles, std::vector<NavCachedTile>* keep) {
  // Sized before any thread starts, so each worker writes to its own element and the vector never
  // moves.
  std::vector<TileData> built(tiles.size());
  const unsigned workers = std::min<unsigned>(static_cast<unsigned>(tiles.size()), TileWorkers());
  if (workers <= 1) {
    for (size_t i = 0; i < tiles.size(); ++i) built[i] = MakeTile(tiles[i].first, tiles[i].second);
  } else {
    // Tiles are independent until they join the mesh: Recast builds them side by side, and the
    // call returns once all have joined, in a fixed order.
    std::atomic<size_t> next{0};
    std::vector<std::thread> pool;
    for (unsigned w = 0; w < workers; ++w)
      pool.emplace_back([&] {
        // The shared counter gives each index to one worker, and a worker that finishes early
        // simply takes the next. With 5 tiles and 2 workers it ends at 7, as each worker draws one
        // index past the end before it stops.
        for (size_t i = next++; i < tiles.size(); i = next++) built[i] = MakeTile(tiles[i].first, tiles[i].second);
      });
    for (auto& t : pool) t.join();
  }
  bool ok = true;
  for (auto& t : built) {
    // Detour writes into a tile's bytes once it holds them: the cache keeps them as they were made.
    if (keep && t.error.empty())
      keep->push_back({t.tx, t.tz, t.data ? std::vector<unsigned char>(t.data, t.data + t.size) : std::vector<unsigned char>()});
    // CommitTile stands on the left so that it runs for every tile, even after one has failed.
    ok = CommitTile(t) && ok;
  }
  return ok;
}



int NavMesh::BuiltTileCount() const {
  if (!m_Mesh) return 0;
  int n = 0;
  // The const pointer selects the public overload of getTile; the one for a non-const mesh is
  // private to Detour.
  const dtNavMesh* mesh = m_Mesh;
  for (int i = 0; i < mesh->getMaxTiles(); ++i) {
    const dtMeshTile* t = mesh->getTile(i);
    if (t && t->header && t->header->polyCount > 0) ++n;
  }
  return n;
}

// onMesh is written only on success. maxDistance is measured across the floor, while the height
// may differ by up to 4.
bool NavMesh::SamplePosition(glm::vec3 point, float maxDistance, glm::vec3& onMesh) const {
  if (!m_Query) return false;
  const float half[3] = {maxDistance, 4, maxDistance};
  dtPolyRef ref = 0;
  float nearest[3];
  // Finding no polygon is not an error to Detour; it shows only as a zero reference.
  if (dtStatusFailed(m_Query->findNearestPoly(&point.x, half, m_Filter.get(), &ref, nearest)) || !ref) return false;
  const float dx = nearest[0] - point.x, dz = nearest[2] - point.z;
  // The search area is a box and this makes it a circle: with maxDistance 1, a nearest point 0.8
  // away along both x and z has a squared distance of 1.28 and is refused.
  if (dx * dx + dz * dz > maxDistance * maxDistance) return false;
  onMesh = {nearest[0], nearest[1], nearest[2]};
  return true;
}

bool NavMesh::IsOnMesh(glm::vec3 point, float tolerance) const {
  glm::vec3 p;
  return SamplePosition(point, tolerance, p);
}

// Fills corners with the turning points of the way, both ends included and moved onto the mesh. It
// is emptied first, so an old path never survives a failure.
bool NavMesh::FindPath(glm::vec3 from, glm::vec3 to, std::vector<glm::vec3>& corners) const {
  corners.clear();
  if (!m_Query) return false;
  dtPolyRef a = 0, b = 0;
  float pa[3], pb[3];
  m_Query->findNearestPoly(&from.x, kSearchHalf, m_Filter.get(), &a, pa);
  m_Query->findNearestPoly(&to.x, kSearchHalf, m_Filter.get(), &b, pb);
  if (!a || !b) return false;
  constexpr int kMax = 256;
  dtPolyRef path[kMax];
  int n = 0;
  if (dtStatusFailed(m_Query->findPath(a, b, pa, pb, m_Filter.get(), path, &n, kMax)) || n == 0) return false;
  // When the goal cannot be reached, Detour still reports success with a path to the polygon
  // nearest to it; the last polygon gives that away.
  if (path[n - 1] != b) return false;  // only part of the way
  float straight[kMax * 3];
  int ns = 0;
  m_Query->findStraightPath(pa, pb, path, n, straight, nullptr, nullptr, &ns, kMax);
  for (int i = 0; i < ns; ++i) corners.push_back({straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]});
  return ns > 0;
}

// Slides from the mesh point nearest to from, not from the given point itself, so even a zero move
// brings the position onto the mesh. With no polygon near, from comes back unchanged.
glm::vec3 NavMesh::MoveAlongSurface(glm::vec3 from, glm::vec3 move) const {
  if (!m_Query) return from;
  dtPolyRef start = 0;
  float ps[3];
  m_Query->findNearestPoly(&from.x, kSearchHalf, m_Filter.get(), &start, ps);
  if (!start) return from;
  const glm::vec3 goal = glm::vec3(ps[0], ps[1], ps[2]) + move;
  float result[3];
  dtPolyRef visited[16];
  int nvisited = 0;
  m_Query->moveAlongSurface(start, ps, &goal.x, m_Filter.get(), result, visited, &nvisited, 16);
  // moveAlongSurface does not fit the height to the floor, so it is read from the polygon where
  // the move ended.
  if (nvisited > 0) m_Query->getPolyHeight(visited[nvisited - 1], result, &result[1]);
  return {result[0], result[1], result[2]};
}

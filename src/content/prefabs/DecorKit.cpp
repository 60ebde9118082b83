#include "content/prefabs/DecorKit.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <map>

#include "content/prefabs/VisitKit.h"
#include "customers/ClientPayMoney.h"
#include "customers/InteractiveEnvironment.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/PortableMath.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"

namespace DecorKit {
namespace {
using VisitKit::At;
using VisitKit::Uv;
using C = VisitKit::Cell;

constexpr float kQuarter = 1.5707963f;
// The perimeter walls match the walls between the rooms: 1.4 high, 0.4 thick, a white cap.
constexpr float kWallHeight = 1.4f, kWallThickness = 0.4f;
// A wall on the camera's side of the floor (its inward side faces north) stays a low kerb, so that
// it never stands between the camera and the people.
constexpr float kKerbHeight = 0.3f;
// One bay of a wall takes one picture at most.
constexpr float kBay = 4.4f;
// The camera looks north and down: over a prop of height h it sees the floor up to this many
// times h behind it (its rig sits 13 up and 10.5 back).
constexpr float kHiddenPerHeight = 10.5f / 13.0f;

// Flat parts are single faces: only their front is ever seen, and every triangle counts (the
// renderer draws a mesh a few hundred triangles at a time). `facing` is +1 for a face that looks
// along +z of `face` (the walls' pictures), -1 for one that looks along -z (the icons).
float g_Facing = 1;
struct Facing {
  explicit Facing(float f) : saved(g_Facing) { g_Facing = f; }
  ~Facing() { g_Facing = saved; }
  float saved;
};

// A flat rectangle on a face: its centre at (x, y) of the face, `out` in front of it.
void Flat(MeshBuilder& b, const glm::mat4& face, C cell, glm::vec2 at, glm::vec2 size, float out, float turn = 0) {
  b.SetUv(Uv(cell));
  b.SetTransform(PortableMath::Rotate(glm::translate(face, glm::vec3(at, out)), turn, glm::vec3(0, 0, 1)));
  const glm::vec2 h = size * 0.5f;
  const glm::vec3 behind(0, 0, -g_Facing);
  b.Triangle({-h.x, -h.y, 0}, {h.x, -h.y, 0}, {h.x, h.y, 0}, behind);
  b.Triangle({-h.x, -h.y, 0}, {h.x, h.y, 0}, {-h.x, h.y, 0}, behind);
}
// A flat disc on a face.
void Disc(MeshBuilder& b, const glm::mat4& face, C cell, glm::vec2 at, float radius, float out, int segments = 12) {
  b.SetUv(Uv(cell));
  b.SetTransform(glm::translate(face, glm::vec3(at, out)));
  const glm::vec3 behind(0, 0, -g_Facing);
  for (int i = 0; i < segments; ++i) {
    const float a0 = 6.2831853f * float(i) / float(segments), a1 = 6.2831853f * float(i + 1) / float(segments);
    b.Triangle({0, 0, 0}, {std::cos(a0) * radius, std::sin(a0) * radius, 0}, {std::cos(a1) * radius, std::sin(a1) * radius, 0},
               behind);
  }
}

// Posters: simple pictures of a gym in bold colours, no words. `face` has x along the wall, y up,
// z out of the wall; the poster's centre is at the origin.
void PosterFrame(MeshBuilder& b, const glm::mat4& face, C back) {
  Flat(b, face, C::kWhite, {0, 0}, {0.86f, 0.96f}, 0.01f);
  Flat(b, face, back, {0, 0}, {0.76f, 0.86f}, 0.03f);
}
void DumbbellPoster(MeshBuilder& b, const glm::mat4& face) {
  PosterFrame(b, face, C::kSky);
  Flat(b, face, C::kNavy, {0, 0.05f}, {0.5f, 0.06f}, 0.05f, 0.5f);
  for (float s : {-1.0f, 1.0f}) {
    const glm::vec2 end = glm::vec2(std::cos(0.5f), std::sin(0.5f)) * 0.25f * s + glm::vec2(0, 0.05f);
    Flat(b, face, C::kNavy, end, {0.1f, 0.26f}, 0.06f, 0.5f);
  }
  Flat(b, face, C::kYellow, {0, -0.3f}, {0.6f, 0.08f}, 0.05f);
}
void HeartPoster(MeshBuilder& b, const glm::mat4& face) {
  PosterFrame(b, face, C::kPink);
  Disc(b, face, C::kRed, {-0.1f, 0.1f}, 0.14f, 0.05f);
  Disc(b, face, C::kRed, {0.1f, 0.1f}, 0.14f, 0.05f);
  Flat(b, face, C::kRed, {0, -0.02f}, {0.28f, 0.28f}, 0.05f, kQuarter / 2);
  // A pulse line across the heart.
  Flat(b, face, C::kWhite, {-0.2f, 0.04f}, {0.16f, 0.03f}, 0.07f);
  Flat(b, face, C::kWhite, {-0.08f, 0.1f}, {0.03f, 0.16f}, 0.07f, 0.3f);
  Flat(b, face, C::kWhite, {0.02f, 0.02f}, {0.03f, 0.2f}, 0.07f, -0.3f);
  Flat(b, face, C::kWhite, {0.16f, 0.04f}, {0.2f, 0.03f}, 0.07f);
}
void LifterPoster(MeshBuilder& b, const glm::mat4& face) {
  PosterFrame(b, face, C::kYellow);
  Disc(b, face, C::kNavy, {0, 0.12f}, 0.07f, 0.05f);
  Flat(b, face, C::kNavy, {0, -0.06f}, {0.14f, 0.24f}, 0.05f);
  // Arms up to the bar, legs apart.
  for (float s : {-1.0f, 1.0f}) {
    Flat(b, face, C::kNavy, {s * 0.12f, 0.14f}, {0.05f, 0.24f}, 0.05f, s * -0.45f);
    Flat(b, face, C::kNavy, {s * 0.07f, -0.28f}, {0.06f, 0.24f}, 0.05f, s * 0.2f);
    Flat(b, face, C::kCoral, {s * 0.27f, 0.27f}, {0.07f, 0.2f}, 0.06f);
  }
  Flat(b, face, C::kSteel, {0, 0.27f}, {0.62f, 0.035f}, 0.055f);
}
void BandsPoster(MeshBuilder& b, const glm::mat4& face) {
  PosterFrame(b, face, C::kWhite);
  const C bands[] = {C::kCoral, C::kOrange, C::kYellow, C::kMint};
  for (int i = 0; i < 4; ++i) Flat(b, face, bands[i], {0, 0.3f - i * 0.2f}, {0.76f, 0.14f}, 0.05f, 0.12f);
}
// A window on the outside world: sky, a white frame and a cross of bars.
void Window(MeshBuilder& b, const glm::mat4& face) {
  Flat(b, face, C::kWhite, {0, 0}, {1.5f, 0.8f}, 0.01f);
  Flat(b, face, C::kSky, {0, 0}, {1.36f, 0.66f}, 0.03f);
  Flat(b, face, C::kGlass, {-0.3f, 0.12f}, {0.5f, 0.16f}, 0.04f);
  Flat(b, face, C::kWhite, {0, 0}, {0.06f, 0.66f}, 0.05f);
  Flat(b, face, C::kWhite, {0, 0}, {1.36f, 0.05f}, 0.05f);
}
// A wide mirror where the lifters watch their form.
void WallMirror(MeshBuilder& b, const glm::mat4& face) {
  Flat(b, face, C::kWhite, {0, 0}, {2.2f, 1.0f}, 0.01f);
  Flat(b, face, C::kGlass, {0, 0}, {2.06f, 0.86f}, 0.03f);
  for (float x : {-0.5f, -0.3f, 0.6f}) Flat(b, face, C::kWhite, {x, 0.05f}, {0.05f, 0.6f}, 0.045f, 0.6f);
}

// Props that stand on the floor, their base at `at`.
void Plant(MeshBuilder& b, glm::vec3 at) {
  b.SetUv(Uv(C::kOrange));
  b.SetTransform(At(at + glm::vec3(0, 0.2f, 0)));
  b.Cylinder(0.2f, 0.4f, 6);
  b.SetUv(Uv(C::kLeaf));
  const glm::vec3 leaves[] = {{0, 0.68f, 0}, {0.13f, 0.55f, 0.04f}, {-0.11f, 0.58f, -0.05f}};
  for (const glm::vec3& l : leaves) {
    b.SetTransform(At(at + l));
    b.Sphere(0.19f, 5, 3);
  }
}
// A doctor's scale: a platform, a column and a round dial at the top, turned to face into the room.
void Scale(MeshBuilder& b, glm::vec3 at, float yaw) {
  const glm::mat4 base = At(at, yaw);
  b.SetUv(Uv(C::kSteel));
  b.SetTransform(base * At({0, 0.04f, 0}));
  b.RoundedBox({0.5f, 0.08f, 0.5f}, 0.02f, 1);
  b.SetUv(Uv(C::kDark));
  b.SetTransform(base * At({0, 0.085f, 0.02f}));
  b.Box({0.4f, 0.01f, 0.36f});
  b.SetUv(Uv(C::kWhite));
  b.SetTransform(base * At({0, 0.7f, -0.2f}));
  b.Cylinder(0.035f, 1.2f, 8);
  b.SetTransform(base * PortableMath::Rotate(glm::translate(glm::mat4(1), {0, 1.35f, -0.2f}), kQuarter, {1, 0, 0}));
  b.Cylinder(0.16f, 0.06f, 16);
  b.SetUv(Uv(C::kRed));
  b.SetTransform(base * PortableMath::Rotate(glm::translate(glm::mat4(1), {0, 1.38f, -0.165f}), 0.5f, {0, 0, 1}));
  b.Box({0.02f, 0.1f, 0.01f});
}

float Hash(int a, int b) {
  unsigned h = unsigned(a) * 73856093u ^ unsigned(b) * 19349663u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return float(h % 1000u) / 1000.0f;
}

}  // namespace

std::vector<Edge> Outline(const std::vector<glm::vec4>& rects) {
  // The floor on a grid of every rectangle's sides: a cell is floor when its middle lies in a
  // rectangle; an edge is where a floor cell meets a cell that is not.
  std::vector<float> xs, zs;
  for (const glm::vec4& r : rects) {
    if (r.z <= 0 || r.w <= 0) continue;
    xs.insert(xs.end(), {r.x - r.z / 2, r.x + r.z / 2});
    zs.insert(zs.end(), {r.y - r.w / 2, r.y + r.w / 2});
  }
  std::vector<Edge> out;
  if (xs.empty()) return out;
  auto unique = [](std::vector<float>& v) {
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end(), [](float a, float b) { return std::abs(a - b) < 1e-4f; }), v.end());
  };
  unique(xs);
  unique(zs);
  const int nx = int(xs.size()) - 1, nz = int(zs.size()) - 1;
  auto floor = [&](int i, int j) {
    if (i < 0 || j < 0 || i >= nx || j >= nz) return false;
    const float x = (xs[size_t(i)] + xs[size_t(i) + 1]) / 2, z = (zs[size_t(j)] + zs[size_t(j) + 1]) / 2;
    for (const glm::vec4& r : rects)
      if (r.z > 0 && r.w > 0 && std::abs(x - r.x) < r.z / 2 && std::abs(z - r.y) < r.w / 2) return true;
    return false;
  };
  // Runs along z = const (normals ±z), then along x = const (normals ±x), each joined while the
  // same side goes on.
  for (int j = 0; j <= nz; ++j)
    for (int side : {-1, 1}) {
      int start = -1;
      for (int i = 0; i <= nx; ++i) {
        // The cell on the floor's side of line j and the one across it.
        const bool edge = i < nx && floor(i, side > 0 ? j : j - 1) && !floor(i, side > 0 ? j - 1 : j);
        if (edge && start < 0) start = i;
        if (!edge && start >= 0) {
          out.push_back({{xs[size_t(start)], zs[size_t(j)]}, {xs[size_t(i)], zs[size_t(j)]}, {0, float(side)}});
          start = -1;
        }
      }
    }
  for (int i = 0; i <= nx; ++i)
    for (int side : {-1, 1}) {
      int start = -1;
      for (int j = 0; j <= nz; ++j) {
        const bool edge = j < nz && floor(side > 0 ? i : i - 1, j) && !floor(side > 0 ? i - 1 : i, j);
        if (edge && start < 0) start = j;
        if (!edge && start >= 0) {
          out.push_back({{xs[size_t(i)], zs[size_t(start)]}, {xs[size_t(i)], zs[size_t(j)]}, {float(side), 0}});
          start = -1;
        }
      }
    }
  return out;
}

Area Covers(const Footprint& f) {
  const float hidden = f.height * kHiddenPerHeight;
  return {{f.centre.x, f.centre.y + hidden / 2}, {f.radius, f.radius + hidden / 2}};
}

bool Overlaps(const Area& a, const Area& b) {
  return std::abs(a.centre.x - b.centre.x) < a.half.x + b.half.x && std::abs(a.centre.y - b.centre.y) < a.half.y + b.half.y;
}

std::vector<Area> PlacesOfPlay(const Engine& engine) {
  std::vector<Area> places;
  auto box = [&](const Transform& t, glm::vec3 centre, glm::vec2 size) {
    const glm::vec3 c = t.LocalToWorld() * glm::vec4(centre, 1);
    const glm::vec3 scale = glm::abs(t.LossyScale());
    const glm::vec3 ax = t.Rotation() * glm::vec3(size.x * scale.x / 2, 0, 0);
    const glm::vec3 az = t.Rotation() * glm::vec3(0, 0, size.y * scale.z / 2);
    places.push_back({{c.x, c.z}, {std::abs(ax.x) + std::abs(az.x), std::abs(ax.z) + std::abs(az.z)}});
  };
  for (Collider* c : engine.FindObjectsOfType<Collider>(true)) {
    const std::string& tag = c->Tag();
    if (!c->isTrigger || c->motion == Collider::Motion::Moving) continue;
    if (tag == "OfficeGround" || tag == "ShowerGround" || tag == "RugPlane") continue;
    const Transform& t = c->GetTransform();
    if (c->shape == Collider::Shape::Box) {
      box(t, c->center, c->size);
    } else {
      const float r = c->radius * std::max(std::abs(t.LossyScale().x), std::abs(t.LossyScale().z));
      const float l = c->shape == Collider::Shape::Capsule ? c->length / 2 : 0;
      const glm::vec3 p = t.LocalToWorld() * glm::vec4(c->center, 1);
      places.push_back({{p.x, p.z}, {r + l, r + l}});
    }
  }
  for (ClientPayMoney* pile : engine.FindObjectsOfType<ClientPayMoney>(true))
    for (auto& slot : pile->m_MoneyMovePositions)
      if (SceneObject* o = slot.Get()) box(o->GetTransform(), {}, {0.75f, 0.5f});
  for (SceneObject* point : engine.FindObjectsWithTag("RewardSpawnPositions")) box(point->GetTransform(), {}, {1.6f, 1.6f});
  for (InteractiveEnvironment* e : engine.FindObjectsOfType<InteractiveEnvironment>(true)) box(e->GetTransform(), {}, {2.2f, 2.6f});
  return places;
}

std::shared_ptr<Mesh> DressWalls(const std::vector<Edge>& outline, const std::vector<Area>& keepOut,
                                 const std::vector<glm::vec2>& weightMachines, std::vector<Footprint>& props) {
  MeshBuilder b;
  auto free = [&](const Footprint& f) {
    const Area a = Covers(f);
    for (const Area& k : keepOut)
      if (Overlaps(a, k)) return false;
    for (const Footprint& p : props)
      if (glm::distance(p.centre, f.centre) < p.radius + f.radius + 0.3f) return false;
    return true;
  };
  int scales = 0;
  for (size_t e = 0; e < outline.size(); ++e) {
    const Edge& edge = outline[e];
    const float length = edge.Length();
    if (length < 0.5f) continue;
    const glm::vec2 along = (edge.b - edge.a) / length;
    const glm::vec2 mid = (edge.a + edge.b) / 2.0f;
    const bool kerb = edge.inward.y > 0.5f;
    const float height = kerb ? kKerbHeight : kWallHeight;
    // The wall's own frame: x along the edge, z into the floor; it stands just outside the floor.
    const float yaw = std::atan2(edge.inward.x, edge.inward.y);
    const glm::vec2 wallMid = mid - edge.inward * (kWallThickness / 2);
    const glm::mat4 frame = PortableMath::Rotate(glm::translate(glm::mat4(1), {wallMid.x, 0, wallMid.y}), yaw, {0, 1, 0});
    b.SetUv(Uv(C::kWall));
    b.SetTransform(frame * At({0, height / 2, 0}));
    b.Box({length + kWallThickness, height, kWallThickness});
    b.SetUv(Uv(C::kWhite));
    b.SetTransform(frame * At({0, height + 0.05f, 0}));
    b.Box({length + kWallThickness + 0.1f, 0.12f, kWallThickness + 0.1f});
    // The skirting board along the foot, on the floor's side.
    b.SetUv(Uv(C::kNavy));
    b.SetTransform(frame * At({0, 0.07f, kWallThickness / 2 + 0.02f}));
    b.Box({length, 0.14f, 0.04f});
    if (kerb) continue;
    // The face on the floor's side: x along the wall in the frame's x, z out towards the floor.
    const int bays = std::max(1, int(length / kBay));
    for (int k = 0; k < bays; ++k) {
      const float x = -length / 2 + (k + 0.5f) * length / float(bays);
      const glm::mat4 face = frame * glm::translate(glm::mat4(1), {x, 0.78f, kWallThickness / 2});
      // Where the bay's centre stands in the world: a weight machine near it asks for a mirror.
      const glm::vec3 w = frame * glm::vec4(x, 0, kWallThickness / 2, 1);
      const glm::vec2 at{w.x, w.z};
      bool weights = false;
      for (const glm::vec2& m : weightMachines) {
        const glm::vec2 d = m - at;
        if (std::abs(glm::dot(d, edge.inward)) < 4.5f && std::abs(glm::dot(d, along)) < kBay / 2) weights = true;
      }
      if (weights) {
        WallMirror(b, face);
        continue;
      }
      const float roll = Hash(int(e), k);
      if (roll < 0.22f) Window(b, face);
      else if (roll < 0.34f) DumbbellPoster(b, face);
      else if (roll < 0.46f) HeartPoster(b, face);
      else if (roll < 0.58f) LifterPoster(b, face);
      else if (roll < 0.7f) BandsPoster(b, face);
      // A plant at the foot of the wall between two bays, or now and then a scale, where the floor
      // is free.
      // (About every other gap: each plant is a hundred triangles.)
      if ((k + 1 < bays || bays == 1) && Hash(int(e) + 3, k) < 0.55f) {
        const float gap = bays == 1 ? length / 2 - 0.6f : -length / 2 + (k + 1) * length / float(bays);
        const bool scale = scales < 2 && Hash(int(e) + 7, k) < 0.2f;
        // The gap itself, or a step to either side of it when a machine stands there.
        glm::vec3 p(0);
        Footprint f{{0, 0}, scale ? 0.3f : 0.25f, scale ? 1.5f : 1.0f};
        bool found = false;
        for (float shift : {0.0f, -1.0f, 1.0f}) {
          p = frame * glm::vec4(glm::clamp(gap + shift, -length / 2 + 0.5f, length / 2 - 0.5f), 0, kWallThickness / 2 + 0.45f, 1);
          f.centre = {p.x, p.z};
          if ((found = free(f))) break;
        }
        if (!found) continue;
        props.push_back(f);
        if (scale) {
          ++scales;
          Scale(b, p, glm::degrees(yaw));
        } else {
          Plant(b, p);
        }
      }
    }
  }
  return b.Build();
}

const std::shared_ptr<Mesh>& PartitionWall(int variant) {
  static const std::vector<std::shared_ptr<Mesh>> walls = [] {
    std::vector<std::shared_ptr<Mesh>> out;
    // Plain, a poster, plain, a window, another poster: a picture every other wall or so.
    for (int v = 0; v < 5; ++v) {
      MeshBuilder b;
      b.SetUv(Uv(C::kWall));
      b.SetTransform(At({0, kWallHeight / 2, 0}));
      b.RoundedBox({4.0f, kWallHeight, kWallThickness}, 0.12f, 1);
      b.SetUv(Uv(C::kWhite));
      b.SetTransform(At({0, kWallHeight + 0.05f, 0}));
      b.RoundedBox({4.1f, 0.14f, kWallThickness + 0.1f}, 0.06f, 1);
      for (float side : {-1.0f, 1.0f}) {
        const glm::mat4 frame = At({0, 0, 0}, side > 0 ? 0 : 180);
        b.SetUv(Uv(C::kNavy));
        b.SetTransform(frame * At({0, 0.07f, kWallThickness / 2 + 0.02f}));
        b.Box({3.9f, 0.14f, 0.04f});
        const glm::mat4 face = frame * glm::translate(glm::mat4(1), {side * 0.6f, 0.78f, kWallThickness / 2});
        if (v == 1) side > 0 ? LifterPoster(b, face) : HeartPoster(b, face);
        if (v == 3) Window(b, face);
        if (v == 4) side > 0 ? DumbbellPoster(b, face) : BandsPoster(b, face);
      }
      out.push_back(b.Build());
    }
    return out;
  }();
  return walls[size_t(((variant % 5) + 5) % 5)];
}

const std::shared_ptr<Mesh>& CoinPlusIcon() {
  static const std::shared_ptr<Mesh> m = [] {
    MeshBuilder b;
    const Facing towardsTheCamera(-1);
    const glm::mat4 face(1);
    Disc(b, face, C::kWhite, {0, 0}, 0.34f, 0.02f, 20);
    Disc(b, face, C::kGold, {0, 0}, 0.3f, -0.01f, 20);
    Disc(b, face, C::kYellow, {0, 0}, 0.22f, -0.03f, 20);
    Flat(b, face, C::kWhite, {0, 0}, {0.26f, 0.08f}, -0.05f);
    Flat(b, face, C::kWhite, {0, 0}, {0.08f, 0.26f}, -0.05f);
    return b.Build();
  }();
  return m;
}

const std::shared_ptr<Mesh>& WrenchIcon() {
  static const std::shared_ptr<Mesh> m = [] {
    MeshBuilder b;
    const Facing towardsTheCamera(-1);
    const glm::mat4 face(1);
    Disc(b, face, C::kWhite, {0, 0}, 0.36f, 0.02f, 20);
    Disc(b, face, C::kOrange, {0, 0}, 0.32f, -0.01f, 20);
    const glm::mat4 tilt = PortableMath::Rotate(glm::mat4(1), -kQuarter / 2, {0, 0, 1});
    Flat(b, tilt, C::kWhite, {0, -0.04f}, {0.08f, 0.34f}, -0.03f);
    Disc(b, tilt, C::kWhite, {0, 0.17f}, 0.1f, -0.03f);
    Flat(b, tilt, C::kOrange, {0, 0.23f}, {0.07f, 0.1f}, -0.05f);
    Disc(b, tilt, C::kWhite, {0, -0.2f}, 0.06f, -0.03f);
    return b.Build();
  }();
  return m;
}

const std::shared_ptr<Mesh>& UpArrowIcon() {
  static const std::shared_ptr<Mesh> m = [] {
    MeshBuilder b;
    const Facing towardsTheCamera(-1);
    const glm::mat4 face(1);
    Disc(b, face, C::kWhite, {0, 0}, 0.36f, 0.02f, 20);
    Disc(b, face, C::kGreen, {0, 0}, 0.32f, -0.01f, 20);
    Flat(b, face, C::kWhite, {0, -0.07f}, {0.1f, 0.26f}, -0.03f);
    // The head: two bars meeting at the tip.
    Flat(b, face, C::kWhite, {-0.07f, 0.08f}, {0.22f, 0.09f}, -0.03f, kQuarter / 2);
    Flat(b, face, C::kWhite, {0.07f, 0.08f}, {0.22f, 0.09f}, -0.03f, -kQuarter / 2);
    return b.Build();
  }();
  return m;
}

const std::shared_ptr<Mesh>& PlayIcon() {
  static const std::shared_ptr<Mesh> m = [] {
    MeshBuilder b;
    const Facing towardsTheCamera(-1);
    const glm::mat4 face(1);
    Disc(b, face, C::kWhite, {0, 0}, 0.34f, 0.02f, 20);
    Disc(b, face, C::kPurple, {0, 0}, 0.3f, -0.01f, 20);
    // A play sign: a triangle pointing right.
    b.SetUv(Uv(C::kWhite));
    b.SetTransform(glm::mat4(1));
    const glm::vec3 a{-0.08f, 0.14f, -0.04f}, c{-0.08f, -0.14f, -0.04f}, d{0.15f, 0, -0.04f};
    b.Triangle(a, d, c, {0, 0, 1});
    b.Triangle(a, c, d, {0, 0, -1});
    return b.Build();
  }();
  return m;
}

SceneObject& Icon(Scene& s, SceneObject* parent, const std::shared_ptr<Mesh>& mesh, glm::vec3 at, float size) {
  SceneObject& o = s.CreateObject("Icon", parent);
  o.GetTransform().SetLocalPosition(at);
  o.GetTransform().SetLocalScale(glm::vec3(size));
  auto& r = o.AddComponent<MeshRenderer>(mesh, VisitKit::Palette());
  r.castShadow = false;
  o.AddComponent<FaceCamera>().m_Rest = at;
  return o;
}

SceneObject& Steam(Scene& s, SceneObject& parent, glm::vec3 at) {
  SceneObject& o = s.CreateObject("Steam", &parent);
  o.GetTransform().SetLocalPosition(at);
  auto& e = o.AddComponent<ParticleEmitter>();
  e.playOnStart = false;
  e.mode = ParticleEmitter::Mode::Continuous;
  e.rate = 5, e.lifetime = 1.8f, e.speed = 0.35f, e.spread = 0.5f, e.direction = {0, 1, 0};
  e.gravity = -0.15f, e.drag = 0.6f, e.sizeStart = 0.22f, e.sizeEnd = 0.6f, e.emitBox = {0.7f, 0.3f, 0.7f};
  e.colorStart = {1, 1, 1, 0.45f}, e.colorEnd = {0.95f, 0.97f, 1, 0};
  e.maxParticles = 24;
  return o;
}

}  // namespace DecorKit

std::vector<DecorKit::Footprint> PropFootprints::World() const {
  std::vector<DecorKit::Footprint> out;
  const Transform& t = GetTransform();
  for (const DecorKit::Footprint& f : m_Local) {
    const glm::vec3 p = t.LocalToWorld() * glm::vec4(f.centre.x, 0, f.centre.y, 1);
    out.push_back({{p.x, p.z}, f.radius, f.height});
  }
  return out;
}

void FaceCamera::OnStart() {
  const glm::vec3 p = GetTransform().Position();
  m_Phase = p.x * 0.7f + p.z * 1.3f;
}

void FaceCamera::OnAfterFrame() {
  if (!Animator::PosesShown()) return;
  Camera* camera = m_Camera.Get();
  if (!camera || !camera->IsActiveAndEnabled()) {
    Engine* engine = Engine::Current();
    m_Camera = camera = engine ? Camera::Main(*engine) : nullptr;
    if (!camera) return;
  }
  Transform& t = GetTransform();
  t.SetRotation(camera->GetTransform().Rotation());
  const float bob = m_Bob * std::sin(float(Time::GameTime()) * 2.2f + m_Phase);
  t.SetLocalPosition(m_Rest + glm::vec3(0, bob, 0));
}

void GymDecor::OnStart() {
  Engine* engine = Engine::Current();
  if (!engine) return;
  std::vector<glm::vec2> weights;
  for (InteractiveEnvironment* e : engine->FindObjectsOfType<InteractiveEnvironment>(true)) {
    const InteractiveObjectEnum kind = e->ReturnObjectTypeName();
    if (kind == InteractiveObjectEnum::WeightBar_Bench || kind == InteractiveObjectEnum::DumbelBench ||
        kind == InteractiveObjectEnum::BackMachine) {
      const glm::vec3 p = e->GetTransform().Position();
      weights.push_back({p.x, p.z});
    }
  }
  auto& props = Object().AddComponent<PropFootprints>();
  std::vector<DecorKit::Footprint> placed;
  auto mesh = DecorKit::DressWalls(DecorKit::Outline(m_Floor), DecorKit::PlacesOfPlay(*engine), weights, placed);
  // The decor lies in world space: its object stays at the world's origin.
  GetTransform().SetPosition({0, 0, 0});
  GetTransform().SetRotation(glm::quat(1, 0, 0, 0));
  props.m_Local = placed;
  auto& r = Object().AddComponent<MeshRenderer>(mesh, VisitKit::Palette());
  r.castShadow = false;
}

void SteamWithWater::OnFrame() {
  ParticleEmitter* water = m_Water.Get();
  ParticleEmitter* steam = m_Steam.Get();
  if (!water || !steam) return;
  if (water->IsPlaying() && !steam->IsPlaying()) steam->Play();
  if (!water->IsPlaying() && steam->IsPlaying()) steam->Stop();
}

/*
 * Builds triangle meshes for simple solids and for low-poly human figures, whole or as separate
 * torso, leg and arm pieces. The solids and figures break their surface into triangles that pass
 * through Triangle or BlendTriangle, which place the corners, turn each face away from a given
 * interior point and append it with Push; Plane writes its vertices itself. The current transform,
 * texture coordinate, blend flag and growing mesh are shared state, so what is set before a shape
 * call decides where and how that shape lands. Composite shapes change the transform and
 * coordinate as they go and put them back before returning. Build comes last: it hands over the
 * mesh and resets this state.
 */
#include "platform/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace {
constexpr float kTau = glm::two_pi<float>();

// The cross product's length is twice the triangle's area. Below the threshold the result is an
// exact zero vector, which callers compare against as their mark for a degenerate face; dividing
// by such a length could give infinities or NaN.
glm::vec3 FaceNormal(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
  const glm::vec3 n = glm::cross(b - a, c - a);
  const float len = glm::length(n);
  return len > 1e-12f ? n / len : glm::vec3(0);
}

// Angle 0 points along +Z and a quarter turn along +X: radius 2 gives (0, y, 2) at angle 0 and
// about (2, y, 0) at half pi.
glm::vec3 Ring(float radius, float angle, float y) {
  return {radius * std::sin(angle), y, radius * std::cos(angle)};
}
}  // namespace

// Expects corners and offsets already placed and wound. All three vertices get the same normal and
// the current texture coordinate, which makes the face flat-shaded and evenly coloured.
void MeshBuilder::Push(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 da, glm::vec3 db,
                       glm::vec3 dc, glm::vec3 normal, glm::vec3 blendNormal) {
  const glm::vec3 p[3] = {a, b, c};
  const glm::vec3 d[3] = {da, db, dc};
  for (int i = 0; i < 3; ++i) {
    MeshVertex v;
    v.position = p[i];
    v.normal = normal;
    v.uv = m_Uv;
    v.blendPosition = d[i];
    v.blendNormal = blendNormal;
    m_Mesh->vertices.push_back(v);
  }
}

// Callers may list the corners in either order, as long as `inside` lies behind the face. All four
// points are placed first, so the test runs in final space and still holds under a mirroring
// transform.
void MeshBuilder::Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 inside) {
  a = Place(a), b = Place(b), c = Place(c), inside = Place(inside);
  glm::vec3 n = FaceNormal(a, b, c);
  if (n == glm::vec3(0)) return;  // degenerate: nothing to see
  // The vector from the interior point to the face's centroid should agree with the normal. If it
  // does not, two corners are swapped and the normal negated together, so winding and lighting
  // stay in step.
  if (glm::dot(n, (a + b + c) / 3.0f - inside) < 0) {
    std::swap(b, c);
    n = -n;
  }
  Push(a, b, c, {}, {}, {}, n, {});
}

// Emits one face in two shapes: the slim corners become positions and the differences to the fat
// corners become blend offsets. Corner i of one array must match corner i of the other.
void MeshBuilder::BlendTriangle(const glm::vec3 slim[3], const glm::vec3 fat[3], glm::vec3 inside) {
  glm::vec3 s[3], f[3];
  for (int i = 0; i < 3; ++i) s[i] = Place(slim[i]), f[i] = Place(fat[i]);
  inside = Place(inside);
  glm::vec3 ns = FaceNormal(s[0], s[1], s[2]);
  glm::vec3 nf = FaceNormal(f[0], f[1], f[2]);
  // A face may collapse in one shape and open up in the other, so it is dropped only when both are
  // degenerate.
  if (ns == glm::vec3(0) && nf == glm::vec3(0)) return;
  const glm::vec3 ref = ns != glm::vec3(0) ? ns : nf;
  // The slim shape decides the winding where it has an area. Both shapes swap the same corners,
  // otherwise a vertex would blend towards its neighbour's fat position.
  if (glm::dot(ref, (s[0] + s[1] + s[2]) / 3.0f - inside) < 0) {
    std::swap(s[1], s[2]);
    std::swap(f[1], f[2]);
    ns = -ns;
    nf = -nf;
  }
  // A collapsed shape borrows the other's normal. The normal offset is then zero, and the vertex
  // never carries a zero normal at weight 0.
  if (ns == glm::vec3(0)) ns = nf;
  if (nf == glm::vec3(0)) nf = ns;
  m_Blend = true;
  Push(s[0], s[1], s[2], f[0] - s[0], f[1] - s[1], f[2] - s[2], ns, nf - ns);
}

// With radius 0 the grid shrinks to the two outer values per axis, so each face is one quad and
// the box has 12 triangles.
void MeshBuilder::Box(glm::vec3 size) { RoundedBox(size, 0, 1); }

// Lays a grid on each of the six faces of a sharp box, then pulls the points near edges and
// corners onto the rounding. The radius is limited to the smallest half extent, beyond which the
// inner box would turn inside out.
void MeshBuilder::RoundedBox(glm::vec3 size, float radius, int steps) {
  const glm::vec3 h = size * 0.5f;
  radius = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
  steps = std::max(1, steps);
  // Grid values along one axis: the flat middle plus `steps` bands across each rounded edge.
  auto values = [&](float half) {
    // For half 1, radius 0.2 and 2 steps this gives -1, -0.9, -0.8, 0.8, 0.9, 1.
    std::vector<float> v;
    for (int i = 0; i <= steps; ++i) v.push_back(-half + radius * float(i) / float(steps));
    for (int i = steps; i >= 0; --i) v.push_back(half - radius * float(i) / float(steps));
    // Neighbouring values coincide when the radius is 0 or equals this half extent; removing them
    // avoids zero-width cells.
    v.erase(std::unique(v.begin(), v.end()), v.end());
    return v;
  };
  const glm::vec3 inner = h - glm::vec3(radius);
  // Clamps the point to the inner box and moves it to exactly `radius` from there. With half
  // extents 1 and radius 0.2, the corner (1, 1, 1) has core 0.8 on each axis and lands near 0.915,
  // while a point on a flat middle stays put. Adjacent faces share their edge points before
  // rounding, so they still meet afterwards.
  auto round = [&](glm::vec3 p) {
    const glm::vec3 core = glm::clamp(p, -inner, inner);
    const glm::vec3 d = p - core;
    const float len = glm::length(d);
    return len > 1e-6f ? core + d / len * radius : p;
  };
  for (int axis = 0; axis < 3; ++axis) {
    const int u = (axis + 1) % 3, w = (axis + 2) % 3;
    const std::vector<float> us = values(h[u]), ws = values(h[w]);
    for (float sign : {-1.0f, 1.0f}) {
      for (size_t i = 0; i + 1 < us.size(); ++i)
        for (size_t j = 0; j + 1 < ws.size(); ++j) {
          glm::vec3 q[4];
          // The corners run around the cell's rim, so the quad splits along 0-2. The same order
          // serves both signs because Triangle fixes the winding.
          const float cu[4] = {us[i], us[i + 1], us[i + 1], us[i]};
          const float cw[4] = {ws[j], ws[j], ws[j + 1], ws[j + 1]};
          for (int k = 0; k < 4; ++k) {
            glm::vec3 p;
            p[axis] = sign * h[axis];
            p[u] = cu[k];
            p[w] = cw[k];
            q[k] = round(p);
          }
          Triangle(q[0], q[1], q[2], glm::vec3(0));
          Triangle(q[0], q[2], q[3], glm::vec3(0));
        }
    }
  }
}

// Centred on the origin and standing along Y. Each segment adds two side triangles and one for
// each cap, so 6 segments make 24 triangles.
void MeshBuilder::Cylinder(float radius, float height, int segments) {
  segments = std::max(3, segments);
  const float y0 = -height * 0.5f, y1 = height * 0.5f;
  for (int i = 0; i < segments; ++i) {
    const float a0 = kTau * float(i) / float(segments), a1 = kTau * float(i + 1) / float(segments);
    const glm::vec3 b0 = Ring(radius, a0, y0), b1 = Ring(radius, a1, y0);
    const glm::vec3 t0 = Ring(radius, a0, y1), t1 = Ring(radius, a1, y1);
    Triangle(b0, b1, t1, glm::vec3(0));
    Triangle(b0, t1, t0, glm::vec3(0));
    Triangle(glm::vec3(0, y1, 0), t0, t1, glm::vec3(0));
    Triangle(glm::vec3(0, y0, 0), b0, b1, glm::vec3(0));
  }
}

// `height` includes the round ends: radius 0.07 and height 0.6 leave `half` at 0.23, and the tips
// sit at -0.3 and 0.3. A height below twice the radius gives a plain sphere.
void MeshBuilder::Capsule(float radius, float height, int segments) {
  // Rings of a sphere split at the equator, the halves pulled apart to the full height.
  const float half = std::max(0.0f, height * 0.5f - radius);
  const int rings = 6;
  std::vector<glm::vec3> profile;  // (y, radius, radius)
  for (int i = 0; i <= rings; ++i) {
    const float phi = glm::pi<float>() * float(i) / float(rings);
    const float y = -std::cos(phi) * radius + (i < rings / 2 ? -half : i > rings / 2 ? half : 0);
    const float r = std::sin(phi) * radius;
    // The equator ring is entered twice, once for each half; the band between the two copies is
    // the straight side.
    if (i == rings / 2) {
      profile.push_back({-half, r, r});
      profile.push_back({half, r, r});
    } else {
      profile.push_back({y, r, r});
    }
  }
  Lathe(profile.data(), int(profile.size()), segments, glm::vec3(0));
}

// `rings` counts the bands from pole to pole, so the profile has one more entry. Slim and fat
// radii are equal, which makes Lathe emit faces without a blend.
void MeshBuilder::Sphere(float radius, int segments, int rings) {
  rings = std::max(2, rings);
  std::vector<glm::vec3> profile;
  for (int i = 0; i <= rings; ++i) {
    const float phi = glm::pi<float>() * float(i) / float(rings);
    profile.push_back({-std::cos(phi) * radius, std::sin(phi) * radius, std::sin(phi) * radius});
  }
  Lathe(profile.data(), int(profile.size()), segments, glm::vec3(0));
}

// Turns a profile around the Y axis. Each entry is (height, slim radius, fat radius), and `count`
// entries give `count - 1` bands. No caps are added, so a closed solid needs radius 0 at both
// ends; there one triangle of each quad collapses and is dropped.
void MeshBuilder::Lathe(const glm::vec3* rings, int count, int segments, glm::vec3 offset) {
  segments = std::max(3, segments);
  for (int r = 0; r + 1 < count; ++r) {
    const glm::vec3 lo = rings[r], hi = rings[r + 1];
    // Point the faces away from the axis at this band's height.
    const glm::vec3 inside = offset + glm::vec3(0, (lo.x + hi.x) * 0.5f, 0);
    for (int i = 0; i < segments; ++i) {
      const float a0 = kTau * float(i) / float(segments), a1 = kTau * float(i + 1) / float(segments);
      const glm::vec3 s[4] = {offset + Ring(lo.y, a0, lo.x), offset + Ring(lo.y, a1, lo.x),
                              offset + Ring(hi.y, a1, hi.x), offset + Ring(hi.y, a0, hi.x)};
      const glm::vec3 f[4] = {offset + Ring(lo.z, a0, lo.x), offset + Ring(lo.z, a1, lo.x),
                              offset + Ring(hi.z, a1, hi.x), offset + Ring(hi.z, a0, hi.x)};
      // Decided per band, so a band with equal radii at both rings stores no offsets even in a
      // shape that widens elsewhere.
      const bool blends = lo.y != lo.z || hi.y != hi.z;
      const int tris[2][3] = {{0, 1, 2}, {0, 2, 3}};
      for (auto& t : tris) {
        const glm::vec3 st[3] = {s[t[0]], s[t[1]], s[t[2]]};
        const glm::vec3 ft[3] = {f[t[0]], f[t[1]], f[t[2]]};
        if (blends)
          BlendTriangle(st, ft, inside);
        else
          Triangle(st[0], st[1], st[2], inside);
      }
    }
  }
}

// A rectangle at height 0 facing +Y. It bypasses Push because each corner needs its own texture
// coordinate, running from 0 to `tiles`.
void MeshBuilder::Plane(float sizeX, float sizeZ, glm::vec2 tiles) {
  const float x = sizeX * 0.5f, z = sizeZ * 0.5f;
  const glm::vec3 p[4] = {Place({-x, 0, -z}), Place({x, 0, -z}), Place({x, 0, z}), Place({-x, 0, z})};
  const glm::vec2 uv[4] = {{0, 0}, {tiles.x, 0}, {tiles.x, tiles.y}, {0, tiles.y}};
  // The zero fourth component keeps translation out of the normal, and normalising removes scale.
  const glm::vec3 n = glm::normalize(glm::vec3(m_Transform * glm::vec4(0, 1, 0, 0)));
  // This index order itself makes the faces point up. Nothing re-checks it after placement, so
  // winding and normal agree only under a transform that does not mirror.
  const int tris[2][3] = {{0, 2, 1}, {0, 3, 2}};
  for (auto& t : tris) {
    for (int k : t) {
      MeshVertex v;
      v.position = p[k];
      v.normal = n;
      v.uv = uv[k];
      m_Mesh->vertices.push_back(v);
    }
  }
}

// Lies on height 0 and points along +Z, centred on its length. At length 1 the shaft runs from
// -0.5 to 0.05 and the head from there to 0.5. The outline is concave, so one interior point could
// not orient all its faces; each piece gets its own.
void MeshBuilder::Arrow(float length, float width, float thickness) {
  // A shaft box and a wedge-shaped head, each a convex piece.
  const float headLength = length * 0.45f;
  const float shaftLength = length - headLength;
  const float z0 = -length * 0.5f, zHead = z0 + shaftLength, zTip = length * 0.5f;
  const glm::mat4 saved = m_Transform;
  SetTransform(saved * glm::translate(glm::mat4(1), {0, thickness * 0.5f, z0 + shaftLength * 0.5f}));
  Box({width * 0.45f, thickness, shaftLength});
  // The head's corners are given in the arrow's own frame, so the shaft's offset must be gone
  // before they are placed.
  SetTransform(saved);
  const float y0 = 0, y1 = thickness, hw = width * 0.5f;
  const glm::vec3 c(0, thickness * 0.5f, zHead + headLength * 0.33f);
  const glm::vec3 l0(-hw, y0, zHead), r0(hw, y0, zHead), t0(0, y0, zTip);
  const glm::vec3 l1(-hw, y1, zHead), r1(hw, y1, zHead), t1(0, y1, zTip);
  Triangle(l0, r0, t0, c);
  Triangle(l1, r1, t1, c);
  Triangle(l0, r0, r1, c), Triangle(l0, r1, l1, c);
  Triangle(r0, t0, t1, c), Triangle(r0, t1, r1, c);
  Triangle(t0, l0, l1, c), Triangle(t0, l1, t1, c);
}

// Lies flat around the Y axis; `radius` reaches the middle of the tube and `tube` is the tube's
// own radius.
void MeshBuilder::Torus(float radius, float tube, int segments, int sides) {
  segments = std::max(3, segments);
  sides = std::max(3, sides);
  auto point = [&](int i, int j) {
    const float a = kTau * float(i) / float(segments), b = kTau * float(j) / float(sides);
    const glm::vec3 centre = Ring(radius, a, 0);
    const glm::vec3 out = glm::normalize(glm::vec3(centre.x, 0, centre.z));
    return centre + out * (tube * std::cos(b)) + glm::vec3(0, tube * std::sin(b), 0);
  };
  for (int i = 0; i < segments; ++i) {
    const float am = kTau * (float(i) + 0.5f) / float(segments);
    // The origin would not do as interior point: faces on the hole's side look towards it and
    // would be turned inward.
    const glm::vec3 centre = Ring(radius, am, 0);  // the tube's axis beside this band
    for (int j = 0; j < sides; ++j) {
      const glm::vec3 a = point(i, j), b = point(i + 1, j), c = point(i + 1, j + 1), d = point(i, j + 1);
      Triangle(a, b, c, centre);
      Triangle(a, c, d, centre);
    }
  }
}

// A standing figure with its feet at height 0 and the head's top at 1.82. Parts are placed
// relative to the caller's transform and overlap instead of being joined: the legs reach 0.67,
// inside a torso that starts at 0.6.
void MeshBuilder::Body(glm::vec2 skin, glm::vec2 shirt, glm::vec2 shorts, glm::vec2 shoes) {
  const glm::vec2 savedUv = m_Uv;
  const glm::mat4 saved = m_Transform;
  auto at = [&](glm::vec3 p) { SetTransform(saved * glm::translate(glm::mat4(1), p)); };
  // Legs and shoes.
  for (float side : {-1.0f, 1.0f}) {
    SetUv(skin);
    at({side * 0.13f, 0.42f, 0});
    Cylinder(0.085f, 0.5f, 6);
    SetUv(shoes);
    at({side * 0.13f, 0.07f, 0.04f});
    Box({0.17f, 0.14f, 0.28f});
  }
  // Torso: (height, slim radius, fat radius), shorts below the waist, shirt above.
  const glm::vec3 hips[] = {{0.6f, 0.0f, 0.0f}, {0.62f, 0.22f, 0.27f}, {0.82f, 0.23f, 0.36f}};
  const glm::vec3 chest[] = {
      {0.82f, 0.23f, 0.36f}, {1.0f, 0.22f, 0.42f}, {1.18f, 0.24f, 0.38f}, {1.34f, 0.22f, 0.3f},
      {1.42f, 0.12f, 0.14f}, {1.44f, 0.0f, 0.0f}};
  SetTransform(saved);
  SetUv(shorts);
  Lathe(hips, 3, 8, glm::vec3(0));
  SetUv(shirt);
  Lathe(chest, 6, 8, glm::vec3(0));
  // Arms hang beside the torso and move out with it.
  SetUv(skin);
  for (float side : {-1.0f, 1.0f}) {
    const glm::vec3 slimAt(side * 0.31f, 1.02f, 0), fatAt(side * 0.47f, 1.02f, 0);
    // Remembers where this arm begins, so that the shift below touches its vertices alone.
    const size_t first = m_Mesh->vertices.size();
    at(slimAt);
    Capsule(0.07f, 0.6f, 6);
    // The arm moves 0.16 outward without changing shape, so one offset fits all its vertices and
    // their normal offsets stay zero. The zero fourth component applies the caller's rotation and
    // scale but not its translation.
    const glm::vec3 shift = glm::vec3(saved * glm::vec4(fatAt - slimAt, 0));
    for (size_t i = first; i < m_Mesh->vertices.size(); ++i) m_Mesh->vertices[i].blendPosition = shift;
    m_Blend = true;
  }
  // Head.
  at({0, 1.62f, 0});
  Sphere(0.2f, 8, 5);
  m_Uv = savedUv;
  m_Transform = saved;
}

// The same figure with boxes for limbs, five-sided lathes and a coarser head. Heights match Body,
// so the two can stand in for each other.
void MeshBuilder::FarBody(glm::vec2 skin, glm::vec2 shirt, glm::vec2 shorts, glm::vec2 shoes) {
  const glm::vec2 savedUv = m_Uv;
  const glm::mat4 saved = m_Transform;
  auto at = [&](glm::vec3 p) { SetTransform(saved * glm::translate(glm::mat4(1), p)); };
  for (float side : {-1.0f, 1.0f}) {
    SetUv(skin);
    at({side * kHipSide, 0.42f, 0});
    Box({0.15f, 0.5f, 0.15f});
    SetUv(shoes);
    at({side * kHipSide, 0.07f, 0.04f});
    Box({0.17f, 0.14f, 0.28f});
  }
  // The torso keeps Body()'s outline at its widest rings, so a fat figure is as fat from afar.
  const glm::vec3 hips[] = {{0.6f, 0.0f, 0.0f}, {0.82f, 0.23f, 0.36f}};
  const glm::vec3 chest[] = {{0.82f, 0.23f, 0.36f}, {1.0f, 0.22f, 0.42f}, {1.34f, 0.22f, 0.3f}, {1.44f, 0.0f, 0.0f}};
  SetTransform(saved);
  SetUv(shorts);
  Lathe(hips, 2, 5, glm::vec3(0));
  SetUv(shirt);
  Lathe(chest, 4, 5, glm::vec3(0));
  SetUv(skin);
  for (float side : {-1.0f, 1.0f}) {
    const size_t first = m_Mesh->vertices.size();
    at({side * kShoulderSide, 1.02f, 0});
    Box({0.13f, 0.72f, 0.13f});
    const glm::vec3 shift = glm::vec3(saved * glm::vec4(side * kArmWiden, 0, 0, 0));
    for (size_t i = first; i < m_Mesh->vertices.size(); ++i) m_Mesh->vertices[i].blendPosition = shift;
    m_Blend = true;
  }
  at({0, 1.62f, 0});
  Sphere(0.2f, 5, 3);
  m_Uv = savedUv;
  m_Transform = saved;
}

// Body's torso and head without limbs, in the same place, for figures whose arms and legs are
// separate pieces.
void MeshBuilder::Torso(glm::vec2 skin, glm::vec2 shirt, glm::vec2 shorts, bool widens) {
  const glm::vec2 savedUv = m_Uv;
  const glm::mat4 saved = m_Transform;
  glm::vec3 hips[] = {{0.6f, 0.0f, 0.0f}, {0.62f, 0.22f, 0.27f}, {0.82f, 0.23f, 0.36f}};
  glm::vec3 chest[] = {
      {0.82f, 0.23f, 0.36f}, {1.0f, 0.22f, 0.42f}, {1.18f, 0.24f, 0.38f}, {1.34f, 0.22f, 0.3f},
      {1.42f, 0.12f, 0.14f}, {1.44f, 0.0f, 0.0f}};
  if (!widens) {
    // With the fat radii set to the slim ones, Lathe takes its plain path and no blend shape
    // arises.
    for (glm::vec3& r : hips) r.z = r.y;
    for (glm::vec3& r : chest) r.z = r.y;
  } else {
    m_Blend = true;
  }
  SetUv(shorts);
  Lathe(hips, 3, 8, glm::vec3(0));
  SetUv(shirt);
  Lathe(chest, 6, 8, glm::vec3(0));
  SetUv(skin);
  SetTransform(saved * glm::translate(glm::mat4(1), glm::vec3(0, 1.62f, 0)));
  Sphere(0.2f, 8, 5);
  m_Uv = savedUv;
  m_Transform = saved;
}

// Body's leg and shoe with the origin moved up to the hip, so rotating the piece swings it from
// there. Set at kHipHeight, it returns to the heights used in Body.
void MeshBuilder::Leg(glm::vec2 skin, glm::vec2 shoes) {
  const glm::vec2 savedUv = m_Uv;
  const glm::mat4 saved = m_Transform;
  SetUv(skin);
  SetTransform(saved * glm::translate(glm::mat4(1), glm::vec3(0, 0.42f - kHipHeight, 0)));
  Cylinder(0.085f, 0.5f, 6);
  SetUv(shoes);
  SetTransform(saved * glm::translate(glm::mat4(1), glm::vec3(0, 0.07f - kHipHeight, 0.04f)));
  Box({0.17f, 0.14f, 0.28f});
  m_Uv = savedUv;
  m_Transform = saved;
}

// Body's arm with its origin at shoulder height. `widenSide` is the sideways direction, -1 or 1,
// in which it follows a widening torso; 0 leaves it without a blend shape.
void MeshBuilder::Arm(glm::vec2 skin, float widenSide) {
  const glm::vec2 savedUv = m_Uv;
  const glm::mat4 saved = m_Transform;
  SetUv(skin);
  SetTransform(saved * glm::translate(glm::mat4(1), glm::vec3(0, 1.02f - kShoulderHeight, 0)));
  const size_t first = m_Mesh->vertices.size();
  Capsule(0.07f, 0.6f, 6);
  if (widenSide != 0) {
    const glm::vec3 shift = glm::vec3(saved * glm::vec4(widenSide * kArmWiden, 0, 0, 0));
    for (size_t i = first; i < m_Mesh->vertices.size(); ++i) m_Mesh->vertices[i].blendPosition = shift;
    m_Blend = true;
  }
  m_Uv = savedUv;
  m_Transform = saved;
}

// Moving the pointer out leaves the builder without a mesh until a new one is made below, so
// nothing may be added in between.
std::shared_ptr<Mesh> MeshBuilder::Build() {
  auto mesh = std::move(m_Mesh);
  mesh->hasBlendShape = m_Blend;
  // Bounds are computed once here, after the last vertex, and cover the blend offsets too.
  mesh->RecomputeBounds();
  // The mesh is kept for the game's whole run: no spare room left over from growing it.
  mesh->vertices.shrink_to_fit();
  // The next mesh starts afresh: a placement left over from this one would shift it.
  m_Mesh = std::make_shared<Mesh>();
  m_Blend = false;
  m_Transform = glm::mat4(1);
  m_Uv = glm::vec2(0);
  return mesh;
}

#include "content/prefabs/GrowthKit.h"

#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "platform/core/PortableMath.h"
#include "platform/core/Scene.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"

namespace {
// Palette cells of the growth objects.
enum Cell { kWhite, kMint, kSky, kYellow, kCoral, kLavender, kMoney, kGold, kWood, kSteel, kNavy, kPink };

std::vector<glm::vec4> Colors() {
  auto c = [](int r, int g, int b) { return glm::vec4(r / 255.0f, g / 255.0f, b / 255.0f, 1); };
  return {c(250, 250, 252), c(138, 222, 196), c(110, 186, 255), c(255, 206, 84), c(255, 122, 112), c(178, 168, 232),
          c(96, 200, 110),  c(255, 196, 40),  c(214, 164, 112), c(176, 184, 204), c(58, 72, 130),   c(255, 150, 190)};
}

glm::vec2 Uv(Cell c) { return Texture::PaletteUv(int(c)); }

glm::mat4 At(glm::vec3 p, float yawDegrees = 0) {
  return PortableMath::Rotate(glm::translate(glm::mat4(1), p), glm::radians(yawDegrees), glm::vec3(0, 1, 0));
}

// Wooden floorboards for the office: four boards across the texture, their joints staggered, a
// few grain lines along each.
std::shared_ptr<Texture> Planks() {
  const int n = 64, board = n / 4;
  const glm::vec4 shades[] = {{0.82f, 0.62f, 0.42f, 1}, {0.76f, 0.56f, 0.37f, 1}, {0.86f, 0.67f, 0.46f, 1},
                              {0.79f, 0.59f, 0.4f, 1}};
  const glm::vec4 seam{0.5f, 0.35f, 0.23f, 1};
  auto t = std::make_shared<Texture>(n, n, shades[0]);
  for (int y = 0; y < n; ++y) {
    const int row = y / board, inRow = y % board;
    const int joint = (row * 23) % n;
    for (int x = 0; x < n; ++x) {
      glm::vec4 c = shades[row];
      if ((inRow == 5 || inRow == 11) && (x + row * 7) % 13 < 8) c *= 0.94f;
      if (inRow == 0 || x == joint) c = seam;
      c.a = 1;
      t->SetPixel(x, y, c);
    }
  }
  t->Touch();
  return t;
}

GrowthKit Make() {
  GrowthKit k;
  k.palette = std::make_shared<Material>(Texture::Palette(Colors()));
  k.marker = std::make_shared<Material>(Texture::Palette(Colors()));
  k.marker->unlit = true;
  k.office = std::make_shared<Material>(Planks());
  k.shower = std::make_shared<Material>(
      Texture::Tiles({0.78f, 0.9f, 1.0f, 1}, {0.7f, 0.85f, 0.98f, 1}, {0.55f, 0.7f, 0.86f, 1}));
  MeshBuilder b;

  // Purchase spot: a white frame round a mint centre, with coin studs at the corners.
  b.SetUv(Uv(kWhite));
  b.SetTransform(At({0, 0.02f, 0}));
  b.RoundedBox({2.2f, 0.04f, 2.2f}, 0.04f, 1);
  b.SetUv(Uv(kMint));
  b.SetTransform(At({0, 0.03f, 0}));
  b.RoundedBox({1.8f, 0.04f, 1.8f}, 0.04f, 1);
  b.SetUv(Uv(kGold));
  for (float x : {-0.95f, 0.95f})
    for (float z : {-0.95f, 0.95f}) {
      b.SetTransform(At({x, 0.05f, z}));
      b.Cylinder(0.12f, 0.05f, 10);
    }
  k.spot = b.Build();

  // Hiring spot: the same frame round a sky-blue centre.
  b.SetUv(Uv(kWhite));
  b.SetTransform(At({0, 0.02f, 0}));
  b.RoundedBox({2.2f, 0.04f, 2.2f}, 0.04f, 1);
  b.SetUv(Uv(kSky));
  b.SetTransform(At({0, 0.03f, 0}));
  b.RoundedBox({1.8f, 0.04f, 1.8f}, 0.04f, 1);
  k.workerSpot = b.Build();

  // Tutorial arrow, pointing down at the floor.
  b.SetUv(Uv(kYellow));
  b.SetTransform(PortableMath::Rotate(glm::mat4(1), 1.5708f, glm::vec3(1, 0, 0)));
  b.Arrow(1.5f, 1.2f, 0.4f);
  k.arrow = b.Build();

  // A bundle of notes.
  b.SetUv(Uv(kMoney));
  b.SetTransform(At({0, 0.06f, 0}));
  b.RoundedBox({0.6f, 0.12f, 0.35f}, 0.03f, 1);
  b.SetUv(Uv(kWhite));
  b.SetTransform(At({0, 0.06f, 0}));
  b.Box({0.14f, 0.13f, 0.36f});
  k.money = b.Build();

  // Money bag: a squat burlap sack, wider than it is tall, on a flat bottom; a navy cord ties its
  // neck under a frill of four flaps; a big gold coin with a dollar sign on the front and the back.
  // Nothing about it has a head or shoulders, so it never reads as a customer standing about.
  const glm::vec3 sack(1.25f, 0.82f, 1.1f);
  b.SetUv(Uv(kWood));
  b.SetTransform(glm::scale(At({0, 0.46f, 0}), sack));
  b.Sphere(0.55f, 14, 9);
  b.SetTransform(At({0, 0.05f, 0}));
  b.Cylinder(0.5f, 0.1f, 14);
  b.SetTransform(glm::scale(At({0, 0.9f, 0}), {1, 0.9f, 1}));
  b.Cylinder(0.17f, 0.2f, 10);
  b.SetUv(Uv(kNavy));
  b.SetTransform(At({0, 0.96f, 0}));
  b.Torus(0.19f, 0.05f, 12, 6);
  b.SetUv(Uv(kWood));
  for (int flap = 0; flap < 4; ++flap) {
    const float yaw = 45.0f + 90.0f * float(flap);
    b.SetTransform(PortableMath::Rotate(At({0, 1.1f, 0}, yaw), 0.7f, glm::vec3(1, 0, 0)) *
                   glm::scale(glm::translate(glm::mat4(1), {0, 0.1f, 0}), {0.55f, 1, 0.3f}));
    b.Sphere(0.16f, 8, 5);
  }
  for (float side : {-1.0f, 1.0f}) {
    // The coin stands proud of the sack's face; the sign is drawn in navy blocks on it.
    const glm::mat4 face = At({0, 0.5f, side * 0.6f}, side < 0 ? 0.0f : 180.0f);
    b.SetUv(Uv(kGold));
    b.SetTransform(face * PortableMath::Rotate(glm::mat4(1), 1.5708f, glm::vec3(1, 0, 0)));
    b.Cylinder(0.3f, 0.08f, 18);
    b.SetUv(Uv(kNavy));
    auto block = [&](float x, float y, float w, float h) {
      b.SetTransform(face * glm::translate(glm::mat4(1), {x, y, -0.05f}));
      b.Box({w, h, 0.03f});
    };
    block(0, 0.12f, 0.2f, 0.045f);       // the S: top, middle and bottom strokes
    block(0, 0, 0.2f, 0.045f);
    block(0, -0.12f, 0.2f, 0.045f);
    block(-0.08f, 0.06f, 0.045f, 0.1f);  // left side of the upper bowl
    block(0.08f, -0.06f, 0.045f, 0.1f);  // right side of the lower bowl
    block(0, 0, 0.03f, 0.36f);           // the bar through it
  }
  k.bag = b.Build();

  // The bag's glow: a soft gold disc on the floor with a brighter rim (drawn unlit).
  b.SetUv(Uv(kYellow));
  b.SetTransform(At({0, 0.015f, 0}));
  b.Cylinder(0.85f, 0.01f, 24);
  b.SetUv(Uv(kGold));
  b.SetTransform(At({0, 0.02f, 0}));
  b.Torus(0.85f, 0.05f, 24, 4);
  k.bagGlow = b.Build();

  // Entrance: two posts and a lintel with a sign; the leaves swing on their own.
  b.SetUv(Uv(kNavy));
  for (float x : {-1.6f, 1.6f}) {
    b.SetTransform(At({x, 1.2f, 0}));
    b.RoundedBox({0.3f, 2.4f, 0.4f}, 0.06f, 1);
  }
  b.SetTransform(At({0, 2.5f, 0}));
  b.RoundedBox({3.6f, 0.3f, 0.45f}, 0.06f, 1);
  b.SetUv(Uv(kYellow));
  b.SetTransform(At({0, 2.5f, -0.24f}));
  b.Box({1.6f, 0.22f, 0.04f});
  k.doorFrame = b.Build();
  b.SetUv(Uv(kSky));
  b.SetTransform(At({0.7f, 1.1f, 0}));
  b.Box({1.4f, 2.1f, 0.08f});
  b.SetUv(Uv(kSteel));
  b.SetTransform(At({1.25f, 1.1f, -0.08f}));
  b.Box({0.06f, 0.5f, 0.06f});
  k.doorLeaf = b.Build();

  // Exercise mat.
  b.SetUv(Uv(kPink));
  b.SetTransform(At({0, 0.025f, 0}));
  b.RoundedBox({1.2f, 0.05f, 2.0f}, 0.03f, 1);
  k.mat = b.Build();

  // Floor zones: a 1 x 1 plane scaled to the room, tiled by its material.
  b.Plane(1, 1, glm::vec2(1));
  k.zone = b.Build();
  b.Plane(1, 1, glm::vec2(1));
  k.roomFloor = b.Build();

  // A crate: what a spot builds when the level gives it nothing else to show.
  b.SetUv(Uv(kWood));
  b.SetTransform(At({0, 0.5f, 0}));
  b.RoundedBox({1.0f, 1.0f, 1.0f}, 0.08f, 1);
  k.crate = b.Build();
  return k;
}
}  // namespace

const GrowthKit& GrowthKit::Get() {
  static const GrowthKit kit = Make();
  return kit;
}

SceneObject& GrowthKit::Solid(Scene& s, const std::string& name, SceneObject* parent, const std::shared_ptr<Mesh>& mesh,
                              const std::shared_ptr<Material>& material, glm::vec3 at, float yaw, bool shadow) {
  SceneObject& o = s.CreateObject(name, parent);
  o.GetTransform().SetLocalPosition(at);
  o.GetTransform().SetLocalEulerAngles({0, yaw, 0});
  auto& r = o.AddComponent<MeshRenderer>(mesh, material);
  r.castShadow = shadow;
  return o;
}

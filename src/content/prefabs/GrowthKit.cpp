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

GrowthKit Make() {
  GrowthKit k;
  k.palette = std::make_shared<Material>(Texture::Palette(Colors()));
  k.marker = std::make_shared<Material>(Texture::Palette(Colors()));
  k.marker->unlit = true;
  k.office = std::make_shared<Material>(
      Texture::Tiles({0.86f, 0.7f, 0.52f, 1}, {0.8f, 0.64f, 0.46f, 1}, {0.62f, 0.46f, 0.32f, 1}));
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

  // Money bag: a round gold sack with a tied neck and a coin on the front.
  b.SetUv(Uv(kGold));
  b.SetTransform(At({0, 0.55f, 0}));
  b.Sphere(0.55f, 10, 7);
  b.SetUv(Uv(kCoral));
  b.SetTransform(At({0, 1.08f, 0}));
  b.Torus(0.16f, 0.06f, 12, 6);
  b.SetUv(Uv(kGold));
  b.SetTransform(At({0, 1.22f, 0}));
  b.Sphere(0.2f, 8, 5);
  b.SetUv(Uv(kWhite));
  b.SetTransform(At({0, 0.6f, -0.52f}) * PortableMath::Rotate(glm::mat4(1), 1.5708f, glm::vec3(1, 0, 0)));
  b.Cylinder(0.2f, 0.04f, 12);
  k.bag = b.Build();

  // Wall segment, 4 long: lavender with a white cap.
  b.SetUv(Uv(kLavender));
  b.SetTransform(At({0, 0.7f, 0}));
  b.RoundedBox({4.0f, 1.4f, 0.4f}, 0.12f, 1);
  b.SetUv(Uv(kWhite));
  b.SetTransform(At({0, 1.45f, 0}));
  b.RoundedBox({4.1f, 0.14f, 0.5f}, 0.06f, 1);
  k.wall = b.Build();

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

#include "content/prefabs/ZoneRing.h"

#include <cmath>
#include <map>
#include <memory>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

namespace {
constexpr float kLine = 0.09f;    // width of the line on the floor
constexpr float kDash = 0.34f;    // a dash and the gap after it
constexpr float kGap = 0.16f;
constexpr float kLift = 0.02f;    // over the floor and the floor zones' tiles, under a spot's marker top

// Dashes along the edge of a size.x by size.y rectangle, with a square dot at each corner; made once
// for each size.
std::shared_ptr<Mesh> Outline(glm::vec2 size) {
  static std::map<std::pair<float, float>, std::shared_ptr<Mesh>> made;
  auto& mesh = made[{size.x, size.y}];
  if (mesh) return mesh;
  MeshBuilder b;
  auto piece = [&](glm::vec3 at, glm::vec3 extent) {
    b.SetTransform(glm::translate(glm::mat4(1), at));
    b.Box(extent);
  };
  const glm::vec2 half = size * 0.5f;
  // Along one side of a length, centred: whole dashes with even gaps between the corner dots.
  auto side = [&](float length, auto place) {
    const float run = length - 2 * kLine;
    const int dashes = std::max(1, int((run + kGap) / (kDash + kGap)));
    const float gap = (run - dashes * kDash) / float(dashes + 1);
    for (int i = 0; i < dashes; ++i) place(-run / 2 + gap + i * (kDash + gap) + kDash / 2);
  };
  side(size.x, [&](float x) {
    piece({x, kLift, -half.y + kLine / 2}, {kDash, 0.01f, kLine});
    piece({x, kLift, half.y - kLine / 2}, {kDash, 0.01f, kLine});
  });
  side(size.y, [&](float z) {
    piece({-half.x + kLine / 2, kLift, z}, {kLine, 0.01f, kDash});
    piece({half.x - kLine / 2, kLift, z}, {kLine, 0.01f, kDash});
  });
  for (float x : {-1.0f, 1.0f})
    for (float z : {-1.0f, 1.0f})
      piece({x * (half.x - kLine), kLift, z * (half.y - kLine)}, {2 * kLine, 0.01f, 2 * kLine});
  mesh = b.Build();
  return mesh;
}

std::shared_ptr<Material> Paint() {
  static auto m = [] {
    auto material = std::make_shared<Material>();
    material->unlit = true;
    return material;
  }();
  return m;
}
}  // namespace

ZoneRing& ZoneRing::Attach(Scene& s, Collider& zone, glm::vec4 color) {
  SceneObject& o = s.CreateObject("ZoneRing", &zone.Object());
  o.GetTransform().SetLocalPosition({zone.center.x, 0, zone.center.z});
  auto& r = o.AddComponent<MeshRenderer>(Outline(zone.size), Paint());
  r.castShadow = false;
  r.tint = color;
  auto& ring = o.AddComponent<ZoneRing>();
  ring.m_Zone = &zone;
  ring.m_Renderer = &r;
  ring.m_Color = color;
  return ring;
}

void ZoneRing::OnFrame() {
  MeshRenderer* r = m_Renderer.Get();
  if (!r) return;
  const bool shown = m_Zone && m_Zone->IsEnabled();
  if (r->IsEnabled() != shown) r->SetEnabled(shown);
  // A slow breath between the colour and a lighter shade of it.
  const float breath = 0.5f + 0.5f * float(std::sin(Time::UnscaledTime() * 3.0));
  r->tint = glm::vec4(glm::mix(glm::vec3(m_Color), glm::vec3(1), 0.35f * breath), m_Color.a);
}

/*
 * Builds the gym's hall and main camera as scene objects and supplies the behaviour of
 * WalkableFloor and FollowPlayer. When a floor is created it hands its rectangles to the
 * navigation mesh, lays matching tiles and walls, and passes its outline to the decor. The
 * navigation mesh itself is built only at the start, after those rectangles are in. The camera
 * looks for the player at creation and, failing that, once more at the start.
 */
#include "content/prefabs/GymPrefabs.h"

#include "content/ComponentTypes.h"
#include "content/LevelFile.h"
#include "content/prefabs/DecorKit.h"
#include "content/prefabs/FollowPlayer.h"
#include "content/prefabs/WalkableFloor.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Engine.h"
#include "platform/nav/Navigation.h"
#include "platform/render/Camera.h"
#include "platform/render/FollowRig.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "player/Mover.h"

namespace {

// Made on the first call and then shared, so a change to this material shows on each floor that
// uses it.
std::shared_ptr<Material> Tiles() {
  static auto m = std::make_shared<Material>(
      Texture::Tiles({0.86f, 0.89f, 0.95f, 1}, {0.8f, 0.84f, 0.92f, 1}, {0.68f, 0.72f, 0.82f, 1}));
  return m;
}

// The order of the two colours matters: BuildLook paints a wall's body with entry 0 and its cap
// with entry 1.
std::shared_ptr<Material> Walls() {
  static auto m = std::make_shared<Material>(Texture::Palette({{0.55f, 0.52f, 0.78f, 1}, {1, 1, 1, 1}}));
  return m;
}

SceneObject& Solid(Scene& s, const char* name, SceneObject* parent, std::shared_ptr<Mesh> mesh,
                   std::shared_ptr<Material> material, glm::vec3 at) {
  SceneObject& o = s.CreateObject(name, parent);
  o.GetTransform().SetLocalPosition(at);
  auto& r = o.AddComponent<MeshRenderer>();
  r.mesh = std::move(mesh);
  r.material = std::move(material);
  r.castShadow = false;
  return o;
}

}  // namespace

// An extra rectangle holds its centre's offset in x and y and its size in z and w. With the floor
// at (10, 0, 5), an extra of {4, 6, 3, 2} becomes a 3 by 2 rectangle around (14, 0, 11). Without a
// Navigation the floor still gets its look.
void WalkableFloor::OnCreated() {
  Navigation* nav = Navigation::Current();
  if (nav) {
    const glm::vec3 c = GetTransform().Position();
    nav->Mesh().AddFloorRect(c, m_Size);
    for (const glm::vec4& r : m_Extra) nav->Mesh().AddFloorRect({c.x + r.x, c.y, c.z + r.y}, {r.z, r.w});
  }
  BuildLook();
}

void WalkableFloor::OnStart() {
  if (Navigation* nav = Navigation::Current(); nav && !m_Built) m_Built = nav->Mesh().Build();
}

void WalkableFloor::BuildLook() {
  Scene& s = *Object().GetScene();
  const glm::vec2 half = m_Size * 0.5f;
  MeshBuilder b;
  b.Plane(m_Size.x, m_Size.y, m_Size / 2.0f);
  std::vector<SceneObject*> made;
  made.push_back(&Solid(s, "Tiles", &Object(), b.Build(), Tiles(), {0, 0, 0}));
  for (const glm::vec4& r : m_Extra) {
    b.Plane(r.z, r.w, glm::vec2(r.z, r.w) / 2.0f);
    // Raised by a millimetre so that a piece overlapping the main floor does not flicker against
    // it.
    made.push_back(&Solid(s, "MoreTiles", &Object(), b.Build(), Tiles(), {r.x, 0.001f, r.y}));
  }
  // The body stands on the ground; the cap is slightly wider and sinks into it. For a height of
  // 1.4 the cap spans 1.39 to 1.51, so no gap shows.
  auto wall = [&](const char* name, glm::vec3 size, glm::vec3 at) {
    b.SetUv(Texture::PaletteUv(0));
    b.SetTransform(glm::translate(glm::mat4(1), glm::vec3(0, size.y / 2, 0)));
    b.RoundedBox(size, 0.1f, 1);
    b.SetUv(Texture::PaletteUv(1));
    b.SetTransform(glm::translate(glm::mat4(1), glm::vec3(0, size.y + 0.05f, 0)));
    b.RoundedBox({size.x + 0.1f, 0.12f, size.z + 0.1f}, 0.05f, 1);
    made.push_back(&Solid(s, name, &Object(), b.Build(), Walls(), at));
  };
  // Walls are 0.4 thick and centred 0.2 outside the edge, which leaves the floor's full area free.
  // The extra 0.8 lets the back wall cover the ends of both side walls.
  if (m_BackWall) wall("BackWall", {m_Size.x + 0.8f, 1.4f, 0.4f}, {0, 0, half.y + 0.2f});
  if (m_SideWalls) {
    wall("LeftWall", {0.4f, 1.4f, m_Size.y}, {-half.x - 0.2f, 0, 0});
    wall("RightWall", {0.4f, 1.4f, m_Size.y}, {half.x + 0.2f, 0, 0});
  }
  for (SceneObject* o : made) Engine::Current()->Place(*o);
  // The walls round the whole floor, with their pictures and props, follow the floor's outline.
  if (auto* decor = Object().GetComponentInChildren<GymDecor>(true)) {
    const glm::vec3 c = GetTransform().Position();
    // Unlike m_Extra, these entries are in world coordinates, with the main floor first.
    decor->m_Floor = {{c.x, c.z, m_Size.x, m_Size.y}};
    for (const glm::vec4& r : m_Extra) decor->m_Floor.push_back({c.x + r.x, c.z + r.y, r.z, r.w});
  }
}

void FollowPlayer::OnCreated() { Follow(); }

// A player made after the camera is found at the start.
void FollowPlayer::OnStart() {
  if (!m_Following) Follow();
}

// Without a rig or a player it leaves m_Following false, which is what lets OnStart try again. The
// target has to be set before the snap.
void FollowPlayer::Follow() {
  auto* rig = GetComponent<FollowRig>();
  Mover* player = Engine::Current()->FindObjectOfType<Mover>();
  if (!rig || !player) return;
  rig->target = &player->Object();
  rig->SnapToTarget();
  m_Following = true;
}

std::shared_ptr<Material> GymPrefabs::FloorMaterial() { return Tiles(); }

SceneObject& GymPrefabs::Hall(Scene& s, SceneObject* parent) {
  SceneObject& root = s.CreateObject("GymHall", parent);
  root.AddComponent<WalkableFloor>();
  s.CreateObject("Decor", &root).AddComponent<GymDecor>();
  SceneObject& sun = s.CreateObject("Sun", &root);
  sun.GetTransform().SetLocalEulerAngles({53, 42, 0});
  sun.AddComponent<Light>();
  return root;
}

SceneObject& GymPrefabs::MainCamera(Scene& s, SceneObject* parent) {
  SceneObject& cam = s.CreateObject("MainCamera", parent);
  cam.SetTag("MainCamera");
  auto& camera = cam.AddComponent<Camera>();
  camera.backgroundColor = {0.6f, 0.86f, 0.68f, 1};  // the lawn around the gym
  auto& rig = cam.AddComponent<FollowRig>();
  rig.offset = {0, 13.0f, -10.5f};
  rig.lookOffset = {0, 0.8f, 1.2f};
  // Follow looks for the FollowRig on this same object, so the rig is added first.
  cam.AddComponent<FollowPlayer>();
  cam.AddComponent<AudioListener>();
  return cam;
}

void RegisterGymPrefabs() {
  ComponentTypes::Register<WalkableFloor>();
  LevelFile::RegisterPrefab("GymHall", &GymPrefabs::Hall);
  LevelFile::RegisterPrefab("MainCamera", &GymPrefabs::MainCamera);
}

/*
 * Builds the demo gym entirely in code, in two sizes that differ only in the numbers of a Gym.
 * RegisterDemoScene gives the engine one builder per scene; each calls BuildGym, which makes the
 * shared look, then the hall, the machines, the purchase spot, the customers, the player and the
 * camera, and ends with BuildUi. The floor is centred on the world's origin, so most places are
 * measured inwards from half its size and follow when the gym grows. The joystick must exist
 * before the walker and the options button, since both are given a pointer to it.
 */
#include "content/demo/DemoScene.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/demo/DemoBob.h"
#include "content/demo/DemoOptionsButton.h"
#include "content/demo/DemoStroller.h"
#include "content/demo/DemoWalker.h"
#include "content/prefabs/DecorKit.h"
#include "content/prefabs/GrowthKit.h"
#include "content/prefabs/VisitKit.h"
#include "content/prefabs/VisitPrefabs.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/FollowRig.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/Texture.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Widgets.h"

namespace {
using VisitKit::Uv;
using Kind = InteractiveObjectEnum;

// What the demo adds to the game's kits: the hall's tiles, a potted plant, and a material per
// customer outfit (the customers' body mesh is painted by whichever outfit it wears).
struct Look {
  std::shared_ptr<Material> ground;
  std::shared_ptr<Mesh> plant;
  std::vector<std::shared_ptr<Material>> outfits;
};

// Called once per BuildGym, so the objects of one scene share these meshes and materials. The
// builder keeps its colour and transform until they are set again, which is why the second leaf
// ball needs only a new transform.
Look MakeLook() {
  Look k;
  k.ground = std::make_shared<Material>(
      Texture::Tiles({0.84f, 0.87f, 0.93f, 1}, {0.78f, 0.82f, 0.9f, 1}, {0.66f, 0.7f, 0.8f, 1}));
  MeshBuilder b;
  b.SetUv(Uv(VisitKit::kOrange));
  b.SetTransform(VisitKit::At({0, 0.3f, 0}));
  b.Cylinder(0.35f, 0.6f, 8);
  b.SetUv(Uv(VisitKit::kLeaf));
  b.SetTransform(VisitKit::At({0, 1.0f, 0}));
  b.Sphere(0.55f, 7, 5);
  b.SetTransform(VisitKit::At({0.15f, 1.45f, 0.05f}));
  b.Sphere(0.35f, 6, 4);
  k.plant = b.Build();
  for (const VisitKit::Outfit& outfit : VisitKit::Outfits())
    k.outfits.push_back(std::make_shared<Material>(outfit.clothed));
  return k;
}

// A piece of the game's equipment, standing idle: its frame, and the part its exercise moves at rest.
SceneObject& Machine(Scene& s, const std::string& name, Kind kind, glm::vec3 at, float yaw = 0) {
  // Offset of the moving part from the machine's root. A kind without a case keeps zero, so its
  // moving part sits at the root like the frame.
  glm::vec3 rest(0);
  switch (kind) {
    case Kind::WeightBar_Bench: rest = {0, 1.15f, -0.55f}; break;  // the bar on its uprights
    case Kind::Tredmil: rest = {0, 0.31f, 0.1f}; break;
    case Kind::DumbelBench: rest = {0, 0.09f, 0}; break;  // the pair on the floor by the bench
    case Kind::Bicycle: rest = {0, 0.5f, -0.35f}; break;
    case Kind::Shower: rest = {0, 2.15f, 0}; break;
    default: break;
  }
  // Position and yaw go on the root alone and both parts hang under it, so they turn together and
  // a caller can attach more to the returned object, as the shower does with its water.
  SceneObject& o = VisitKit::Point(s, name, nullptr, at, yaw);
  VisitKit::Solid(s, "Frame", &o, VisitKit::MachineMesh(kind), {0, 0, 0});
  VisitKit::Solid(s, "Moving", &o, VisitKit::MachineMovingMesh(kind), rest, 0, false);
  return o;
}

// Fixes an element to one point of its parent: equal anchors keep it from stretching with the
// parent, and the pivot is the point of the element placed there. With anchor and pivot {0, 1} and
// position {40, -40}, the coin counter's top left corner lies 40 in and 40 down from the canvas's.
// The object must already have a RectTransform.
SceneObject& Pinned(SceneObject& o, glm::vec2 anchor, glm::vec2 pivot) {
  auto* rt = o.GetComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = anchor;
  rt->pivot = pivot;
  return o;
}

SceneObject& Label(Scene& s, const std::string& name, SceneObject& parent, glm::vec2 position, glm::vec2 size,
                   const std::string& text, float fontSize, glm::vec4 color = glm::vec4(1),
                   Text::Align align = Text::Align::Center) {
  SceneObject& o = VisitKit::Words(s, name, parent, position, size, text, fontSize, color);
  o.GetComponent<Text>()->alignment = align;
  return o;
}

// A label hanging over a place in the gym.
SceneObject& WorldCanvas(Scene& s, const std::string& name, glm::vec3 at, glm::vec2 size) {
  SceneObject& o = VisitKit::WorldCanvas(s, name, nullptr, size);
  o.GetTransform().SetLocalPosition(at);
  return o;
}

// The coin spans -90 to -34 across the 210 wide pill, which leaves the right side to the price.
void PriceLabel(Scene& s, glm::vec3 at, const std::string& price) {
  SceneObject& c = WorldCanvas(s, "PriceLabel", at, {210, 86});
  VisitKit::Panel(s, "Back", c, {0, 0}, {210, 86}, {0.16f, 0.18f, 0.32f, 0.82f}, "pill");
  VisitKit::Panel(s, "Coin", c, {-62, 0}, {56, 56}, {1.0f, 0.78f, 0.16f, 1}, "circle");
  Label(s, "Price", c, {26, 0}, {140, 80}, price, 56);
}

// Either shape is filled by a DemoBob on the canvas that drives the fill image. Its height is set
// to 0 because the default would also make the whole bar float.
void ProgressBar(Scene& s, glm::vec3 at, float fillSeconds, glm::vec4 color, bool radial) {
  SceneObject& c = WorldCanvas(s, "Bar", at, radial ? glm::vec2{90, 90} : glm::vec2{200, 36});
  if (radial) {
    VisitKit::Panel(s, "Back", c, {0, 0}, {90, 90}, {0.16f, 0.18f, 0.32f, 0.75f}, "circle");
    SceneObject& f = VisitKit::Panel(s, "Fill", c, {0, 0}, {76, 76}, color, "circle");
    auto* image = f.GetComponent<Image>();
    image->filled = true;
    image->fillMethod = Image::FillMethod::Radial360;
    auto& bob = c.AddComponent<DemoBob>();
    bob.height = 0, bob.fill = image, bob.fillSeconds = fillSeconds;
    // Covers the middle of the 76 wide fill with a 40 wide disc, leaving a ring 18 thick.
    VisitKit::Panel(s, "Hole", c, {0, 0}, {40, 40}, {1, 1, 1, 0.95f}, "circle");
    return;
  }
  VisitKit::Panel(s, "Back", c, {0, 0}, {200, 36}, {0.16f, 0.18f, 0.32f, 0.8f}, "pill");
  SceneObject& f = VisitKit::Panel(s, "Fill", c, {0, 0}, {188, 24}, color, "pill");
  auto* image = f.GetComponent<Image>();
  // The 188 by 24 fill leaves a border of 6 all round inside the 200 by 36 back.
  image->filled = true;
  auto& bob = c.AddComponent<DemoBob>();
  bob.height = 0, bob.fill = image, bob.fillSeconds = fillSeconds;
}

// The index gives the name, the yaw and the outfit, so a scene looks the same on each build: index
// 9 turns to 423 % 360 = 63 degrees. There must be at least one outfit, or the remainder would
// divide by zero. The body has to stay the first child, because BuildGym fetches it with Child(0).
SceneObject& Customer(Scene& s, const Look& k, int index, glm::vec3 at, float weight) {
  SceneObject& o = VisitKit::Point(s, "Customer" + std::to_string(index), nullptr, at, float(index * 47 % 360));
  const auto& outfit = k.outfits[size_t(index) % k.outfits.size()];
  SceneObject& body = GrowthKit::Solid(s, "Body", &o, VisitKit::BodyMesh(), outfit);
  auto* r = body.GetComponent<MeshRenderer>();
  r->SetBlendShapeWeight(weight);
  r->shadowSize = 0.8f;
  return o;
}

// Filled by position in RegisterDemoScene, so the order of the fields matters. The customers
// counted here are the strollers; the runner on the treadmill comes on top, which makes 39 + 1 =
// 40 in the crowd.
struct Gym {
  glm::vec2 floorSize;
  int customers;
  int machineRows, machineColumns;
  glm::vec3 cameraOffset;
  float playerZ;  // where the player starts, along the gym's depth
};

void BuildUi(Scene& s, Joystick& stick) {
  using VisitKit::Panel;
  SceneObject& canvas = s.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  // Coin counter, top left.
  SceneObject& coins =
      Pinned(Panel(s, "Coins", canvas, {40, -40}, {330, 110}, {0.16f, 0.18f, 0.32f, 0.78f}, "pill"), {0, 1}, {0, 1});
  Pinned(Panel(s, "Coin", coins, {55, 0}, {80, 80}, {1.0f, 0.78f, 0.16f, 1}, "circle"), {0, 0.5f}, {0.5f, 0.5f});
  Label(s, "Amount", coins, {40, 0}, {220, 100}, "1 250", 64);
  // Level pill, top centre.
  SceneObject& level =
      Pinned(Panel(s, "Level", canvas, {0, -40}, {420, 96}, {1, 1, 1, 0.92f}, "pill"), {0.5f, 1}, {0.5f, 1});
  Label(s, "LevelText", level, {0, 0}, {400, 90}, "GYM LEVEL 3", 48, {0.26f, 0.28f, 0.5f, 1});
  // Anchored to the pill's bottom edge but held by its own centre, so the bar straddles that edge
  // with 9 of its 18 units below it.
  SceneObject& progress =
      Pinned(Panel(s, "LevelBar", level, {0, 0}, {300, 18}, {0.3f, 0.85f, 0.55f, 1}, "pill"), {0.5f, 0}, {0.5f, 0.5f});
  progress.GetComponent<Image>()->filled = true;
  progress.GetComponent<Image>()->fillAmount = 0.65f;
  // Options button, top right, and the panel it opens.
  SceneObject& options =
      Pinned(Panel(s, "OptionsButton", canvas, {-40, -40}, {110, 110}, {1, 1, 1, 0.95f}, "circle"), {1, 1}, {1, 1});
  auto& optionsButton = options.AddComponent<Button>();
  Label(s, "Icon", options, {0, 2}, {100, 100}, "II", 50, {0.26f, 0.28f, 0.5f, 1});

  SceneObject& panelRoot = s.CreateObject("OptionsPanel", &canvas);
  panelRoot.AddComponent<RectTransform>().sizeDelta = {1080, 1920};
  auto& group = panelRoot.AddComponent<CanvasGroup>();
  // The panel starts invisible and deaf to input, matching DemoOptionsButton, whose m_Open starts
  // as false.
  group.alpha = 0, group.interactable = false, group.blocksRaycasts = false;
  // Much larger than the 1080 by 1920 panel, so the dimming still reaches the edges on screens of
  // other proportions.
  Panel(s, "Dim", panelRoot, {0, 0}, {4000, 4000}, {0.1f, 0.1f, 0.2f, 0.45f}, "square");
  SceneObject& window = Panel(s, "Window", panelRoot, {0, 0}, {720, 620}, {1, 1, 1, 1});
  Label(s, "Title", window, {0, 230}, {600, 100}, "OPTIONS", 64, {0.26f, 0.28f, 0.5f, 1});
  // The three rows stand 120 apart, at heights 100, -20 and -140 from the window's centre.
  const char* rows[] = {"SOUND", "MUSIC", "VIBRATION"};
  for (int i = 0; i < 3; ++i) {
    Label(s, rows[i], window, {-110, 100 - i * 120.0f}, {360, 90}, rows[i], 44, {0.35f, 0.37f, 0.55f, 1},
          Text::Align::Left);
    SceneObject& sw = Panel(s, "Switch", window, {200, 100 - i * 120.0f}, {150, 70}, {0.3f, 0.85f, 0.55f, 1}, "pill");
    Label(s, "On", sw, {0, 0}, {140, 70}, "ON", 36);
  }
  SceneObject& close =
      Pinned(Panel(s, "Close", window, {0, 20}, {300, 100}, {1.0f, 0.48f, 0.44f, 1}, "pill"), {0.5f, 0}, {0.5f, 0.5f});
  auto& closeButton = close.AddComponent<Button>();
  Label(s, "CloseText", close, {0, 0}, {280, 90}, "CLOSE", 46);

  // Sits on the canvas rather than on the panel it opens and closes, and gets both buttons, the
  // group and the stick from here.
  auto& toggle = canvas.AddComponent<DemoOptionsButton>();
  toggle.button = &optionsButton;
  toggle.closeButton = &closeButton;
  toggle.panel = &group;
  toggle.joystick = &stick;

  // Hint at the bottom.
  SceneObject& hint =
      Pinned(Panel(s, "Hint", canvas, {0, 60}, {860, 90}, {0.16f, 0.18f, 0.32f, 0.7f}, "pill"), {0.5f, 0}, {0.5f, 0});
  Label(s, "HintText", hint, {0, 0}, {840, 80}, "Drag anywhere or use WASD to walk", 40);
}

void BuildGym(Scene& s, const Gym& g) {
  const Look k = MakeLook();
  const GrowthKit& growth = GrowthKit::Get();
  // Half the floor, with y standing for z in the world: the small gym runs from -9 to 9 in x and
  // from -7 to 7 in z.
  const glm::vec2 half = g.floorSize * 0.5f;

  SceneObject& sun = s.CreateObject("Sun");
  sun.GetTransform().SetLocalEulerAngles({53, 42, 0});
  sun.AddComponent<Light>();

  // The hall: the growth kit's unit floor stretched to the gym, and its wall segments round three sides.
  SceneObject& floor = GrowthKit::Solid(s, "Floor", nullptr, growth.roomFloor, k.ground, {0, 0, 0}, 0, false);
  floor.GetTransform().SetLocalScale({g.floorSize.x, 1, g.floorSize.y});
  // Follows the floor's scale so that the tiles keep their size: one repeat covers 2 units, 9 by 7
  // repeats in the small gym.
  floor.GetComponent<MeshRenderer>()->textureScale = g.floorSize / 2.0f;
  // The game's walls round the floor, with their pictures, mirrors and plants, as one mesh.
  s.CreateObject("Decor").AddComponent<GymDecor>().m_Floor = {{0, 0, g.floorSize.x, g.floorSize.y}};

  // Reception with its money pile and service bar.
  VisitKit::Solid(s, "Reception", nullptr, VisitKit::DeskMesh(), {-half.x + 3.5f, 0, -half.y + 4.5f});
  SceneObject& pile = VisitKit::Point(s, "MoneyPile", nullptr, {-half.x + 5.9f, 0, -half.y + 4.0f}, 20);
  // Four bundles stacked 0.14 apart, each twisted 9 degrees more than the one below.
  for (int i = 0; i < 4; ++i)
    VisitKit::Solid(s, "Money", &pile, VisitKit::MoneyMesh(), {0, 0.02f + i * 0.14f, 0}, float(i * 9));
  ProgressBar(s, {-half.x + 3.5f, 2.3f, -half.y + 4.5f}, 4, {0.3f, 0.85f, 0.55f, 1}, false);

  // Machines in rows along the back of the gym.
  const Kind machines[] = {Kind::Tredmil, Kind::Bicycle, Kind::WeightBar_Bench, Kind::Tredmil, Kind::Bicycle};
  // Runs on from row to row. Both gyms have a multiple of five columns, so a column holds the same
  // kind in every row.
  int machine = 0;
  const float spacingX = 2.4f, spacingZ = 3.2f;
  for (int row = 0; row < g.machineRows; ++row)
    for (int col = 0; col < g.machineColumns; ++col, ++machine) {
      // Centres the row on x = 0: five columns stand at -4.8, -2.4, 0, 2.4 and 4.8. Row 0 is the
      // one nearest the back wall, and later rows come 3.2 closer to the camera.
      const float x = (float(col) - float(g.machineColumns - 1) * 0.5f) * spacingX;
      const float z = half.y - 2.2f - float(row) * spacingZ;
      Machine(s, "Machine" + std::to_string(machine), machines[machine % 5], {x, 0, z});
    }
  Machine(s, "DumbbellBench", Kind::DumbelBench, {half.x - 1.2f, 0, 0.5f});
  SceneObject& shower = Machine(s, "Shower", Kind::Shower, {-half.x + 1.2f, 0, 0.8f}, 90);
  SceneObject& water = s.CreateObject("Water", &shower);
  water.GetTransform().SetLocalPosition({0, 2.1f, 0});
  water.AddComponent<ParticleEmitter>(ParticleEmitter::Preset::Water);
  // DecorKit::Steam makes an emitter that waits to be started; nothing here starts it later, so it
  // has to play from the start.
  DecorKit::Steam(s, shower, {0, 1.3f, 0}).GetComponent<ParticleEmitter>()->playOnStart = true;
  for (glm::vec3 at : {glm::vec3(-half.x + 1, 0, half.y - 1), glm::vec3(half.x - 1, 0, half.y - 1),
                       glm::vec3(half.x - 1, 0, -half.y + 1.2f)})
    VisitKit::Solid(s, "Plant", nullptr, k.plant, at, 30);

  // A purchase spot with its price, its arrow and a burst of confetti.
  const glm::vec3 spot(3.5f, 0, -half.y + 4.6f);
  // The coin icon is a child, placed relative to the spot. The label, arrow and confetti are
  // separate roots placed from the same vector, so moving that vector moves the whole group.
  SceneObject& spotObject = GrowthKit::Solid(s, "PurchaseSpot", nullptr, growth.spot, growth.marker, spot, 0, false);
  DecorKit::Icon(s, &spotObject, DecorKit::CoinPlusIcon(), {0, 2.5f, 0}, 1.5f);
  PriceLabel(s, spot + glm::vec3(0, 0.6f, -0.2f), "250");
  SceneObject& arrow =
      GrowthKit::Solid(s, "Arrow", nullptr, growth.arrow, growth.marker, spot + glm::vec3(0, 2.2f, 0), 0, false);
  auto& bob = arrow.AddComponent<DemoBob>();
  // Height and period keep their defaults; at 90 degrees per second the arrow turns once in 4
  // seconds.
  bob.spin = 90;
  SceneObject& confetti = s.CreateObject("Confetti");
  confetti.GetTransform().SetLocalPosition(spot + glm::vec3(0, 0.3f, 0));
  confetti.AddComponent<ParticleEmitter>(ParticleEmitter::Preset::Confetti);

  // Customers: one training on the first machine with a timer and sweat, the rest strolling.
  for (int i = 0; i < g.customers; ++i) {
    // The golden angle, about 137.5 degrees in radians: successive customers never line up, and
    // the square root in the radius keeps their spacing even. Customer 0 starts at x 1.5 and z
    // -0.5; customer 4 is at radius 3.7. Depth is squeezed to 0.6 because the floor is wider than
    // it is deep.
    const float angle = float(i) * 2.39996f;
    const float radius = 1.5f + std::sqrt(float(i)) * 1.1f;
    glm::vec3 at(std::cos(angle) * radius, 0, std::sin(angle) * radius * 0.6f - 0.5f);
    at.x = glm::clamp(at.x, -half.x + 1.5f, half.x - 1.5f);
    // Keeps more room at the back, where the machines stand, than at the front. It limits the
    // starting point, from which the waypoints are then measured.
    at.z = glm::clamp(at.z, -half.y + 1.5f, half.y - 3.5f);
    // The remainder by 101 spreads the body weights over 0 to 100: customer 3 gets 111 % 101 = 10.
    SceneObject& c = Customer(s, k, i, at, float((i * 37) % 101));
    auto& walk = c.AddComponent<DemoStroller>();
    walk.body = c.Child(0)->GetComponent<MeshRenderer>();
    walk.waypoints = {at, at + glm::vec3(2.5f, 0, 0.5f), at + glm::vec3(1.0f, 0, -1.8f)};
    // Pauses of 0.6, 1.0, 1.4 and 1.8 seconds in turn keep neighbours from walking in step.
    walk.pause = 0.6f + float(i % 4) * 0.4f;
  }
  // Repeats the column formula above for column 3 of row 0, a treadmill, so the two must change
  // together: x is 2.4 in the small gym and -3.6 in the crowd. The height of 0.32 puts the feet
  // just above the belt's 0.31.
  const glm::vec3 trainer((float(3) - float(g.machineColumns - 1) * 0.5f) * spacingX, 0.32f, half.y - 2.4f);
  // Index 99 lies beyond the strollers' numbers, so the name stays unique. The yaw it gives is
  // replaced on the next line, and without a DemoStroller the runner stays in place.
  SceneObject& runner = Customer(s, k, 99, trainer, 90);
  runner.GetTransform().SetLocalEulerAngles({0, 180, 0});
  SceneObject& sweat = s.CreateObject("Sweat", &runner);
  sweat.GetTransform().SetLocalPosition({0, 1.7f, 0});
  sweat.AddComponent<ParticleEmitter>(ParticleEmitter::Preset::Sweat);
  ProgressBar(s, trainer + glm::vec3(0, 2.1f, -0.6f), 5, {1.0f, 0.75f, 0.2f, 1}, true);

  // The player, the joystick and the camera that follows them.
  SceneObject& player = VisitKit::Point(s, "Player", nullptr, {0, 0, g.playerZ});
  player.SetTag("Player");
  SceneObject& body = *VisitPrefabs::OwnerFigure(s, player).body;
  SceneObject& puff = s.CreateObject("Puff", &player);
  puff.AddComponent<ParticleEmitter>(ParticleEmitter::Preset::SmokePuff);
  SceneObject& stickObject = s.CreateObject("Joystick");
  auto& stick = stickObject.AddComponent<Joystick>();
  auto& walker = player.AddComponent<DemoWalker>();
  walker.joystick = &stick;
  walker.body = &body;
  // Keeps the player's centre 0.6 inside the floor's edge, so that the body does not enter the
  // walls: 8.4 by 6.4 either way in the small gym.
  walker.boundsMin = -half + glm::vec2(0.6f);
  walker.boundsMax = half - glm::vec2(0.6f);

  SceneObject& cam = s.CreateObject("Main Camera");
  cam.SetTag("MainCamera");
  auto& camera = cam.AddComponent<Camera>();
  // The lawn around the gym is the background colour: the camera never sees the sky.
  camera.backgroundColor = {0.6f, 0.86f, 0.68f, 1};
  auto& rig = cam.AddComponent<FollowRig>();
  rig.target = &player;
  rig.offset = g.cameraOffset;
  rig.lookOffset = {0, 0.8f, 1.2f};  // a little ahead of the player, so more of the gym shows

  BuildUi(s, stick);
}
}  // namespace

// The builders capture nothing, so they can outlive this call. The crowd's camera offset is
// exactly twice the small gym's, giving the same viewing angle from double the distance.
void RegisterDemoScene(Engine& engine) {
  engine.RegisterScene(kDemoScene, [](Scene& s) { BuildGym(s, Gym{{18, 14}, 7, 1, 5, {0, 10.5f, -8.5f}, -2.8f}); });
  engine.RegisterScene(kDemoCrowdScene, [](Scene& s) {
    BuildGym(s, Gym{{34, 26}, 39, 3, 10, {0, 21.0f, -17.0f}, -3.0f});
  });
}

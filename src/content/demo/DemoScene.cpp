#include "content/demo/DemoScene.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <string>
#include <vector>

#include "content/demo/DemoBob.h"
#include "content/demo/DemoOptionsButton.h"
#include "content/demo/DemoStroller.h"
#include "content/demo/DemoWalker.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/FollowRig.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Widgets.h"

namespace {
// Palette cells: every solid in the demo takes its colour from one of these.
enum Cell {
  kWhite, kFloor, kWall, kMint, kCoral, kYellow, kSky, kNavy, kMachine, kSteel, kBelt, kSkinLight,
  kSkinTan, kSkinDark, kShirtRed, kShirtGreen, kShirtPurple, kShorts, kShoes, kWood, kLeaf, kPot,
  kGold, kMoney, kTeal, kPink, kCellCount
};

std::vector<glm::vec4> PaletteColors() {
  auto c = [](int r, int g, int b) { return glm::vec4(r / 255.0f, g / 255.0f, b / 255.0f, 1); };
  return {c(250, 250, 252), c(236, 230, 222), c(178, 168, 232), c(138, 222, 196), c(255, 122, 112),
          c(255, 206, 84),  c(110, 186, 255), c(58, 72, 130),   c(84, 92, 118),   c(176, 184, 204),
          c(44, 46, 58),    c(255, 214, 180), c(214, 160, 118), c(140, 92, 64),   c(238, 84, 98),
          c(72, 200, 130),  c(150, 104, 230), c(60, 70, 120),   c(245, 245, 250), c(214, 164, 112),
          c(96, 196, 110),  c(226, 128, 86),  c(255, 196, 40),  c(96, 200, 110),  c(64, 190, 200),
          c(255, 150, 190)};
}

glm::vec2 Uv(Cell c) { return Texture::PaletteUv(int(c)); }

glm::mat4 At(glm::vec3 p, float yawDegrees = 0) {
  return glm::rotate(glm::translate(glm::mat4(1), p), glm::radians(yawDegrees), glm::vec3(0, 1, 0));
}

// Meshes of one gym, built once per scene.
struct Kit {
  std::shared_ptr<Material> palette, ground;
  std::shared_ptr<Mesh> floor, wallLong, wallSide, desk, treadmill, bench, rack, bike, plant,
      shower, spot, arrow, money, player, playerFace;
  std::vector<std::shared_ptr<Mesh>> bodies;
};

Kit MakeKit(glm::vec2 floorSize) {
  Kit k;
  k.palette = std::make_shared<Material>(Texture::Palette(PaletteColors()));
  k.ground = std::make_shared<Material>(
      Texture::Tiles({0.84f, 0.87f, 0.93f, 1}, {0.78f, 0.82f, 0.9f, 1}, {0.66f, 0.7f, 0.8f, 1}));
  MeshBuilder b;

  b.Plane(floorSize.x, floorSize.y, floorSize / 2.0f);
  k.floor = b.Build();

  b.SetUv(Uv(kWall));
  b.SetTransform(At({0, 0.7f, 0}));
  b.RoundedBox({floorSize.x + 0.8f, 1.4f, 0.4f}, 0.12f, 1);
  b.SetUv(Uv(kWhite));
  b.SetTransform(At({0, 1.45f, 0}));
  b.RoundedBox({floorSize.x + 0.9f, 0.14f, 0.5f}, 0.06f, 1);
  k.wallLong = b.Build();
  b.SetUv(Uv(kWall));
  b.SetTransform(At({0, 0.7f, 0}));
  b.RoundedBox({0.4f, 1.4f, floorSize.y}, 0.12f, 1);
  b.SetUv(Uv(kWhite));
  b.SetTransform(At({0, 1.45f, 0}));
  b.RoundedBox({0.5f, 0.14f, floorSize.y + 0.1f}, 0.06f, 1);
  k.wallSide = b.Build();

  // Reception desk: a counter with a lighter top and a screen.
  b.SetUv(Uv(kTeal));
  b.SetTransform(At({0, 0.5f, 0}));
  b.RoundedBox({3.2f, 1.0f, 1.0f}, 0.15f, 2);
  b.SetUv(Uv(kWhite));
  b.SetTransform(At({0, 1.05f, 0}));
  b.RoundedBox({3.4f, 0.12f, 1.2f}, 0.05f, 1);
  b.SetUv(Uv(kNavy));
  b.SetTransform(At({0.8f, 1.35f, 0.2f}));
  b.RoundedBox({0.7f, 0.45f, 0.08f}, 0.03f, 1);
  k.desk = b.Build();

  // Treadmill: deck, belt, two posts and a console.
  b.SetUv(Uv(kMachine));
  b.SetTransform(At({0, 0.15f, 0}));
  b.RoundedBox({1.0f, 0.3f, 2.2f}, 0.1f, 2);
  b.SetUv(Uv(kBelt));
  b.SetTransform(At({0, 0.31f, -0.1f}));
  b.Box({0.8f, 0.04f, 1.8f});
  b.SetUv(Uv(kSteel));
  for (float x : {-0.45f, 0.45f}) {
    b.SetTransform(At({x, 0.75f, 0.95f}));
    b.Cylinder(0.05f, 1.0f, 8);
  }
  b.SetUv(Uv(kCoral));
  b.SetTransform(At({0, 1.25f, 0.95f}) * glm::rotate(glm::mat4(1), 0.4f, glm::vec3(1, 0, 0)));
  b.RoundedBox({1.0f, 0.12f, 0.35f}, 0.05f, 1);
  k.treadmill = b.Build();

  // Bench press: a padded bench, uprights and a bar with plates.
  b.SetUv(Uv(kSteel));
  b.SetTransform(At({0, 0.22f, 0}));
  b.Box({0.2f, 0.44f, 1.4f});
  b.SetUv(Uv(kCoral));
  b.SetTransform(At({0, 0.5f, 0}));
  b.RoundedBox({0.55f, 0.14f, 1.6f}, 0.06f, 2);
  b.SetUv(Uv(kSteel));
  for (float x : {-0.5f, 0.5f}) {
    b.SetTransform(At({x, 0.6f, 0.65f}));
    b.Box({0.1f, 1.2f, 0.1f});
  }
  b.SetTransform(At({0, 1.15f, 0.62f}) * glm::rotate(glm::mat4(1), 1.5708f, glm::vec3(0, 0, 1)));
  b.Cylinder(0.035f, 1.9f, 8);
  b.SetUv(Uv(kNavy));
  for (float x : {-0.78f, 0.78f}) {
    b.SetTransform(At({x, 1.15f, 0.62f}) * glm::rotate(glm::mat4(1), 1.5708f, glm::vec3(0, 0, 1)));
    b.Cylinder(0.24f, 0.08f, 12);
  }
  k.bench = b.Build();

  // Dumbbell rack: a frame with two rows of dumbbells.
  b.SetUv(Uv(kMachine));
  b.SetTransform(At({0, 0.45f, 0}));
  b.RoundedBox({0.7f, 0.9f, 2.4f}, 0.06f, 1);
  for (int row = 0; row < 2; ++row)
    for (int i = 0; i < 5; ++i) {
      const Cell colors[] = {kCoral, kYellow, kSky, kMint, kShirtPurple};
      b.SetUv(Uv(colors[i]));
      for (float end : {-0.14f, 0.14f}) {
        b.SetTransform(At({end + (row ? 0.0f : 0.0f), 0.98f - row * 0.35f, -0.95f + i * 0.48f}) *
                       glm::rotate(glm::mat4(1), 1.5708f, glm::vec3(0, 0, 1)));
        b.Cylinder(0.1f, 0.1f, 8);
      }
      b.SetUv(Uv(kSteel));
      b.SetTransform(At({0, 0.98f - row * 0.35f, -0.95f + i * 0.48f}) *
                     glm::rotate(glm::mat4(1), 1.5708f, glm::vec3(0, 0, 1)));
      b.Cylinder(0.03f, 0.3f, 6);
    }
  k.rack = b.Build();

  // Exercise bike.
  b.SetUv(Uv(kMachine));
  b.SetTransform(At({0, 0.08f, 0}));
  b.RoundedBox({0.5f, 0.16f, 1.3f}, 0.06f, 1);
  b.SetUv(Uv(kSky));
  b.SetTransform(At({0, 0.5f, 0.35f}) * glm::rotate(glm::mat4(1), 1.5708f, glm::vec3(0, 0, 1)));
  b.Cylinder(0.32f, 0.14f, 14);
  b.SetUv(Uv(kSteel));
  b.SetTransform(At({0, 0.6f, -0.3f}));
  b.Box({0.08f, 0.9f, 0.08f});
  b.SetTransform(At({0, 0.95f, 0.45f}));
  b.Box({0.08f, 0.9f, 0.08f});
  b.SetUv(Uv(kBelt));
  b.SetTransform(At({0, 1.08f, -0.3f}));
  b.RoundedBox({0.32f, 0.1f, 0.42f}, 0.04f, 1);
  b.SetTransform(At({0, 1.42f, 0.45f}));
  b.RoundedBox({0.6f, 0.08f, 0.12f}, 0.03f, 1);
  k.bike = b.Build();

  // Potted plant.
  b.SetUv(Uv(kPot));
  b.SetTransform(At({0, 0.3f, 0}));
  b.Cylinder(0.35f, 0.6f, 8);
  b.SetUv(Uv(kLeaf));
  b.SetTransform(At({0, 1.0f, 0}));
  b.Sphere(0.55f, 7, 5);
  b.SetTransform(At({0.15f, 1.45f, 0.05f}));
  b.Sphere(0.35f, 6, 4);
  k.plant = b.Build();

  // Shower cabin: a tray, two glass-less walls and a head.
  b.SetUv(Uv(kWhite));
  b.SetTransform(At({0, 0.06f, 0}));
  b.RoundedBox({1.6f, 0.12f, 1.6f}, 0.05f, 1);
  b.SetUv(Uv(kSky));
  b.SetTransform(At({0, 1.1f, 0.78f}));
  b.Box({1.6f, 2.2f, 0.08f});
  b.SetTransform(At({-0.78f, 1.1f, 0}));
  b.Box({0.08f, 2.2f, 1.6f});
  b.SetUv(Uv(kSteel));
  b.SetTransform(At({0, 2.1f, 0.4f}));
  b.Cylinder(0.18f, 0.06f, 10);
  k.shower = b.Build();

  // Purchase spot: a white frame with a green centre lying on the floor.
  b.SetUv(Uv(kWhite));
  b.SetTransform(At({0, 0.02f, 0}));
  b.RoundedBox({2.2f, 0.04f, 2.2f}, 0.02f, 1);
  b.SetUv(Uv(kMint));
  b.SetTransform(At({0, 0.03f, 0}));
  b.RoundedBox({1.8f, 0.04f, 1.8f}, 0.02f, 1);
  k.spot = b.Build();

  b.SetUv(Uv(kYellow));
  b.SetTransform(glm::rotate(glm::mat4(1), 1.5708f, glm::vec3(1, 0, 0)));
  b.Arrow(0.9f, 0.7f, 0.18f);
  k.arrow = b.Build();

  b.SetUv(Uv(kMoney));
  for (int i = 0; i < 4; ++i) {
    b.SetTransform(At({0, 0.08f + i * 0.14f, 0}, float(i * 9)));
    b.RoundedBox({0.6f, 0.12f, 0.35f}, 0.03f, 1);
  }
  k.money = b.Build();

  // The player: a bright capsule with a visor showing where it faces.
  b.SetUv(Uv(kSky));
  b.SetTransform(At({0, 0.85f, 0}));
  b.Capsule(0.42f, 1.7f, 14);
  k.player = b.Build();
  b.SetUv(Uv(kNavy));
  b.SetTransform(At({0, 1.3f, 0.3f}));
  b.RoundedBox({0.56f, 0.22f, 0.28f}, 0.08f, 2);
  k.playerFace = b.Build();

  const Cell skins[] = {kSkinLight, kSkinTan, kSkinDark};
  const Cell shirts[] = {kShirtRed, kShirtGreen, kShirtPurple, kYellow, kPink, kTeal};
  for (int i = 0; i < 6; ++i) {
    b.Body(Uv(skins[i % 3]), Uv(shirts[i]), Uv(kShorts), Uv(kShoes));
    k.bodies.push_back(b.Build());
  }
  return k;
}

SceneObject& Solid(Scene& s, const std::string& name, SceneObject* parent, const std::shared_ptr<Mesh>& mesh,
                   const std::shared_ptr<Material>& material, glm::vec3 at, float yaw = 0, bool shadow = true) {
  SceneObject& o = s.CreateObject(name, parent);
  o.GetTransform().SetLocalPosition(at);
  o.GetTransform().SetLocalEulerAngles({0, yaw, 0});
  auto& r = o.AddComponent<MeshRenderer>(mesh, material);
  r.castShadow = shadow;
  return o;
}

RectTransform& Rect(SceneObject& o, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
  auto& rt = o.AddComponent<RectTransform>();
  rt.anchorMin = rt.anchorMax = anchor;
  rt.pivot = pivot;
  rt.anchoredPosition = position;
  rt.sizeDelta = size;
  return rt;
}

SceneObject& Panel(Scene& s, const std::string& name, SceneObject& parent, glm::vec2 anchor, glm::vec2 pivot,
                   glm::vec2 position, glm::vec2 size, glm::vec4 color, const std::string& sprite = "") {
  SceneObject& o = s.CreateObject(name, &parent);
  Rect(o, anchor, pivot, position, size);
  auto& image = o.AddComponent<Image>();
  image.color = color;
  image.sprite = sprite;
  return o;
}

Text& Label(Scene& s, const std::string& name, SceneObject& parent, glm::vec2 position, glm::vec2 size,
            const std::string& text, float fontSize, glm::vec4 color = glm::vec4(1),
            Text::Align align = Text::Align::Center) {
  SceneObject& o = s.CreateObject(name, &parent);
  Rect(o, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
  auto& t = o.AddComponent<Text>();
  t.text = text;
  t.fontSize = fontSize;
  t.color = color;
  t.alignment = align;
  return t;
}

// A label hanging over a place in the gym; one canvas unit is a hundredth of a world unit.
SceneObject& WorldCanvas(Scene& s, const std::string& name, glm::vec3 at, glm::vec2 size) {
  SceneObject& o = s.CreateObject(name);
  o.GetTransform().SetLocalPosition(at);
  o.GetTransform().SetLocalScale(glm::vec3(0.01f));
  o.AddComponent<Canvas>().worldSpace = true;
  o.AddComponent<RectTransform>().sizeDelta = size;
  return o;
}

void PriceLabel(Scene& s, glm::vec3 at, const std::string& price) {
  SceneObject& c = WorldCanvas(s, "PriceLabel", at, {210, 86});
  Panel(s, "Back", c, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {210, 86}, {0.16f, 0.18f, 0.32f, 0.82f}, "pill");
  Panel(s, "Coin", c, {0.5f, 0.5f}, {0.5f, 0.5f}, {-62, 0}, {56, 56}, {1.0f, 0.78f, 0.16f, 1}, "circle");
  Label(s, "Price", c, {26, 0}, {140, 80}, price, 56);
}

void ProgressBar(Scene& s, glm::vec3 at, float fillSeconds, glm::vec4 color, bool radial) {
  SceneObject& c = WorldCanvas(s, "Bar", at, radial ? glm::vec2{90, 90} : glm::vec2{200, 36});
  if (radial) {
    Panel(s, "Back", c, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {90, 90}, {0.16f, 0.18f, 0.32f, 0.75f}, "circle");
    SceneObject& f = Panel(s, "Fill", c, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {76, 76}, color, "circle");
    auto* image = f.GetComponent<Image>();
    image->filled = true;
    image->fillMethod = Image::FillMethod::Radial360;
    auto& bob = c.AddComponent<DemoBob>();
    bob.height = 0, bob.fill = image, bob.fillSeconds = fillSeconds;
    Panel(s, "Hole", c, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 40}, {1, 1, 1, 0.95f}, "circle");
    return;
  }
  Panel(s, "Back", c, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 36}, {0.16f, 0.18f, 0.32f, 0.8f}, "pill");
  SceneObject& f = Panel(s, "Fill", c, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {188, 24}, color, "pill");
  auto* image = f.GetComponent<Image>();
  image->filled = true;
  auto& bob = c.AddComponent<DemoBob>();
  bob.height = 0, bob.fill = image, bob.fillSeconds = fillSeconds;
}

SceneObject& Customer(Scene& s, const Kit& k, int index, glm::vec3 at, float weight) {
  SceneObject& o = s.CreateObject("Customer" + std::to_string(index));
  o.GetTransform().SetLocalPosition(at);
  o.GetTransform().SetLocalEulerAngles({0, float(index * 47 % 360), 0});
  SceneObject& body = Solid(s, "Body", &o, k.bodies[size_t(index) % k.bodies.size()], k.palette, {0, 0, 0});
  auto* r = body.GetComponent<MeshRenderer>();
  r->SetBlendShapeWeight(weight);
  r->shadowSize = 0.8f;
  return o;
}

struct Gym {
  glm::vec2 floorSize;
  int customers;
  int machineRows, machineColumns;
  glm::vec3 cameraOffset;
  float playerZ;  // where the player starts, along the gym's depth
};

void BuildUi(Scene& s, Joystick& stick) {
  SceneObject& canvas = s.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  // Coin counter, top left.
  SceneObject& coins = Panel(s, "Coins", canvas, {0, 1}, {0, 1}, {40, -40}, {330, 110},
                             {0.16f, 0.18f, 0.32f, 0.78f}, "pill");
  Panel(s, "Coin", coins, {0, 0.5f}, {0.5f, 0.5f}, {55, 0}, {80, 80}, {1.0f, 0.78f, 0.16f, 1}, "circle");
  Label(s, "Amount", coins, {40, 0}, {220, 100}, "1 250", 64);
  // Level pill, top centre.
  SceneObject& level = Panel(s, "Level", canvas, {0.5f, 1}, {0.5f, 1}, {0, -40}, {420, 96},
                             {1, 1, 1, 0.92f}, "pill");
  Label(s, "LevelText", level, {0, 0}, {400, 90}, "GYM LEVEL 3", 48, {0.26f, 0.28f, 0.5f, 1});
  SceneObject& progress = Panel(s, "LevelBar", level, {0.5f, 0}, {0.5f, 0.5f}, {0, 0}, {300, 18},
                                {0.3f, 0.85f, 0.55f, 1}, "pill");
  progress.GetComponent<Image>()->filled = true;
  progress.GetComponent<Image>()->fillAmount = 0.65f;
  // Options button, top right, and the panel it opens.
  SceneObject& options = Panel(s, "OptionsButton", canvas, {1, 1}, {1, 1}, {-40, -40}, {110, 110},
                               {1, 1, 1, 0.95f}, "circle");
  auto& optionsButton = options.AddComponent<Button>();
  Label(s, "Icon", options, {0, 2}, {100, 100}, "II", 50, {0.26f, 0.28f, 0.5f, 1});

  SceneObject& panelRoot = s.CreateObject("OptionsPanel", &canvas);
  Rect(panelRoot, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1080, 1920});
  auto& group = panelRoot.AddComponent<CanvasGroup>();
  group.alpha = 0, group.interactable = false, group.blocksRaycasts = false;
  Panel(s, "Dim", panelRoot, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {4000, 4000}, {0.1f, 0.1f, 0.2f, 0.45f}, "square");
  SceneObject& window = Panel(s, "Window", panelRoot, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {720, 620},
                              {1, 1, 1, 1});
  Label(s, "Title", window, {0, 230}, {600, 100}, "OPTIONS", 64, {0.26f, 0.28f, 0.5f, 1});
  const char* rows[] = {"SOUND", "MUSIC", "VIBRATION"};
  for (int i = 0; i < 3; ++i) {
    Label(s, rows[i], window, {-110, 100 - i * 120.0f}, {360, 90}, rows[i], 44, {0.35f, 0.37f, 0.55f, 1},
          Text::Align::Left);
    SceneObject& sw = Panel(s, "Switch", window, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100 - i * 120.0f},
                            {150, 70}, {0.3f, 0.85f, 0.55f, 1}, "pill");
    Label(s, "On", sw, {0, 0}, {140, 70}, "ON", 36);
  }
  SceneObject& close = Panel(s, "Close", window, {0.5f, 0}, {0.5f, 0.5f}, {0, 20}, {300, 100},
                             {1.0f, 0.48f, 0.44f, 1}, "pill");
  auto& closeButton = close.AddComponent<Button>();
  Label(s, "CloseText", close, {0, 0}, {280, 90}, "CLOSE", 46);

  auto& toggle = canvas.AddComponent<DemoOptionsButton>();
  toggle.button = &optionsButton;
  toggle.closeButton = &closeButton;
  toggle.panel = &group;
  toggle.joystick = &stick;

  // Hint at the bottom.
  SceneObject& hint = Panel(s, "Hint", canvas, {0.5f, 0}, {0.5f, 0}, {0, 60}, {860, 90},
                            {0.16f, 0.18f, 0.32f, 0.7f}, "pill");
  Label(s, "HintText", hint, {0, 0}, {840, 80}, "Drag anywhere or use WASD to walk", 40);
}

void BuildGym(Scene& s, const Gym& g) {
  const Kit k = MakeKit(g.floorSize);
  const glm::vec2 half = g.floorSize * 0.5f;

  SceneObject& sun = s.CreateObject("Sun");
  sun.GetTransform().SetLocalEulerAngles({53, 42, 0});
  sun.AddComponent<Light>();

  Solid(s, "Floor", nullptr, k.floor, k.ground, {0, 0, 0}, 0, false);
  Solid(s, "BackWall", nullptr, k.wallLong, k.palette, {0, 0, half.y + 0.2f}, 0, false);
  Solid(s, "LeftWall", nullptr, k.wallSide, k.palette, {-half.x - 0.2f, 0, 0}, 0, false);
  Solid(s, "RightWall", nullptr, k.wallSide, k.palette, {half.x + 0.2f, 0, 0}, 0, false);

  // Reception with its money pile and service bar.
  Solid(s, "Reception", nullptr, k.desk, k.palette, {-half.x + 3.5f, 0, -half.y + 4.5f}, 180);
  Solid(s, "MoneyPile", nullptr, k.money, k.palette, {-half.x + 5.9f, 0, -half.y + 4.0f}, 20);
  ProgressBar(s, {-half.x + 3.5f, 2.3f, -half.y + 4.5f}, 4, {0.3f, 0.85f, 0.55f, 1}, false);

  // Machines in rows along the back of the gym.
  const std::shared_ptr<Mesh>* machines[] = {&k.treadmill, &k.bike, &k.bench, &k.treadmill, &k.bike};
  int machine = 0;
  const float spacingX = 2.4f, spacingZ = 3.2f;
  for (int row = 0; row < g.machineRows; ++row)
    for (int col = 0; col < g.machineColumns; ++col, ++machine) {
      const float x = (float(col) - float(g.machineColumns - 1) * 0.5f) * spacingX;
      const float z = half.y - 2.2f - float(row) * spacingZ;
      Solid(s, "Machine" + std::to_string(machine), nullptr, *machines[machine % 5], k.palette, {x, 0, z}, 180);
    }
  Solid(s, "Rack", nullptr, k.rack, k.palette, {half.x - 1.2f, 0, 0.5f}, 0);
  Solid(s, "Shower", nullptr, k.shower, k.palette, {-half.x + 1.2f, 0, 0.8f}, 90);
  SceneObject& water = s.CreateObject("Water");
  water.GetTransform().SetLocalPosition({-half.x + 1.6f, 2.05f, 0.8f});
  water.AddComponent<ParticleEmitter>(ParticleEmitter::Preset::Water);
  for (glm::vec3 at : {glm::vec3(-half.x + 1, 0, half.y - 1), glm::vec3(half.x - 1, 0, half.y - 1),
                       glm::vec3(half.x - 1, 0, -half.y + 1.2f)})
    Solid(s, "Plant", nullptr, k.plant, k.palette, at, 30);

  // A purchase spot with its price, its arrow and a burst of confetti.
  const glm::vec3 spot(3.5f, 0, -half.y + 4.6f);
  Solid(s, "PurchaseSpot", nullptr, k.spot, k.palette, spot, 0, false);
  PriceLabel(s, spot + glm::vec3(0, 0.6f, -0.2f), "250");
  SceneObject& arrow = Solid(s, "Arrow", nullptr, k.arrow, k.palette, spot + glm::vec3(0, 2.2f, 0), 0, false);
  auto& bob = arrow.AddComponent<DemoBob>();
  bob.spin = 90;
  SceneObject& confetti = s.CreateObject("Confetti");
  confetti.GetTransform().SetLocalPosition(spot + glm::vec3(0, 0.3f, 0));
  confetti.AddComponent<ParticleEmitter>(ParticleEmitter::Preset::Confetti);

  // Customers: one training on the first machine with a timer and sweat, the rest strolling.
  for (int i = 0; i < g.customers; ++i) {
    const float angle = float(i) * 2.39996f;
    const float radius = 1.5f + std::sqrt(float(i)) * 1.1f;
    glm::vec3 at(std::cos(angle) * radius, 0, std::sin(angle) * radius * 0.6f - 0.5f);
    at.x = glm::clamp(at.x, -half.x + 1.5f, half.x - 1.5f);
    at.z = glm::clamp(at.z, -half.y + 1.5f, half.y - 3.5f);
    SceneObject& c = Customer(s, k, i, at, float((i * 37) % 101));
    auto& walk = c.AddComponent<DemoStroller>();
    walk.body = c.Child(0)->GetComponent<MeshRenderer>();
    walk.waypoints = {at, at + glm::vec3(2.5f, 0, 0.5f), at + glm::vec3(1.0f, 0, -1.8f)};
    walk.pause = 0.6f + float(i % 4) * 0.4f;
  }
  const glm::vec3 trainer((float(3) - float(g.machineColumns - 1) * 0.5f) * spacingX, 0.32f, half.y - 2.4f);
  SceneObject& runner = Customer(s, k, 99, trainer, 90);
  runner.GetTransform().SetLocalEulerAngles({0, 180, 0});
  SceneObject& sweat = s.CreateObject("Sweat", &runner);
  sweat.GetTransform().SetLocalPosition({0, 1.7f, 0});
  sweat.AddComponent<ParticleEmitter>(ParticleEmitter::Preset::Sweat);
  ProgressBar(s, trainer + glm::vec3(0, 2.1f, -0.6f), 5, {1.0f, 0.75f, 0.2f, 1}, true);

  // The player, the joystick and the camera that follows them.
  SceneObject& player = s.CreateObject("Player");
  player.SetTag("Player");
  player.GetTransform().SetLocalPosition({0, 0, g.playerZ});
  SceneObject& body = Solid(s, "Body", &player, k.player, k.palette, {0, 0, 0});
  Solid(s, "Visor", &body, k.playerFace, k.palette, {0, 0, 0}, 0, false);
  SceneObject& puff = s.CreateObject("Puff", &player);
  puff.AddComponent<ParticleEmitter>(ParticleEmitter::Preset::SmokePuff);
  SceneObject& stickObject = s.CreateObject("Joystick");
  auto& stick = stickObject.AddComponent<Joystick>();
  auto& walker = player.AddComponent<DemoWalker>();
  walker.joystick = &stick;
  walker.body = &body;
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

void RegisterDemoScene(Engine& engine) {
  engine.RegisterScene(kDemoScene, [](Scene& s) { BuildGym(s, Gym{{18, 14}, 7, 1, 5, {0, 10.5f, -8.5f}, -2.8f}); });
  engine.RegisterScene(kDemoCrowdScene, [](Scene& s) {
    BuildGym(s, Gym{{34, 26}, 39, 3, 10, {0, 21.0f, -17.0f}, -3.0f});
  });
}

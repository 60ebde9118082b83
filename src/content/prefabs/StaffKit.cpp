/*
 * Builds the data that gives the three hireable workers a look and a work value at each of three
 * levels, and the one animation graph they share. For a level, small part functions add shapes to
 * a common body mesh, while a copy of the visit's palette is repainted in the outfit's colours;
 * mesh, texture and work value then go together into one entry. Parts take their colour by
 * pointing at a palette cell, so a part that uses a body cell follows the outfit. The finished
 * stats and the graph are made on first request and kept in function statics, so later calls hand
 * back the same shared objects.
 */
#include "content/prefabs/StaffKit.h"

#include <functional>
#include <glm/gtc/matrix_transform.hpp>

#include "content/prefabs/VisitKit.h"
#include "platform/anim/AnimationClip.h"
#include "platform/core/PortableMath.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/Texture.h"

namespace StaffKit {
namespace {
using VisitKit::Cell;
using VisitKit::Color;
using VisitKit::Uv;

constexpr float kQuarter = 1.5707963f;

// The turn is applied before the offset, so a shape rotates about its own origin and is then moved
// to p. A rotation multiplied on the right of At acts on the shape before either of them. The yaw
// here is in degrees, while the rotations multiplied on are in radians.
glm::mat4 At(glm::vec3 p, float yawDegrees = 0) {
  return PortableMath::Rotate(glm::translate(glm::mat4(1), p), glm::radians(yawDegrees), glm::vec3(0, 1, 0));
}

// One colour for each body cell that BodyWith maps the body onto. The tables in Stats fill it by
// position, so the order of the fields matters.
struct Outfit {
  glm::vec4 skin, shirt, shorts, shoes;
};

// The visit's palette with the four body cells painted in a worker's outfit.
std::shared_ptr<Texture> Dress(const Outfit& o) {
  const auto& base = VisitKit::Palette()->MainTexture();
  // Paints a copy, because painting the visit's own palette in place would recolour whatever else
  // draws with it.
  auto t = std::make_shared<Texture>(*base);
  // The palette is eight cells wide, so in a 64-pixel texture a cell is 8 pixels. A cell numbered
  // 10 would then sit in column 10 % 8 = 2 and row 10 / 8 = 1, filling x 16 to 23 and y 8 to 15.
  const int cell = t->Width() / 8;
  const std::pair<Cell, glm::vec4> cells[] = {{VisitKit::kBodySkin, o.skin},
                                              {VisitKit::kBodyShirt, o.shirt},
                                              {VisitKit::kBodyShorts, o.shorts},
                                              {VisitKit::kBodyShoes, o.shoes}};
  for (const auto& [c, colour] : cells)
    for (int y = 0; y < cell; ++y)
      for (int x = 0; x < cell; ++x) t->SetPixel((c % 8) * cell + x, (c / 8) * cell + y, colour);
  t->Touch();
  return t;
}

using Parts = std::function<void(MeshBuilder&)>;

// Writes the body and then the parts into one builder, so a look is a single mesh drawn with a
// single texture. The builder carries its UV and transform from shape to shape, which is why a
// part sets both before its first shape; otherwise it would start with the colour and place of the
// part before it. An empty list gives the bare body.
std::shared_ptr<Mesh> BodyWith(const std::vector<Parts>& parts) {
  MeshBuilder b;
  b.Body(Uv(VisitKit::kBodySkin), Uv(VisitKit::kBodyShirt), Uv(VisitKit::kBodyShorts), Uv(VisitKit::kBodyShoes));
  for (const Parts& p : parts) p(b);
  return b.Build();
}

// ---- parts, each placed on the standing body (head centre at 1.62, facing +z) ----
void Headset(MeshBuilder& b) {
  b.SetUv(Uv(VisitKit::kDark));
  b.SetTransform(At({0, 1.66f, 0}) * PortableMath::Rotate(glm::mat4(1), kQuarter, glm::vec3(0, 0, 1)));
  b.Torus(0.215f, 0.025f, 14, 5);
  b.SetUv(Uv(VisitKit::kNavy));
  for (float side : {-1.0f, 1.0f}) {
    b.SetTransform(At({side * 0.21f, 1.6f, 0}));
    b.Sphere(0.06f, 8, 4);
  }
  b.SetTransform(At({0.17f, 1.5f, 0.16f}) * PortableMath::Rotate(glm::mat4(1), 0.9f, glm::vec3(0, 1, 0)));
  b.Box({0.02f, 0.02f, 0.16f});
}
void NameBadge(MeshBuilder& b) {
  b.SetUv(Uv(VisitKit::kGold));
  b.SetTransform(At({0.12f, 1.2f, 0.21f}));
  b.RoundedBox({0.12f, 0.07f, 0.02f}, 0.01f, 1);
}
// A polo's white collar: the front desk's uniform.
void Collar(MeshBuilder& b) {
  b.SetUv(Uv(VisitKit::kWhite));
  b.SetTransform(At({0, 1.42f, 0.01f}));
  b.Torus(0.13f, 0.035f, 12, 4);
}
// Work overalls: a bib over the chest and two straps over the shoulders, in the trousers' blue.
void Overalls(MeshBuilder& b) {
  // Uses the shorts cell rather than a fixed colour, so Dress paints bib, straps and trousers
  // together.
  b.SetUv(Uv(VisitKit::kBodyShorts));
  // The small negative tilt leans the bib's top back towards the chest: 0.13 above its centre it
  // sits about 0.01 further back.
  b.SetTransform(At({0, 1.02f, 0.205f}) * glm::rotate(glm::mat4(1), -0.08f, glm::vec3(1, 0, 0)));
  b.Box({0.26f, 0.3f, 0.04f});
  for (float side : {-1.0f, 1.0f}) {
    b.SetTransform(At({side * 0.11f, 1.25f, 0.02f}) * glm::rotate(glm::mat4(1), -0.15f, glm::vec3(1, 0, 0)));
    b.Box({0.05f, 0.04f, 0.46f});
  }
  b.SetUv(Uv(VisitKit::kGold));
  for (float side : {-1.0f, 1.0f}) {
    b.SetTransform(At({side * 0.1f, 1.15f, 0.225f}));
    b.Box({0.035f, 0.035f, 0.02f});
  }
}
void BowTie(MeshBuilder& b) {
  b.SetUv(Uv(VisitKit::kRed));
  for (float side : {-1.0f, 1.0f}) {
    b.SetTransform(At({side * 0.05f, 1.37f, 0.17f}) * PortableMath::Rotate(glm::mat4(1), side * 0.5f, glm::vec3(0, 0, 1)));
    b.Box({0.08f, 0.06f, 0.03f});
  }
}
void Whistle(MeshBuilder& b) {
  b.SetUv(Uv(VisitKit::kWhite));
  b.SetTransform(At({0, 1.3f, 0.16f}) * PortableMath::Rotate(glm::mat4(1), 0.35f, glm::vec3(1, 0, 0)));
  b.Torus(0.11f, 0.012f, 12, 4);
  b.SetUv(Uv(VisitKit::kSteel));
  b.SetTransform(At({0, 1.18f, 0.22f}));
  b.RoundedBox({0.05f, 0.04f, 0.07f}, 0.015f, 1);
}
// Takes a colour besides the builder, so it does not fit Parts by itself; the looks wrap it in a
// lambda that fixes the cell.
void Cap(MeshBuilder& b, Cell colour) {
  b.SetUv(Uv(colour));
  b.SetTransform(At({0, 1.76f, 0}));
  b.Cylinder(0.2f, 0.1f, 12);
  b.SetTransform(At({0, 1.72f, 0.19f}));
  b.RoundedBox({0.28f, 0.03f, 0.16f}, 0.01f, 1);
}
void Sweatband(MeshBuilder& b) {
  b.SetUv(Uv(VisitKit::kYellow));
  b.SetTransform(At({0, 1.68f, 0}));
  b.Torus(0.2f, 0.03f, 14, 5);
}
// Held at the side only by its position. It is baked into the body mesh, so it moves with the
// whole body and cannot be hidden or swung alone.
void Dumbbell(MeshBuilder& b) {
  b.SetUv(Uv(VisitKit::kSteel));
  b.SetTransform(At({0.42f, 0.78f, 0.08f}));
  b.Cylinder(0.025f, 0.3f, 6);
  b.SetUv(Uv(VisitKit::kPurple));
  // The weights sit 0.12 below and above the grip's centre at 0.78, so all three heights must move
  // together.
  for (float y : {0.66f, 0.9f}) {
    b.SetTransform(At({0.42f, y, 0.08f}));
    b.Cylinder(0.08f, 0.07f, 10);
  }
}
void ToolBelt(MeshBuilder& b) {
  b.SetUv(Uv(VisitKit::kWood));
  b.SetTransform(At({0, 0.95f, 0}));
  b.Torus(0.25f, 0.035f, 16, 4);
  b.SetTransform(At({0.2f, 0.88f, 0.14f}));
  b.RoundedBox({0.12f, 0.14f, 0.08f}, 0.02f, 1);
}
void HardHat(MeshBuilder& b) {
  b.SetUv(Uv(VisitKit::kYellow));
  b.SetTransform(At({0, 1.74f, 0}));
  b.Sphere(0.23f, 10, 5);
  b.SetTransform(At({0, 1.72f, 0}));
  // The brim's radius of 0.29 stands 0.06 out from the 0.23 dome.
  b.Cylinder(0.29f, 0.03f, 14);
}
void Wrench(MeshBuilder& b) {
  b.SetUv(Uv(VisitKit::kSteel));
  b.SetTransform(At({0.42f, 0.8f, 0.1f}));
  b.Box({0.04f, 0.38f, 0.04f});
  b.SetTransform(At({0.42f, 1.0f, 0.1f}));
  b.RoundedBox({0.12f, 0.07f, 0.05f}, 0.015f, 1);
}

// Entry i of the three arrays describes level i + 1, and the entries are pushed in that order, so
// the front entry is the level-1 look. All three meshes and textures are built here at once, and
// raising a worker later needs no new geometry.
WorkerStatsPtr Make(const Outfit outfits[3], const std::vector<Parts> looks[3], const float work[3]) {
  auto stats = std::make_shared<WorkerStats>();
  for (int i = 0; i < 3; ++i) stats->m_WorkerStats.push_back({work[i], BodyWith(looks[i]), Dress(outfits[i])});
  return stats;
}

const glm::vec4 kSkinLight = Color(255, 214, 180), kSkinTan = Color(214, 160, 118), kSkinDark = Color(140, 92, 64);
const glm::vec4 kWhiteShoes = Color(245, 245, 250), kDarkShoes = Color(44, 46, 58);

// The one source of shirt colours for both the body textures and the portraits, so the two cannot
// drift apart. The index counts from 0 and is not checked here: callers must pass 0 to 2.
glm::vec4 Shirts(Worker worker, int i) {
  static const glm::vec4 receptionist[] = {Color(64, 190, 200), Color(150, 104, 230), Color(255, 196, 40)};
  static const glm::vec4 trainer[] = {Color(238, 84, 98), Color(255, 150, 60), Color(30, 34, 48)};
  static const glm::vec4 plumber[] = {Color(110, 186, 255), Color(72, 200, 130), Color(255, 150, 60)};
  switch (worker) {
    case Worker::Receptionist: return receptionist[i];
    case Worker::Trainer: return trainer[i];
    case Worker::Plumber: return plumber[i];
  }
  // Reached only by a value outside the enum, since the three workers return above.
  return Color(255, 255, 255);
}
}  // namespace

// Turns a level counted from 1 into an index and holds it in range: level 0 gives the first
// colour, level 2 the second, and level 7 the third.
glm::vec4 ShirtColor(Worker worker, int level) { return Shirts(worker, std::clamp(level, 1, 3) - 1); }

// Each worker has its own static, so asking for the plumber does not build the trainer's meshes.
// Callers share one object per worker, not a copy of their own.
WorkerStatsPtr Stats(Worker worker) {
  switch (worker) {
    case Worker::Receptionist: {
      static const WorkerStatsPtr s = [] {
        const Outfit o[3] = {{kSkinTan, Shirts(Worker::Receptionist, 0), Color(58, 72, 130), kWhiteShoes},
                             {kSkinTan, Shirts(Worker::Receptionist, 1), Color(44, 46, 58), kDarkShoes},
                             {kSkinTan, Shirts(Worker::Receptionist, 2), Color(44, 46, 58), kDarkShoes}};
        const std::vector<Parts> looks[3] = {
            {&Collar, &NameBadge}, {&Collar, &NameBadge, &Headset}, {&NameBadge, &Headset, &BowTie}};
        // Seconds per customer, so these fall as the level rises, unlike the other two workers'
        // values: twenty customers take 60 seconds at level 1 and 24 at level 3.
        const float work[3] = {3.0f, 2.0f, 1.2f};
        return Make(o, looks, work);
      }();
      return s;
    }
    case Worker::Trainer: {
      static const WorkerStatsPtr s = [] {
        const Outfit o[3] = {{kSkinDark, Shirts(Worker::Trainer, 0), Color(44, 46, 58), kWhiteShoes},
                             {kSkinDark, Shirts(Worker::Trainer, 1), Color(44, 46, 58), kWhiteShoes},
                             {kSkinDark, Shirts(Worker::Trainer, 2), Color(255, 196, 40), kWhiteShoes}};
        const std::vector<Parts> looks[3] = {
            {&Whistle}, {&Whistle, [](MeshBuilder& b) { Cap(b, VisitKit::kRed); }}, {&Whistle, &Sweatband, &Dumbbell}};
        const float work[3] = {0.1f, 0.18f, 0.3f};
        return Make(o, looks, work);
      }();
      return s;
    }
    case Worker::Plumber: {
      static const WorkerStatsPtr s = [] {
        const Outfit o[3] = {{kSkinLight, Shirts(Worker::Plumber, 0), Color(58, 72, 130), kDarkShoes},
                             {kSkinLight, Shirts(Worker::Plumber, 1), Color(58, 72, 130), kDarkShoes},
                             {kSkinLight, Shirts(Worker::Plumber, 2), Color(58, 72, 130), kDarkShoes}};
        const std::vector<Parts> looks[3] = {{&Overalls, [](MeshBuilder& b) { Cap(b, VisitKit::kNavy); }},
                                             {&Overalls, [](MeshBuilder& b) { Cap(b, VisitKit::kNavy); }, &ToolBelt},
                                             {&Overalls, &HardHat, &ToolBelt, &Wrench}};
        const float work[3] = {0.8f, 1.2f, 1.8f};
        return Make(o, looks, work);
      }();
      return s;
    }
  }
  return nullptr;
}

// One graph serves all three workers, though a given worker needs only some of its states. The
// clips address a child object named "Body", so a character must have a child of that name below
// its Animator. Looping clips begin and end on the same key, which keeps the loop free of a jump.
ControllerPtr WorkerController() {
  static ControllerPtr c = [] {
    using P = ClipProperty;
    auto idle = std::make_shared<AnimationClip>("Idle", 2, true);
    // A breath: 2% wider and 2% lower at the halfway second, then back.
    idle->Key("Body", P::LocalScale, 0, glm::vec3(1)).Key("Body", P::LocalScale, 1, {1.02f, 0.98f, 1.02f}).Key("Body", P::LocalScale, 2, glm::vec3(1));
    auto run = std::make_shared<AnimationClip>("Run", 0.4f, true);
    // Two hops of 0.1 in each 0.4-second loop, or five a second. Only the height moves here; the
    // walking itself is not part of the clip.
    run->Key("Body", P::LocalPosition, 0, {0, 0, 0}).Key("Body", P::LocalPosition, 0.1f, {0, 0.1f, 0})
        .Key("Body", P::LocalPosition, 0.2f, {0, 0, 0}).Key("Body", P::LocalPosition, 0.3f, {0, 0.1f, 0})
        .Key("Body", P::LocalPosition, 0.4f, {0, 0, 0});
    auto coach = std::make_shared<AnimationClip>("Coach", 0.5f, true);
    coach->Key("Body", P::LocalEulerAngles, 0, {0, -15, 0}).Key("Body", P::LocalEulerAngles, 0.25f, {0, 15, 0}).Key("Body", P::LocalEulerAngles, 0.5f, {0, -15, 0});
    auto fix = std::make_shared<AnimationClip>("Fix", 0.45f, true);
    fix->Key("Body", P::LocalEulerAngles, 0, {0, 0, 0}).Key("Body", P::LocalEulerAngles, 0.22f, {22, 0, 0}).Key("Body", P::LocalEulerAngles, 0.45f, {0, 0, 0});
    auto wait = std::make_shared<AnimationClip>("Wait", 1.6f, true);
    wait->Key("Body", P::LocalEulerAngles, 0, {0, 0, -3}).Key("Body", P::LocalEulerAngles, 0.8f, {0, 0, 3}).Key("Body", P::LocalEulerAngles, 1.6f, {0, 0, -3});
    auto g = std::make_shared<AnimatorController>();
    g->AddFloat("Run").AddBool("Training").AddBool("IdleFixing").AddTrigger("StartFixing").AddTrigger("EndFixing");
    // Run is a blend weight, not a switch: 0 plays the idle clip, 1 the run clip, and 0.5 mixes
    // them evenly.
    g->AddState("Locomotion").BlendBy("Run", {{0, idle}, {1, run}});
    g->AddState("Coaching", coach);
    g->AddState("Fixing", fix);
    g->AddState("Waiting", wait);
    g->AddTransition("Locomotion", "Coaching").When("Training");
    g->AddTransition("Coaching", "Locomotion").When("Training", ConditionMode::IfNot);
    // No source state is named here, unlike the other transitions. EndFixing is the only way out
    // of Fixing, so a repair that fires the first trigger must also fire the second or the worker
    // stays bent over.
    g->AddTransition("", "Fixing").When("StartFixing");
    g->AddTransition("Fixing", "Locomotion").When("EndFixing");
    // Waiting is joined only to Locomotion and follows a bool, so it lasts until IdleFixing is
    // cleared or a repair starts.
    g->AddTransition("Locomotion", "Waiting").When("IdleFixing");
    g->AddTransition("Waiting", "Locomotion").When("IdleFixing", ConditionMode::IfNot);
    return ControllerPtr(g);
  }();
  return c;
}

}  // namespace StaffKit

/*
 * Builds the visit's low-poly meshes in code and wraps them as scene objects, canvases, panels and
 * texts. A build function sets a palette cell and a transform on a MeshBuilder, then adds shapes;
 * both settings hold until the next call changes them. Colour lives in the palette texture and not
 * in the mesh, so swapping a texture changes a figure's clothes while its mesh stays shared.
 * Meshes, outfits and the shared material are made on first use and kept in function statics. The
 * sizes here are tied to the poses and motions in VisitClips, so a pad, bar or handle that moves
 * needs its pose changed with it.
 */
#include "content/prefabs/VisitKit.h"

#include <glm/gtc/matrix_transform.hpp>
#include <map>

#include "platform/core/PortableMath.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/Widgets.h"

namespace VisitKit {
namespace {
// A quarter turn in radians, for the rotations below that take radians; At takes degrees instead.
constexpr float kQuarter = 1.5707963f;

// The four colours that differ from one person to the next; the rest of the palette is the same
// for everybody.
struct BodyColours {
  glm::vec4 skin, shirt, shorts, shoes;
};

// A colour's position in this list is the number of its Cell, because Uv looks it up by that
// number. The 24 fixed colours take 0 to 23, so the body's skin, shirt, shorts and shoes land on
// 24 to 27. Inserting a colour in the middle would shift the ones after it onto the wrong cells.
std::vector<glm::vec4> Colours(const BodyColours& body) {
  std::vector<glm::vec4> c = {
      Color(250, 250, 252), Color(236, 230, 222), Color(178, 168, 232), Color(138, 222, 196), Color(255, 122, 112),
      Color(255, 206, 84),  Color(110, 186, 255), Color(58, 72, 130),   Color(84, 92, 118),   Color(176, 184, 204),
      Color(44, 46, 58),    Color(214, 164, 112), Color(255, 196, 40),  Color(96, 200, 110),  Color(64, 190, 200),
      Color(255, 150, 190), Color(150, 104, 230), Color(72, 200, 130),  Color(238, 84, 98),   Color(255, 150, 60),
      Color(200, 235, 255), Color(255, 255, 255), Color(30, 34, 48),    Color(96, 196, 110),
      body.skin, body.shirt, body.shorts, body.shoes};
  // Fills the palette up to 64 entries: 28 are named above and the other 36 become white.
  c.resize(64, Color(255, 255, 255));
  return c;
}

// Places a cylinder, which is built standing along y, so that it lies along x with its centre at
// p. The turn applies before the move, so p itself is not rotated.
glm::mat4 Lying(glm::vec3 p) { return PortableMath::Rotate(glm::translate(glm::mat4(1), p), kQuarter, glm::vec3(0, 0, 1)); }

// The black rubber mat the weights stand on, a hand's breadth wider than the machine all round.
void RubberMat(MeshBuilder& b, float width, float depth, float centreX = 0) {
  // The box is centred on its transform, so lifting it by half its 0.016 thickness rests it on the
  // floor. Shapes below are raised by half their height for the same reason.
  b.SetUv(Uv(kDark));
  b.SetTransform(At({centreX, 0.008f, 0}));
  b.RoundedBox({width, 0.016f, depth}, 0.006f, 1);
}

// A folded towel lying at (x, y, z).
void Towel(MeshBuilder& b, glm::vec3 at, Cell stripe) {
  // The towel and its stripe share one centre and the same 8 degree yaw, so they stay in line with
  // each other while lying a little askew on the bench.
  b.SetUv(Uv(kTowel));
  b.SetTransform(At(at, 8));
  b.RoundedBox({0.34f, 0.06f, 0.22f}, 0.02f, 1);
  b.SetUv(Uv(stripe));
  b.SetTransform(At(at + glm::vec3(0, 0.0f, 0.0f), 8));
  b.Box({0.36f, 0.02f, 0.05f});
}

// A potted plant: a terracotta pot and a few leaf balls.
void Plant(MeshBuilder& b, glm::vec3 at) {
  // The given point is the foot of the pot on the floor. The pot's rim is at 0.4, and the lowest
  // leaf ball, centred at 0.55 with radius 0.17, reaches down to 0.38, so no gap shows between pot
  // and leaves.
  b.SetUv(Uv(kOrange));
  b.SetTransform(At(at + glm::vec3(0, 0.2f, 0)));
  b.Cylinder(0.2f, 0.4f, 8);
  b.SetUv(Uv(kLeaf));
  const glm::vec3 leaves[] = {{0, 0.65f, 0}, {0.14f, 0.55f, 0.05f}, {-0.12f, 0.58f, -0.06f}, {0.02f, 0.85f, 0.04f}};
  for (const glm::vec3& l : leaves) {
    b.SetTransform(At(at + l));
    b.Sphere(0.17f, 6, 4);
  }
}

// A water cooler: a white stand and a blue bottle upside down on top.
void WaterCooler(MeshBuilder& b, glm::vec3 at) {
  // The parts stack from the floor up: the stand ends at 1.0, the bottle runs from 1.0 to 1.44 and
  // its base from there to 1.5. The two taps are centred just past the front face at z 0.2, so
  // they stick out 0.03 towards positive z.
  b.SetUv(Uv(kWhite));
  b.SetTransform(At(at + glm::vec3(0, 0.5f, 0)));
  b.RoundedBox({0.4f, 1.0f, 0.4f}, 0.04f, 1);
  b.SetUv(Uv(kGlass));
  b.SetTransform(At(at + glm::vec3(0, 1.22f, 0)));
  b.Cylinder(0.17f, 0.44f, 10);
  b.SetUv(Uv(kSky));
  b.SetTransform(At(at + glm::vec3(0, 1.47f, 0)));
  b.Cylinder(0.07f, 0.06f, 8);
  b.SetUv(Uv(kRed));
  b.SetTransform(At(at + glm::vec3(-0.08f, 0.75f, 0.21f)));
  b.Box({0.05f, 0.05f, 0.04f});
  b.SetUv(Uv(kNavy));
  b.SetTransform(At(at + glm::vec3(0.08f, 0.75f, 0.21f)));
  b.Box({0.05f, 0.05f, 0.04f});
}

// A tall mirror on two feet behind the weights, where the lifters watch their form.
void Mirror(MeshBuilder& b, glm::vec3 at) {
  // Each layer stands a little in front of the one behind it, so that no two faces share a plane
  // and flicker: the frame ends at z 0.03, the glass at 0.04 and the streaks at 0.048.
  b.SetUv(Uv(kWhite));
  b.SetTransform(At(at + glm::vec3(0, 1.05f, 0)));
  b.RoundedBox({1.3f, 1.7f, 0.06f}, 0.03f, 1);
  for (float x : {-0.5f, 0.5f}) {
    b.SetTransform(At(at + glm::vec3(x, 0.03f, 0)));
    b.Box({0.08f, 0.06f, 0.4f});
  }
  b.SetUv(Uv(kGlass));
  b.SetTransform(At(at + glm::vec3(0, 1.05f, 0.025f)));
  b.Box({1.16f, 1.56f, 0.03f});
  // Two streaks of light across the glass.
  b.SetUv(Uv(kWhite));
  for (float x : {-0.25f, -0.05f}) {
    // The streak is first tilted about its own centre and then moved; the other order would swing
    // it around the mirror's foot.
    b.SetTransform(At(at + glm::vec3(x, 1.2f, 0.043f)) * glm::rotate(glm::mat4(1), 0.6f, glm::vec3(0, 0, 1)));
    b.Box({0.05f, 0.7f, 0.01f});
  }
}

using Build = void (*)(MeshBuilder&);
// Each call uses a fresh builder, so no cell or transform carries over from one mesh to the next.
// A lambda passed here must capture nothing, since Build is a plain function pointer.
std::shared_ptr<Mesh> Make(Build build) {
  MeshBuilder b;
  build(b);
  return b.Build();
}

// Bench press: a padded bench and the uprights; the bar with its plates is the moving part.
void Bench(MeshBuilder& b) {
  // The machine's origin is on the floor at its centre, with the user's side towards positive z
  // and the lifter's head towards the uprights. The pad's top is at 0.57, which is where the
  // towel's underside lies.
  RubberMat(b, 1.6f, 2.2f);
  Towel(b, {0, 0.6f, 0.6f}, kSky);
  Mirror(b, {0, 0, -1.2f});
  b.SetUv(Uv(kSteel));
  b.SetTransform(At({0, 0.22f, 0}));
  b.Box({0.2f, 0.44f, 1.4f});
  b.SetUv(Uv(kCoral));
  b.SetTransform(At({0, 0.5f, 0}));
  b.RoundedBox({0.55f, 0.14f, 1.6f}, 0.06f, 2);
  b.SetUv(Uv(kSteel));
  // The posts end at 1.2 and stand at z -0.55, where the bar's resting place in VisitClips is
  // (height 1.22, same z). Change the two together.
  for (float x : {-0.5f, 0.5f}) {
    b.SetTransform(At({x, 0.6f, -0.55f}));
    b.Box({0.1f, 1.2f, 0.1f});
  }
}
// Built around its own origin, because the clips move it by its local position. The plates begin
// at 0.74 from the middle, clear of the uprights, whose outer faces are at 0.55.
void BenchBar(MeshBuilder& b) {
  b.SetUv(Uv(kSteel));
  b.SetTransform(Lying({0, 0, 0}));
  b.Cylinder(0.035f, 1.9f, 8);
  b.SetUv(Uv(kNavy));
  for (float x : {-0.78f, 0.78f}) {
    b.SetTransform(Lying({x, 0, 0}));
    b.Cylinder(0.24f, 0.08f, 12);
  }
}
// Treadmill: deck, posts and console; the belt is the moving part.
void Treadmill(MeshBuilder& b) {
  // The deck's top is at 0.3. The clips hold the belt at 0.31, so its 0.04 thickness reaches 0.33,
  // the height at which the running pose puts the feet.
  b.SetUv(Uv(kMachine));
  b.SetTransform(At({0, 0.15f, 0}));
  b.RoundedBox({1.0f, 0.3f, 2.2f}, 0.1f, 2);
  b.SetUv(Uv(kSteel));
  for (float x : {-0.45f, 0.45f}) {
    b.SetTransform(At({x, 0.75f, -0.95f}));
    b.Cylinder(0.05f, 1.0f, 8);
  }
  b.SetUv(Uv(kTeal));
  b.SetTransform(At({0, 1.25f, -0.95f}) * PortableMath::Rotate(glm::mat4(1), -0.4f, glm::vec3(1, 0, 0)));
  b.RoundedBox({1.0f, 0.12f, 0.35f}, 0.05f, 1);
}
// The first box needs no transform: it is centred on the belt's own origin. The yellow marks rise
// to 0.026, just above the belt's surface at 0.02, so they stay visible.
void TreadmillBelt(MeshBuilder& b) {
  b.SetUv(Uv(kBelt));
  b.Box({0.8f, 0.04f, 1.8f});
  b.SetUv(Uv(kYellow));
  for (float z : {-0.6f, 0.0f, 0.6f}) {
    b.SetTransform(At({0, 0.021f, z}));
    b.Box({0.8f, 0.01f, 0.06f});
  }
}
// Dumbbell bench: a short flat bench and a small rack; the dumbbell pair is the moving part.
void DumbbellBench(MeshBuilder& b) {
  // The mat is shifted 0.35 towards the rack to lie under both pieces: it runs from x -0.6 to 1.3,
  // while the rack ends at 1.1.
  RubberMat(b, 1.9f, 1.8f, 0.35f);
  Towel(b, {0, 0.54f, 0.4f}, kPink);
  b.SetUv(Uv(kSteel));
  b.SetTransform(At({0, 0.2f, 0}));
  b.Box({0.18f, 0.4f, 1.0f});
  b.SetUv(Uv(kPurple));
  b.SetTransform(At({0, 0.45f, 0}));
  b.RoundedBox({0.5f, 0.12f, 1.2f}, 0.05f, 2);
  b.SetUv(Uv(kMachine));
  b.SetTransform(At({0.9f, 0.35f, 0}));
  b.RoundedBox({0.4f, 0.7f, 1.2f}, 0.05f, 1);
  const Cell colours[] = {kCoral, kYellow, kSky, kMint};
  // The four weights are 0.3 apart, from z -0.45 to 0.45, which keeps them within the rack's 1.2
  // depth.
  for (int i = 0; i < 4; ++i) {
    b.SetUv(Uv(colours[i]));
    b.SetTransform(Lying({0.9f, 0.78f, -0.45f + i * 0.3f}) * PortableMath::Rotate(glm::mat4(1), kQuarter, glm::vec3(0, 0, 1)));
    b.Cylinder(0.09f, 0.3f, 8);
  }
}
void Dumbbells(MeshBuilder& b) {
  for (float x : {-0.45f, 0.45f}) {
    b.SetUv(Uv(kSteel));
    // The right-hand turn applies first and lays the handle along z; the turn in Lying is about z
    // and leaves that direction alone. The handle therefore runs the same way as the two heads
    // below, at z -0.14 and 0.14.
    b.SetTransform(Lying({x, 0, 0}) * PortableMath::Rotate(glm::mat4(1), kQuarter, glm::vec3(1, 0, 0)));
    b.Cylinder(0.03f, 0.32f, 6);
    b.SetUv(Uv(kCoral));
    for (float end : {-0.14f, 0.14f}) {
      b.SetTransform(At({x, 0, end}) * PortableMath::Rotate(glm::mat4(1), kQuarter, glm::vec3(1, 0, 0)));
      b.Cylinder(0.09f, 0.08f, 10);
    }
  }
}
// Pull-up bar: two posts and a top bar; the moving part is a pair of grips that sway.
void PullUp(MeshBuilder& b) {
  // The posts stand at x 0.8 either side and are 0.12 wide, so the 1.7 long bar ends just inside
  // their outer faces.
  b.SetUv(Uv(kMachine));
  b.SetTransform(At({0, 0.05f, 0}));
  b.RoundedBox({1.8f, 0.1f, 1.0f}, 0.04f, 1);
  b.SetUv(Uv(kSteel));
  for (float x : {-0.8f, 0.8f}) {
    b.SetTransform(At({x, 1.25f, 0}));
    b.Box({0.12f, 2.5f, 0.12f});
  }
  b.SetUv(Uv(kGreen));
  b.SetTransform(Lying({0, 2.45f, 0}));
  b.Cylinder(0.05f, 1.7f, 8);
}
// Centred on the grips' own origin; the clips hold them at height 2.3, under the bar, and sway
// them 0.04 along z.
void PullUpGrips(MeshBuilder& b) {
  b.SetUv(Uv(kDark));
  for (float x : {-0.3f, 0.3f}) {
    b.SetTransform(At({x, 0, 0}));
    b.Cylinder(0.05f, 0.18f, 8);
  }
}
// Exercise bike: frame, seat and bars; the flywheel is the moving part.
void Bike(MeshBuilder& b) {
  // The saddle and the handlebar are the points the Bicycle pose in VisitClips is worked from;
  // moving either one leaves the rider's hips or hands off the machine.
  b.SetUv(Uv(kMachine));
  b.SetTransform(At({0, 0.08f, 0}));
  b.RoundedBox({0.5f, 0.16f, 1.3f}, 0.06f, 1);
  b.SetUv(Uv(kSteel));
  b.SetTransform(At({0, 0.6f, 0.3f}));
  b.Box({0.08f, 0.9f, 0.08f});
  b.SetTransform(At({0, 0.95f, -0.45f}));
  b.Box({0.08f, 0.9f, 0.08f});
  b.SetUv(Uv(kBelt));
  b.SetTransform(At({0, 1.08f, 0.3f}));
  b.RoundedBox({0.32f, 0.1f, 0.42f}, 0.04f, 1);
  b.SetTransform(At({0, 1.42f, -0.45f}));
  b.RoundedBox({0.6f, 0.08f, 0.12f}, 0.03f, 1);
}
// The wheel's axle lies along x, the axis about which the clip turns it through 360 degrees, so it
// spins in place.
void Flywheel(MeshBuilder& b) {
  b.SetUv(Uv(kSky));
  b.SetTransform(PortableMath::Rotate(glm::mat4(1), kQuarter, glm::vec3(0, 0, 1)));
  b.Cylinder(0.32f, 0.14f, 14);
  // A plain round wheel would not show that it turns. This block sits off centre and is 0.16 wide
  // against the wheel's 0.14, so it shows on both faces.
  b.SetUv(Uv(kWhite));
  b.SetTransform(At({0, 0.25f, 0}));
  b.Box({0.16f, 0.06f, 0.06f});
}
// Back machine: a padded frame with a weight stack; the stack is the moving part.
void BackMachine(MeshBuilder& b) {
  // The posts leave 0.9 between their inner faces, room for the 0.5 wide weight stack to rise
  // between them.
  RubberMat(b, 1.6f, 1.9f);
  b.SetUv(Uv(kMachine));
  b.SetTransform(At({0, 0.06f, 0}));
  b.RoundedBox({1.2f, 0.12f, 1.6f}, 0.04f, 1);
  b.SetUv(Uv(kSteel));
  for (float x : {-0.5f, 0.5f}) {
    b.SetTransform(At({x, 1.0f, -0.65f}));
    b.Box({0.1f, 2.0f, 0.1f});
  }
  b.SetTransform(At({0, 1.95f, -0.65f}));
  b.Box({1.1f, 0.1f, 0.1f});
  b.SetUv(Uv(kOrange));
  b.SetTransform(At({0, 0.55f, 0.2f}) * PortableMath::Rotate(glm::mat4(1), -0.5f, glm::vec3(1, 0, 0)));
  b.RoundedBox({0.55f, 0.12f, 0.9f}, 0.05f, 2);
}
// The origin is the middle of the lowest plate, and the top of the stack is 0.49 above it. At its
// highest place in the clips, 0.75, the stack reaches 1.24, well below the crossbar at 1.9. Plates
// are 0.08 high at a pitch of 0.09, so a thin gap separates them.
void WeightStack(MeshBuilder& b) {
  for (int i = 0; i < 6; ++i) {
    b.SetUv(Uv(i % 2 ? kNavy : kDark));
    b.SetTransform(At({0, i * 0.09f, 0}));
    b.Box({0.5f, 0.08f, 0.25f});
  }
}
// Shower cabin: tray, two glass walls and the pipe; the shower head is the moving part.
void ShowerCabin(MeshBuilder& b) {
  // The walls stand at the back and on the negative x side; the front stays open for the customer.
  // The tray's top is at 0.12, the height at which the shower pose stands.
  b.SetUv(Uv(kWhite));
  b.SetTransform(At({0, 0.06f, 0}));
  b.RoundedBox({1.6f, 0.12f, 1.6f}, 0.05f, 1);
  b.SetUv(Uv(kGlass));
  b.SetTransform(At({0, 1.1f, -0.78f}));
  b.Box({1.6f, 2.2f, 0.06f});
  b.SetTransform(At({-0.78f, 1.1f, 0}));
  b.Box({0.06f, 2.2f, 1.6f});
  b.SetUv(Uv(kSteel));
  b.SetTransform(At({0, 1.2f, -0.7f}));
  b.Cylinder(0.03f, 2.1f, 6);
}
// Centred on its own origin because the shower's clip keys only its rotation, a tilt of up to 8
// degrees; its position comes from wherever the object is placed.
void ShowerHead(MeshBuilder& b) {
  b.SetUv(Uv(kSteel));
  b.Cylinder(0.2f, 0.06f, 12);
}

BodyColours BodyOf(int i) {
  // Six skin tones from fair to deep; skin and shirt step at different rates so that the twelve
  // outfits pair every tone with two shirts.
  const glm::vec4 skins[] = {Color(255, 214, 180), Color(214, 160, 118), Color(140, 92, 64),
                             Color(240, 190, 150), Color(96, 62, 44),    Color(188, 132, 92)};
  const glm::vec4 shirts[] = {Color(238, 84, 98), Color(72, 200, 130), Color(150, 104, 230), Color(255, 206, 84),
                              Color(255, 150, 190), Color(64, 190, 200)};
  const glm::vec4 shorts[] = {Color(60, 70, 120), Color(44, 46, 58), Color(110, 186, 255), Color(84, 92, 118)};
  const glm::vec4 shoes[] = {Color(245, 245, 250), Color(44, 46, 58), Color(255, 122, 112)};
  // The added i / 6 shifts the skin by one in the second half: outfit 0 has skin 0 with shirt 0,
  // outfit 6 has skin 1 with shirt 0. Without it, outfits 6 to 11 would repeat the pairs of 0 to
  // 5. The index must not be negative.
  return {skins[(i + i / 6) % 6], shirts[i % 6], shorts[i % 4], shoes[i % 3]};
}
}  // namespace

// Takes red, green and blue from 0 to 255 and scales them to 0 to 1, without clamping; alpha is
// already on the 0 to 1 scale and passes unchanged.
glm::vec4 Color(int r, int g, int b, float a) { return {r / 255.0f, g / 255.0f, b / 255.0f, a}; }

// One point of the palette serves for a whole shape, which gives it a single flat colour.
glm::vec2 Uv(Cell c) { return Texture::PaletteUv(int(c)); }

// Turns about the upright axis first and then moves, so the yaw spins a shape around its own
// centre.
glm::mat4 At(glm::vec3 p, float yawDegrees) {
  return PortableMath::Rotate(glm::translate(glm::mat4(1), p), glm::radians(yawDegrees), glm::vec3(0, 1, 0));
}

// One material for the objects made by Solid, wearing outfit 0; changing it changes them together.
const std::shared_ptr<Material>& Palette() {
  static auto m = std::make_shared<Material>(Texture::Palette(Colours(BodyOf(0))));
  return m;
}

// The twelve outfits cover the distinct skin and shirt pairs BodyOf gives for 0 to 11. Each holds
// two textures with the same cell layout, so changing for the shower needs no other colours in the
// mesh.
const std::vector<Outfit>& Outfits() {
  static const std::vector<Outfit> outfits = [] {
    std::vector<Outfit> o;
    for (int i = 0; i < 12; ++i) {
      BodyColours clothed = BodyOf(i);
      BodyColours shower = clothed;
      // Shirt and shoes take the skin's colour and the shorts turn white, so the same body reads
      // as bare with a towel round the waist.
      shower.shirt = clothed.skin;
      shower.shorts = Color(255, 255, 255);
      shower.shoes = clothed.skin;
      o.push_back({Texture::Palette(Colours(clothed)), Texture::Palette(Colours(shower))});
    }
    return o;
  }();
  return outfits;
}

// The far forms of a customer: the whole figure in few triangles, and with its shower cap and towel.
static const std::shared_ptr<Mesh>& FarBodyMesh() {
  // Uses the same four body cells as the near meshes, so a customer's outfit texture fits this
  // form too.
  static auto m = Make([](MeshBuilder& b) { b.FarBody(Uv(kBodySkin), Uv(kBodyShirt), Uv(kBodyShorts), Uv(kBodyShoes)); });
  return m;
}

// Cap and towel sit at the same places as on the near form, so the switch does not make them jump;
// the sphere has fewer divisions and the towel is a plain box.
static const std::shared_ptr<Mesh>& FarShowerBodyMesh() {
  static auto m = Make([](MeshBuilder& b) {
    b.FarBody(Uv(kBodySkin), Uv(kBodyShirt), Uv(kBodyShorts), Uv(kBodyShoes));
    b.SetUv(Uv(kSky));
    b.SetTransform(At({0, 1.78f, 0}));
    b.Sphere(0.17f, 5, 2);
    b.SetUv(Uv(kTowel));
    b.SetTransform(At({0.18f, 1.42f, 0}) * glm::rotate(glm::mat4(1), 0.3f, glm::vec3(0, 0, 1)));
    b.Box({0.12f, 0.08f, 0.34f});
  });
  return m;
}

// Sets the far form on the mesh itself and hands the same mesh back; the far mesh is shared, not
// copied.
static std::shared_ptr<Mesh> WithFarForm(std::shared_ptr<Mesh> mesh, const std::shared_ptr<Mesh>& far) {
  mesh->farForm = far;
  return mesh;
}

const std::shared_ptr<Mesh>& BodyMesh() {
  static auto m = WithFarForm(
      Make([](MeshBuilder& b) { b.Body(Uv(kBodySkin), Uv(kBodyShirt), Uv(kBodyShorts), Uv(kBodyShoes)); }),
      FarBodyMesh());
  return m;
}

// The cap and towel must keep the places they have in FarShowerBodyMesh and in CustomerFigure's
// shower torso.
const std::shared_ptr<Mesh>& ShowerBodyMesh() {
  // The body with a towel over the shoulder and a shower cap.
  static auto m = Make([](MeshBuilder& b) {
    b.Body(Uv(kBodySkin), Uv(kBodyShirt), Uv(kBodyShorts), Uv(kBodyShoes));
    b.SetUv(Uv(kSky));
    b.SetTransform(At({0, 1.78f, 0}));
    b.Sphere(0.17f, 8, 4);
    b.SetUv(Uv(kTowel));
    b.SetTransform(At({0.18f, 1.42f, 0}) * PortableMath::Rotate(glm::mat4(1), 0.3f, glm::vec3(0, 0, 1)));
    b.RoundedBox({0.12f, 0.08f, 0.34f}, 0.03f, 1);
  });
  m->farForm = FarShowerBodyMesh();
  return m;
}

// The figure in separate pieces, so that the clips can swing the limbs at their joints. One
// builder makes them in turn, which relies on Build leaving it ready for the next piece.
const CustomerParts& CustomerFigure() {
  static const CustomerParts parts = [] {
    CustomerParts p;
    MeshBuilder b;
    b.Torso(Uv(kBodySkin), Uv(kBodyShirt), Uv(kBodyShorts), true);
    // The torso carries the far form of the whole figure, limbs included; the leg and arm meshes
    // get none of their own.
    p.torso = WithFarForm(b.Build(), FarBodyMesh());
    b.Torso(Uv(kBodySkin), Uv(kBodyShirt), Uv(kBodyShorts), true);
    b.SetUv(Uv(kSky));
    b.SetTransform(At({0, 1.78f, 0}));
    b.Sphere(0.17f, 8, 4);
    b.SetUv(Uv(kTowel));
    b.SetTransform(At({0.18f, 1.42f, 0}) * PortableMath::Rotate(glm::mat4(1), 0.3f, glm::vec3(0, 0, 1)));
    b.RoundedBox({0.12f, 0.08f, 0.34f}, 0.03f, 1);
    p.showerTorso = WithFarForm(b.Build(), FarShowerBodyMesh());
    // One leg mesh serves both sides, while the arms are built separately with a side of 1 or -1.
    b.Leg(Uv(kBodySkin), Uv(kBodyShoes));
    p.leg = b.Build();
    b.Arm(Uv(kBodySkin), 1);
    p.armL = b.Build();
    b.Arm(Uv(kBodySkin), -1);
    p.armR = b.Build();
    return p;
  }();
  return parts;
}

const std::shared_ptr<Mesh>& DeskMesh() {
  static auto m = Make([](MeshBuilder& b) {
    b.SetUv(Uv(kTeal));
    b.SetTransform(At({0, 0.5f, 0}));
    b.RoundedBox({3.2f, 1.0f, 1.0f}, 0.15f, 2);
    b.SetUv(Uv(kWhite));
    b.SetTransform(At({0, 1.05f, 0}));
    b.RoundedBox({3.4f, 0.12f, 1.2f}, 0.05f, 1);
    b.SetUv(Uv(kNavy));
    b.SetTransform(At({0.8f, 1.35f, -0.2f}));
    b.RoundedBox({0.7f, 0.45f, 0.08f}, 0.03f, 1);
    b.SetUv(Uv(kYellow));
    b.SetTransform(At({-1.0f, 1.2f, 0.1f}));
    b.Cylinder(0.12f, 0.2f, 10);
    // At the end of the counter away from the money pile, on the queue's side: the water cooler
    // and a plant, far enough out that they hide neither the serving place nor the first money.
    Plant(b, kDeskPlant);
    WaterCooler(b, kDeskCooler);
    // The reception carpet under the queue: red with a gold border.
    b.SetUv(Uv(kGold));
    // The red carpet's top is at 0.012, above the gold one's at 0.008, and it is 0.3 smaller each
    // way, which leaves a gold border 0.15 wide. Both start at z 0.5, the front of the counter's
    // body.
    b.SetTransform(At({0, 0.004f, 3.0f}));
    b.Box({3.4f, 0.008f, 5.0f});
    b.SetUv(Uv(kRed));
    b.SetTransform(At({0, 0.008f, 3.0f}));
    b.Box({3.1f, 0.008f, 4.7f});
  });
  return m;
}

const std::shared_ptr<Mesh>& TvMesh() {
  static auto m = Make([](MeshBuilder& b) {
    b.SetUv(Uv(kSteel));
    // The pole reaches 2.4 and the screen's frame starts at 1.95, so the two overlap and no gap
    // shows.
    b.SetTransform(At({0, 1.2f, 0}));
    b.Cylinder(0.06f, 2.4f, 8);
    b.SetUv(Uv(kDark));
    b.SetTransform(At({0, 2.6f, 0}));
    b.RoundedBox({2.2f, 1.3f, 0.12f}, 0.05f, 1);
  });
  return m;
}

const std::shared_ptr<Mesh>& MoneyMesh() {
  static auto m = Make([](MeshBuilder& b) {
    b.SetUv(Uv(kMoney));
    b.SetTransform(At({0, 0.06f, 0}));
    b.RoundedBox({0.6f, 0.12f, 0.35f}, 0.03f, 1);
    b.SetUv(Uv(kWhite));
    b.SetTransform(At({0, 0.06f, 0}));
    // The white band is 0.01 larger than the bundle in height and depth, so it stands out 0.005
    // and does not flicker against the green.
    b.Box({0.12f, 0.13f, 0.36f});
  });
  return m;
}

const std::shared_ptr<Mesh>& RepairSpotMesh() {
  static auto m = Make([](MeshBuilder& b) {
    b.SetUv(Uv(kWhite));
    b.SetTransform(At({0, 0.02f, 0}));
    b.RoundedBox({1.5f, 0.04f, 1.5f}, 0.02f, 1);
    b.SetUv(Uv(kOrange));
    b.SetTransform(At({0, 0.03f, 0}));
    b.RoundedBox({1.2f, 0.04f, 1.2f}, 0.02f, 1);
    // A white wrench painted across the pad, its open jaw up to the right: the sign of a repair.
    const auto along = [](float z, float lift) { return At({0, 0.06f + lift, 0}, 45) * At({0, 0, z}, 0); };
    b.SetUv(Uv(kWhite));
    b.SetTransform(along(0, 0));
    b.RoundedBox({0.15f, 0.02f, 0.62f}, 0.01f, 1);
    b.SetTransform(along(0.36f, 0));
    b.Cylinder(0.19f, 0.02f, 16);
    b.SetTransform(along(-0.34f, 0));
    b.Cylinder(0.1f, 0.02f, 12);
    // The jaw is not cut out: a piece in the pad's orange covers part of the white head. The 0.005
    // lift puts it above the white so that it shows.
    b.SetUv(Uv(kOrange));
    b.SetTransform(along(0.47f, 0.005f));
    b.Box({0.13f, 0.02f, 0.2f});
  });
  return m;
}

const std::shared_ptr<Mesh>& StackSpotMesh() {
  static auto m = Make([](MeshBuilder& b) {
    b.SetUv(Uv(kMint));
    b.SetTransform(At({0, 0.01f, 0}));
    // Leaves a margin of 0.075 round a 0.6 by 0.35 money bundle.
    b.RoundedBox({0.75f, 0.02f, 0.5f}, 0.02f, 1);
  });
  return m;
}

// The owner's pieces come from one builder, like the customer's. Cap, chest stripe, ring and gem
// use the gold cell, so the outfit texture does not change them.
const OwnerParts& Owner() {
  static const OwnerParts parts = [] {
    OwnerParts o;
    MeshBuilder b;
    b.Torso(Uv(kBodySkin), Uv(kBodyShirt), Uv(kBodyShorts));
    // A gold cap with its peak to the front, and a gold stripe across the chest.
    b.SetUv(Uv(kGold));
    b.SetTransform(At({0, 1.76f, 0}));
    b.Cylinder(0.21f, 0.1f, 12);
    b.SetTransform(At({0, 1.73f, 0.2f}));
    b.RoundedBox({0.3f, 0.03f, 0.18f}, 0.01f, 1);
    b.SetTransform(At({0, 1.16f, 0}));
    // A full band round the body; it has to be wider than the chest to show.
    b.Cylinder(0.245f, 0.07f, 8);
    o.torso = b.Build();
    b.Leg(Uv(kBodySkin), Uv(kBodyShoes));
    o.leg = b.Build();
    b.Arm(Uv(kBodySkin));
    o.arm = b.Build();
    b.SetUv(Uv(kGold));
    // The scale applies before the lift: the tube's 0.06 radius is flattened to 0.015, and raising
    // it by 0.015 makes the ring rest on the floor.
    b.SetTransform(At({0, 0.015f, 0}) * glm::scale(glm::mat4(1), glm::vec3(1, 0.25f, 1)));
    b.Torus(0.62f, 0.06f, 24, 4);
    o.ring = b.Build();
    // A gem pointing down at the owner's head, with a white rim.
    b.SetUv(Uv(kGold));
    b.SetTransform(glm::scale(glm::mat4(1), glm::vec3(1, 1.7f, 1)));
    // With four sides and two rings the sphere becomes an eight-faced gem, stretched to 0.272
    // above and below its centre.
    b.Sphere(0.16f, 4, 2);
    b.SetUv(Uv(kWhite));
    b.SetTransform(glm::scale(glm::mat4(1), glm::vec3(1, 0.25f, 1)));
    // The same shape slightly wider and pressed flat, so it sticks out 0.015 round the gem's
    // middle as a rim.
    b.Sphere(0.175f, 4, 2);
    o.marker = b.Build();
    o.outfit = Texture::Palette(Colours({Color(232, 178, 136), Color(36, 92, 230), Color(245, 245, 250), Color(230, 50, 60)}));
    return o;
  }();
  return parts;
}

const std::shared_ptr<Mesh>& WrenchMesh() {
  static auto m = Make([](MeshBuilder& b) {
    b.SetUv(Uv(kSteel));
    // Centred on the origin, so the handle runs from -0.25 to 0.25 and the ring sits at its upper
    // end.
    b.Box({0.06f, 0.5f, 0.04f});
    b.SetTransform(At({0, 0.28f, 0}));
    b.Torus(0.08f, 0.03f, 10, 6);
  });
  return m;
}

// The first call builds all seven meshes, whichever kind it asks for. A kind missing from the
// table gives a null mesh, because the lookup adds an empty entry, so a new kind needs a row here
// and in MachineMovingMesh.
const std::shared_ptr<Mesh>& MachineMesh(InteractiveObjectEnum kind) {
  static std::map<InteractiveObjectEnum, std::shared_ptr<Mesh>> meshes = {
      {InteractiveObjectEnum::WeightBar_Bench, Make(Bench)},   {InteractiveObjectEnum::Tredmil, Make(Treadmill)},
      {InteractiveObjectEnum::DumbelBench, Make(DumbbellBench)}, {InteractiveObjectEnum::PullUp, Make(PullUp)},
      {InteractiveObjectEnum::Bicycle, Make(Bike)},              {InteractiveObjectEnum::BackMachine, Make(BackMachine)},
      {InteractiveObjectEnum::Shower, Make(ShowerCabin)}};
  return meshes[kind];
}

// Each of these meshes is built around the point it moves or turns about, not around the machine's
// origin.
const std::shared_ptr<Mesh>& MachineMovingMesh(InteractiveObjectEnum kind) {
  static std::map<InteractiveObjectEnum, std::shared_ptr<Mesh>> meshes = {
      {InteractiveObjectEnum::WeightBar_Bench, Make(BenchBar)},  {InteractiveObjectEnum::Tredmil, Make(TreadmillBelt)},
      {InteractiveObjectEnum::DumbelBench, Make(Dumbbells)},     {InteractiveObjectEnum::PullUp, Make(PullUpGrips)},
      {InteractiveObjectEnum::Bicycle, Make(Flywheel)},          {InteractiveObjectEnum::BackMachine, Make(WeightStack)},
      {InteractiveObjectEnum::Shower, Make(ShowerHead)}};
  return meshes[kind];
}

// A Point with a mesh in the shared palette material; use it for things that need no outfit of
// their own.
SceneObject& Solid(Scene& s, const std::string& name, SceneObject* parent, const std::shared_ptr<Mesh>& mesh,
                   glm::vec3 at, float yaw, bool shadow) {
  SceneObject& o = Point(s, name, parent, at, yaw);
  auto& r = o.AddComponent<MeshRenderer>(mesh, Palette());
  r.castShadow = shadow;
  return o;
}

// The position and yaw are in the parent's frame, or the scene's when there is no parent.
SceneObject& Point(Scene& s, const std::string& name, SceneObject* parent, glm::vec3 at, float yaw) {
  SceneObject& o = s.CreateObject(name, parent);
  o.GetTransform().SetLocalPosition(at);
  o.GetTransform().SetLocalEulerAngles({0, yaw, 0});
  return o;
}

SceneObject& WorldCanvas(Scene& s, const std::string& name, SceneObject* parent, glm::vec2 size) {
  SceneObject& o = s.CreateObject(name, parent);
  // A hundred canvas units make one world unit, so a canvas of 300 by 200 measures 3 by 2 in the
  // scene. The caller still has to place it.
  o.GetTransform().SetLocalScale(glm::vec3(0.01f));
  o.AddComponent<Canvas>().worldSpace = true;
  o.AddComponent<RectTransform>().sizeDelta = size;
  return o;
}

// Position and size are in canvas units, so under a WorldCanvas a 100 wide panel is one world unit
// wide.
SceneObject& Panel(Scene& s, const std::string& name, SceneObject& parent, glm::vec2 position, glm::vec2 size,
                   glm::vec4 color, const std::string& sprite) {
  SceneObject& o = s.CreateObject(name, &parent);
  auto& rt = o.AddComponent<RectTransform>();
  rt.anchoredPosition = position;
  rt.sizeDelta = size;
  auto& image = o.AddComponent<Image>();
  image.color = color;
  image.sprite = sprite;
  return o;
}

// Laid out like a Panel, but with text in place of the image; the size sets the text's rectangle
// and does not change the font size.
SceneObject& Words(Scene& s, const std::string& name, SceneObject& parent, glm::vec2 position, glm::vec2 size,
                   const std::string& text, float fontSize, glm::vec4 color) {
  SceneObject& o = s.CreateObject(name, &parent);
  auto& rt = o.AddComponent<RectTransform>();
  rt.anchoredPosition = position;
  rt.sizeDelta = size;
  auto& t = o.AddComponent<Text>();
  t.text = text;
  t.fontSize = fontSize;
  t.color = color;
  return o;
}

}  // namespace VisitKit

#pragma once
// VisitKit: the look of a customer's visit — one bright palette, the low-poly meshes of the desk,
// the machines, the shower, the customers and the money, and small builders of scene parts
// (solids, points, world-anchored label canvases).
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "customers/InteractiveObjectEnum.h"

class Material;
class Mesh;
class Scene;
class SceneObject;
class Texture;

namespace VisitKit {

// Palette cells.
enum Cell {
  kWhite, kFloor, kWall, kMint, kCoral, kYellow, kSky, kNavy, kMachine, kSteel, kBelt, kWood,
  kGold, kMoney, kTeal, kPink, kPurple, kGreen, kRed, kOrange, kGlass, kTowel, kDark, kLeaf,
  // The four cells a customer's body is painted with; each skin fills them differently.
  kBodySkin, kBodyShirt, kBodyShorts, kBodyShoes, kCellCount
};

glm::vec2 Uv(Cell c);
// A mesh part's place in its mesh: moved to p, turned yawDegrees about the vertical.
glm::mat4 At(glm::vec3 p, float yawDegrees = 0);
const std::shared_ptr<Material>& Palette();
// One outfit: a palette whose body cells hold a skin tone, shirt, shorts and shoes; the shower look
// swaps the shirt for bare skin and the shorts for a towel.
struct Outfit {
  std::shared_ptr<Texture> clothed, shower;
};
const std::vector<Outfit>& Outfits();

const std::shared_ptr<Mesh>& BodyMesh();
const std::shared_ptr<Mesh>& ShowerBodyMesh();
// A customer in pieces, so that a pose can seat it on a bike or put its hands on a bar: the torso
// with the head (and its shower look: cap and towel), a leg, and the two arms, which move out with
// a fat torso.
struct CustomerParts {
  std::shared_ptr<Mesh> torso, showerTorso, leg, armL, armR;
};
const CustomerParts& CustomerFigure();
const std::shared_ptr<Mesh>& DeskMesh();
// Where the desk's water cooler and plant stand, in the desk's own space.
inline constexpr glm::vec3 kDeskCooler{-2.3f, 0, 1.3f}, kDeskPlant{-2.3f, 0, 2.1f};
const std::shared_ptr<Mesh>& TvMesh();
const std::shared_ptr<Mesh>& MoneyMesh();
const std::shared_ptr<Mesh>& RepairSpotMesh();
const std::shared_ptr<Mesh>& StackSpotMesh();
// The gym's owner, the player's character: the customers' figure in pieces so that its arms and
// legs swing, in the owner's own colours, with a cap and a ring on the floor that mark it out.
struct OwnerParts {
  std::shared_ptr<Mesh> torso, leg, arm, ring, marker;
  std::shared_ptr<Texture> outfit;
};
const OwnerParts& Owner();
const std::shared_ptr<Mesh>& WrenchMesh();
// The fixed part of a piece of equipment and the part its animation moves.
const std::shared_ptr<Mesh>& MachineMesh(InteractiveObjectEnum kind);
const std::shared_ptr<Mesh>& MachineMovingMesh(InteractiveObjectEnum kind);

SceneObject& Solid(Scene& s, const std::string& name, SceneObject* parent, const std::shared_ptr<Mesh>& mesh,
                   glm::vec3 at, float yaw = 0, bool shadow = true);
SceneObject& Point(Scene& s, const std::string& name, SceneObject* parent, glm::vec3 at, float yaw = 0);
// A canvas hanging at a place in the gym, facing the camera; one unit is a hundredth of a metre.
SceneObject& WorldCanvas(Scene& s, const std::string& name, SceneObject* parent, glm::vec2 size);
SceneObject& Panel(Scene& s, const std::string& name, SceneObject& parent, glm::vec2 position, glm::vec2 size,
                   glm::vec4 color, const std::string& sprite = "");
SceneObject& Words(Scene& s, const std::string& name, SceneObject& parent, glm::vec2 position, glm::vec2 size,
                   const std::string& text, float fontSize, glm::vec4 color = glm::vec4(1));
glm::vec4 Color(int r, int g, int b, float a = 1);

}  // namespace VisitKit

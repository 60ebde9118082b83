#pragma once
// GrowthKit: the bright low-poly meshes of the growing gym's objects (purchase spots, walls, the
// door, mats, floor zones, arrows, money and the money bag), built once and shared.
#include <memory>
#include <string>

#include <glm/glm.hpp>

class Material;
class Mesh;
class Scene;
class SceneObject;

struct GrowthKit {
  std::shared_ptr<Material> palette, marker, office, shower;
  std::shared_ptr<Mesh> spot, workerSpot, arrow, money, bag, bagGlow, doorFrame, doorLeaf, mat, zone, roomFloor, crate;

  static const GrowthKit& Get();
  // A mesh object under a parent, placed locally.
  static SceneObject& Solid(Scene& s, const std::string& name, SceneObject* parent, const std::shared_ptr<Mesh>& mesh,
                            const std::shared_ptr<Material>& material, glm::vec3 at = glm::vec3(0), float yaw = 0,
                            bool shadow = true);
};

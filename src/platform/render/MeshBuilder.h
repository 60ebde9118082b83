#pragma once
// MeshBuilder: composes low-poly solids (box, rounded box, cylinder, capsule, sphere, plane, arrow,
// torus, a character body with a fat/slim blend shape) into one flat-shaded mesh. Each shape is added
// under the current transform with the current texture coordinate, which picks a palette cell.
#include <glm/glm.hpp>
#include <memory>

#include "platform/render/Mesh.h"

class MeshBuilder {
 public:
  // Every vertex added from now on gets this texture coordinate (a cell of the palette texture).
  void SetUv(glm::vec2 uv) { m_Uv = uv; }
  // Shapes added from now on are placed by this matrix.
  void SetTransform(const glm::mat4& m) { m_Transform = m; }
  void ResetTransform() { m_Transform = glm::mat4(1); }

  // One triangle, turned so that its face points away from `inside`.
  void Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 inside);
  // A triangle whose corners move to the fat corners at blend weight 100.
  void BlendTriangle(const glm::vec3 slim[3], const glm::vec3 fat[3], glm::vec3 inside);

  // Solids, centred on the origin of the current transform.
  void Box(glm::vec3 size);
  void RoundedBox(glm::vec3 size, float radius, int steps = 2);
  void Cylinder(float radius, float height, int segments = 12);
  void Capsule(float radius, float height, int segments = 12);
  void Sphere(float radius, int segments = 12, int rings = 8);
  // A floor plane at y = 0 facing up; texture coordinates run 0..tiles across it.
  void Plane(float sizeX, float sizeZ, glm::vec2 tiles = glm::vec2(1));
  // A flat arrow lying on y = 0, pointing along +z, its tip at length / 2.
  void Arrow(float length, float width, float thickness);
  // A ring in the x-z plane.
  void Torus(float radius, float tube, int segments = 16, int sides = 8);
  // A standing figure with its feet at y = 0, about 1.8 tall, facing +z. Its body widens at blend
  // weight 100. Skin, shirt, shorts and shoes take the four given palette coordinates.
  void Body(glm::vec2 skin, glm::vec2 shirt, glm::vec2 shorts, glm::vec2 shoes);
  // Body() with a fraction of its triangles (boxes for the limbs, five sides round the torso), the
  // same size, colours and blend shape: what a figure far from the camera draws in its place.
  void FarBody(glm::vec2 skin, glm::vec2 shirt, glm::vec2 shorts, glm::vec2 shoes);
  // The same figure in pieces, for a character whose arms and legs swing: the torso with the head
  // (feet at y = 0), and one leg or one arm hanging down from its joint at the origin. Placed at the
  // joints below, the pieces make up Body() without its blend shape.
  static constexpr float kHipHeight = 0.67f, kHipSide = 0.13f;
  static constexpr float kShoulderHeight = 1.32f, kShoulderSide = 0.31f;
  // With `widens` the torso takes Body()'s blend shape; an arm whose `widenSide` is +1 (left) or -1
  // (right) moves out with such a torso at blend weight 100, as Body()'s arms do.
  void Torso(glm::vec2 skin, glm::vec2 shirt, glm::vec2 shorts, bool widens = false);
  void Leg(glm::vec2 skin, glm::vec2 shoes);
  void Arm(glm::vec2 skin, float widenSide = 0);
  // How far Body()'s arms move out at blend weight 100.
  static constexpr float kArmWiden = 0.16f;

  // Hands over the mesh made so far and starts a new one (placement and texture coordinate reset).
  std::shared_ptr<Mesh> Build();

 private:
  glm::vec3 Place(glm::vec3 p) const { return glm::vec3(m_Transform * glm::vec4(p, 1)); }
  void Push(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 da, glm::vec3 db, glm::vec3 dc,
            glm::vec3 normal, glm::vec3 blendNormal);
  // A surface of revolution about y through rings of (height, slim radius, fat radius).
  void Lathe(const glm::vec3* rings, int count, int segments, glm::vec3 offset);

  std::shared_ptr<Mesh> m_Mesh = std::make_shared<Mesh>();
  glm::mat4 m_Transform{1};
  glm::vec2 m_Uv{0};
  bool m_Blend = false;
};

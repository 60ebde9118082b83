#pragma once
// DrawQueue: what one frame draws, gathered from the loaded scenes' active objects without touching
// the GPU: the camera, the light, meshes with their materials, contact shadows and particle sprites.
// The renderer submits it; tests and benchmarks read it headless.
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

class Engine;
class SceneObject;
class MeshRenderer;

struct DrawItem {
  std::shared_ptr<Mesh> mesh;
  std::shared_ptr<Material> material;
  glm::mat4 model{1};
  glm::vec4 color{1};       // material colour times the renderer's tint
  float blendWeight = 0;    // 0..1
  glm::vec4 uvTransform{1, 1, 0, 0};  // scale xy, offset zw
  bool showThrough = false;  // also drawn as a silhouette where something hides it
  bool castShadow = false;   // darkens what lies behind it from the sun
  bool figure = false;       // a part of a person, who moves about
  const void* source = nullptr;  // the renderer that drew it, the same from frame to frame
};

// A soft dark patch on the floor under an object: centre, the two half axes on the floor, and how
// round it is (0 an ellipse, 1 almost a rectangle).
struct ShadowItem {
  glm::vec3 center{0};
  glm::vec2 axisX{1, 0};
  glm::vec2 axisZ{0, 1};
  float strength = 0.35f;
  float squareness = 0;
  bool figure = false;  // under a person
  float height = 0;     // how high the object's top stands above the floor
};

struct ParticleVertex {
  glm::vec3 position;
  glm::vec2 uv;  // -1..1 across the sprite
  glm::vec4 color;
  float square;  // 1 for a hard square, 0 for a soft dot
};

class DrawQueue {
 public:
  // The height of the gym floor, where contact shadows lie.
  static constexpr float kFloorHeight = 0.0f;
  // A mesh with a far form draws it where the figure stands shorter than this on the screen, in
  // pixels: a customer across the gym, whose every triangle would cost vertex work on a software GPU
  // for a few pixels' difference.
  static constexpr float kFarFormPixels = 72;

  // Collects the frame; false (and an empty queue) when no camera is live.
  bool Gather(const Engine& engine, glm::vec2 viewport);
  void Clear();

  glm::mat4 view{1}, projection{1};
  glm::vec3 cameraPosition{0};
  glm::vec4 clearColor{0.6f, 0.8f, 0.9f, 1};
  glm::vec3 sunDirection{0, 1, 0};  // towards the sun
  glm::vec3 sunColor{1};
  glm::vec3 skyColor{0.7f}, groundColor{0.4f};
  float shadowStrength = 0.35f;
  float shadowLight = 0.3f;  // the share of the sun that reaches what lies in the sun's shadow
  float shadowStreak = 0.22f;  // darkness of a person's sun shadow where the map leaves people out
  float vignette = 0;        // how much the corners of the picture darken
  float farClip = 200;
  std::vector<DrawItem> items;
  std::vector<ShadowItem> shadows;
  std::vector<ParticleVertex> particles;

 private:
  void Visit(const SceneObject& object, glm::vec3 camRight, glm::vec3 camUp, const MeshRenderer* farFigure);

  // Screen pixels of one unit of height seen from one unit away.
  float m_PixelsPerUnit = 0;
};

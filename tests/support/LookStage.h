#pragma once
// LookStage: what the window look tools put round the gym they show — a tiled floor, the sun and
// a camera looking at the gym from where the tool wants it.
#include <memory>

#include <glm/glm.hpp>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"

inline void LookStage(Engine& engine, Scene& scene, glm::vec3 cameraAt, glm::vec3 lookAt) {
  MeshBuilder b;
  b.Plane(30, 30, glm::vec2(15));
  auto floor = std::make_shared<Material>(
      Texture::Tiles({0.84f, 0.87f, 0.93f, 1}, {0.78f, 0.82f, 0.9f, 1}, {0.66f, 0.7f, 0.8f, 1}));
  SceneObject& ground = scene.CreateObject("Floor");
  ground.GetTransform().SetPosition({0, 0, 2});
  ground.AddComponent<MeshRenderer>(b.Build(), floor).castShadow = false;
  engine.Place(ground);
  SceneObject& sun = scene.CreateObject("Sun");
  sun.GetTransform().SetEulerAngles({50, 30, 0});
  sun.AddComponent<Light>();
  engine.Place(sun);
  SceneObject& cam = scene.CreateObject("Main Camera");
  cam.SetTag("MainCamera");
  cam.AddComponent<Camera>();
  cam.GetTransform().SetPosition(cameraAt);
  cam.GetTransform().LookAt(lookAt);
  engine.Place(cam);
}

#pragma once
// LookStage: the game's camera where a window look tool wants it, looking at the gym the tool
// shows. The tool's view stays put: the camera's follow rig is off, so it does not go after the
// player. Call it once the gym is built.
#include <glm/glm.hpp>

#include "content/prefabs/GymPrefabs.h"
#include "platform/core/Engine.h"
#include "platform/render/FollowRig.h"

inline void LookStage(Engine& engine, Scene& scene, glm::vec3 cameraAt, glm::vec3 lookAt) {
  SceneObject& cam = GymPrefabs::MainCamera(scene, nullptr);
  cam.GetComponent<FollowRig>()->SetEnabled(false);
  engine.Place(cam);
  cam.GetTransform().SetPosition(cameraAt);
  cam.GetTransform().LookAt(lookAt);
}

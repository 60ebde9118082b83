#pragma once
// CharacterController: a keyboard-driven character with swinging arms and legs, kept for trying
// out models; the game's own player walks with the Mover.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class CharacterController : public Component {
 public:
  static constexpr float kWalkFadeTime = 0.1f;
  static constexpr float kTurnSpeed = 200;  // degrees per second

  float acceleration = 20;
  float maxSpeed = 5;
  float friction = 1;
  glm::vec2 minPos{-50, -50};
  glm::vec2 maxPos{50, 50};
  Ref<SceneObject> leftArm, rightArm, leftLeg, rightLeg;
  glm::vec3 velocity{0};
  float walkAnimT = 0;
  float walkAnimRot = 0;

  template <class V>
  void Visit(V& v) {
    v("acceleration", acceleration);
    v("maxSpeed", maxSpeed);
    v("friction", friction);
    v("minPos", minPos);
    v("maxPos", maxPos);
    v("leftArm", leftArm);
    v("rightArm", rightArm);
    v("leftLeg", leftLeg);
    v("rightLeg", rightLeg);
  }

 protected:
  void OnFrame() override;

 private:
  static void Swing(const Ref<SceneObject>& limb, float angleDegrees);
};

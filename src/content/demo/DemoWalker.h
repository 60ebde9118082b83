#pragma once
// DemoWalker: the demo's player capsule, walked over the floor by the joystick. It turns towards its
// direction of travel and bobs a little as it goes.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Joystick;
class SceneObject;

class DemoWalker : public Component {
 public:
  Ref<Joystick> joystick;
  Ref<SceneObject> body;  // the part that bobs
  float speed = 5;
  float turnRate = 12;
  glm::vec2 boundsMin{-10, -8}, boundsMax{10, 8};  // x and z the walker stays within
  float Travelled() const { return m_Travelled; }

 protected:
  void OnFrame() override;

 private:
  float m_Travelled = 0;
  float m_Phase = 0;
};

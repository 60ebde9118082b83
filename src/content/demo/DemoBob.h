#pragma once
// DemoBob: floats an object up and down and spins it (the arrow over a purchase spot), and can run a
// bar's fill back and forth (the timers over desks and machines).
#include <glm/glm.hpp>

#include "platform/core/Component.h"

class Image;

class DemoBob : public Component {
 public:
  float height = 0.25f;  // of the float, world units
  float period = 1.6f;   // seconds per float
  float spin = 0;        // degrees per second
  Image* fill = nullptr;
  float fillSeconds = 3;  // seconds for a bar to fill

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  glm::vec3 m_Base{0};
  float m_Time = 0;
};

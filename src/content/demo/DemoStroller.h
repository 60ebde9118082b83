#pragma once
// DemoStroller: a demo customer that walks from waypoint to waypoint, pausing at each, and slims
// down a little with every lap (the body's blend shape).
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Component.h"

class MeshRenderer;

class DemoStroller : public Component {
 public:
  std::vector<glm::vec3> waypoints;
  float speed = 2.2f;
  float pause = 1.0f;
  MeshRenderer* body = nullptr;

 protected:
  void OnFrame() override;

 private:
  size_t m_Next = 0;
  float m_Wait = 0;
  float m_Phase = 0;
};

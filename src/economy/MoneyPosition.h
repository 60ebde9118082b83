#pragma once
// MoneyPosition: one slot of the reception's money pile — where a bundle lies and whether it is free.
#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

struct MoneyPosition {
  glm::vec3 m_Position{0};
  glm::quat m_Rotation{1, 0, 0, 0};
  bool m_IsFreePosition = true;
};
using MoneyPositionPtr = std::shared_ptr<MoneyPosition>;

#pragma once
// CameraFollow: a plain smoothed follow camera: glides to a point and turns to look at another.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class CameraFollow : public Component {
 public:
  static constexpr float kSmoothTime = 0.1f;

  Ref<SceneObject> targetPosition;
  Ref<SceneObject> targetLookAt;
  glm::vec3 velocity{0};

  template <class V>
  void Visit(V& v) {
    v("targetPosition", targetPosition);
    v("targetLookAt", targetLookAt);
  }

 protected:
  void OnFrame() override;
};

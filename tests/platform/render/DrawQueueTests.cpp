#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/DrawQueue.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "support/EngineFixture.h"

namespace {
class DrawQueueTest : public EngineFixture {
 protected:
  DrawQueueTest() {
    SceneObject& cam = Make("Camera");
    cam.GetTransform().SetPosition({0, 10, -8});
    cam.GetTransform().LookAt({0, 0, 0});
    cam.AddComponent<Camera>();
    MeshBuilder b;
    b.Body({0, 0}, {0, 0}, {0, 0}, {0, 0});
    body = b.Build();
    material = std::make_shared<Material>();
  }
  SceneObject& Character(glm::vec3 at, float yaw) {
    SceneObject& root = Make("Customer");
    root.GetTransform().SetPosition(at);
    root.GetTransform().SetEulerAngles({0, yaw, 0});
    SceneObject& part = Make("Body", &root);
    part.AddComponent<MeshRenderer>(body, material);
    return root;
  }
  std::shared_ptr<Mesh> body;
  std::shared_ptr<Material> material;
  DrawQueue queue;
};

TEST_F(DrawQueueTest, ContactShadowLiesOnTheFloorUnderTheObjectWhateverItsTurn) {
  for (float yaw : {0.0f, 47.0f, 180.0f, 301.0f}) {
    Character({2, 0, 3}, yaw);
  }
  ASSERT_TRUE(queue.Gather(engine, {1280, 720}));
  ASSERT_EQ(queue.shadows.size(), 4u);
  for (const ShadowItem& s : queue.shadows) {
    EXPECT_NEAR(s.center.x, 2, 0.1f);
    EXPECT_NEAR(s.center.z, 3, 0.1f);
    EXPECT_NEAR(s.center.y, DrawQueue::kFloorHeight, 0.05f);
  }
}
}  // namespace

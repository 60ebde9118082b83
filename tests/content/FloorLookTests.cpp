// The floor zones as the game builds them: the office and the shower room can be told apart at a
// glance — warm wooden boards in the office, cool blue tiles in the shower — and the tag that
// switches the sound filters stays on each.
#include <gtest/gtest.h>

#include <functional>

#include "content/prefabs/GrowthPrefabs.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "support/EngineFixture.h"

namespace {

class FloorLookTest : public EngineFixture {};

glm::vec4 MeanColour(const Texture& t) {
  glm::vec4 sum(0);
  for (int y = 0; y < t.Height(); ++y)
    for (int x = 0; x < t.Width(); ++x) sum += t.Pixel(x, y);
  return sum / float(t.Width() * t.Height());
}

TEST_F(FloorLookTest, TheOfficeIsWoodAndTheShowerIsBlueTile) {
  struct Case {
    const char* zone;
    std::function<SceneObject&(Scene&)> build;
    const char* tag;
    bool warm;  // red over blue (wood) rather than blue over red (tiles)
  };
  const Case cases[] = {
      {"office", [](Scene& s) -> SceneObject& { return GrowthPrefabs::OfficeFloor(s, nullptr); }, "OfficeGround", true},
      {"shower", [](Scene& s) -> SceneObject& { return GrowthPrefabs::ShowerFloor(s, nullptr); }, "ShowerGround", false},
  };
  const Texture* seen[2] = {nullptr, nullptr};
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone);
    SceneObject& zone = c.build(*scene);
    EXPECT_EQ(zone.Tag(), c.tag);
    SceneObject* tiles = zone.Find("Tiles");
    ASSERT_NE(tiles, nullptr);
    auto* r = tiles->GetComponent<MeshRenderer>();
    ASSERT_TRUE(r && r->material && r->material->MainTexture());
    const glm::vec4 mean = MeanColour(*r->material->MainTexture());
    if (c.warm)
      EXPECT_GT(mean.r, mean.b + 0.2f);
    else
      EXPECT_GT(mean.b, mean.r + 0.1f);
    seen[i++] = r->material->MainTexture().get();
  }
  EXPECT_NE(seen[0], seen[1]);
}

}  // namespace

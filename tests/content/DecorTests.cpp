// The gym's decor as the game builds it: the walls follow the outline of whatever floor a level
// gives (rooms joined to the hall make one outline, a corridor makes a gap-free bend round it),
// each stretch knowing which side is the floor; the icons over the places of play turn to the
// camera.
#include <gtest/gtest.h>

#include <cmath>

#include "content/prefabs/DecorKit.h"
#include "content/prefabs/GrowthPrefabs.h"
#include "economy/PurchareArea.h"
#include "platform/render/Camera.h"
#include "support/EngineFixture.h"

namespace {

bool OnFloor(const std::vector<glm::vec4>& rects, glm::vec2 p) {
  for (const glm::vec4& r : rects)
    if (std::abs(p.x - r.x) < r.z / 2 && std::abs(p.y - r.y) < r.w / 2) return true;
  return false;
}

TEST(DecorOutline, FollowsTheFloorWithTheFloorOnTheInwardSide) {
  struct Case {
    const char* what;
    std::vector<glm::vec4> rects;
    size_t edges;
    float perimeter;
  };
  const Case cases[] = {
      {"one hall", {{0, 0, 26, 22}}, 4, 96},
      {"a room joined along a whole side is one rectangle", {{0, 0, 10, 10}, {10, 0, 10, 10}}, 4, 60},
      {"a corridor in front of the hall", {{0, 0, 26, 22}, {0, -13.5f, 4, 5}}, 8, 96 + 10},
      {"an L of hall and room", {{0, 0, 10, 10}, {10, 2.5f, 10, 5}}, 6, 60},
      {"two floors apart", {{0, 0, 2, 2}, {10, 0, 2, 2}}, 8, 16},
      {"nothing", {}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<DecorKit::Edge> outline = DecorKit::Outline(c.rects);
    EXPECT_EQ(outline.size(), c.edges);
    float perimeter = 0;
    for (const DecorKit::Edge& e : outline) {
      perimeter += e.Length();
      const glm::vec2 mid = e.a + (e.b - e.a) * 0.37f;  // off the seams of the rectangles
      EXPECT_TRUE(OnFloor(c.rects, mid + e.inward * 0.1f)) << "floor inside";
      EXPECT_FALSE(OnFloor(c.rects, mid - e.inward * 0.1f)) << "none outside";
      EXPECT_NEAR(glm::dot(e.b - e.a, e.inward), 0, 1e-4f) << "the normal stands square on the stretch";
    }
    EXPECT_NEAR(perimeter, c.perimeter, 1e-3f);
  }
}

TEST(DecorOutline, APropHidesTheFloorBehindItInProportionToItsHeight) {
  const DecorKit::Area low = DecorKit::Covers({{0, 0}, 0.3f, 0.5f});
  const DecorKit::Area tall = DecorKit::Covers({{0, 0}, 0.3f, 2.0f});
  EXPECT_FLOAT_EQ(low.half.x, 0.3f);
  EXPECT_GT(tall.centre.y + tall.half.y, low.centre.y + low.half.y);
  EXPECT_FLOAT_EQ(tall.centre.y - tall.half.y, -0.3f) << "nothing in front of its base is hidden";
}

class DecorIcons : public EngineFixture {};

TEST_F(DecorIcons, TheIconsOverThePlacesOfPlayFaceTheCamera) {
  SceneObject& cam = scene->CreateObject("MainCamera");
  cam.SetTag("MainCamera");
  cam.AddComponent<Camera>();
  cam.GetTransform().SetPosition({0, 13, -10.5f});
  cam.GetTransform().LookAt({0, 0, 0});
  engine.Place(cam);
  struct Case {
    const char* what;
    SceneObject& (*build)(Scene&, SceneObject*);
  } cases[] = {
      {"a purchase spot", [](Scene& s, SceneObject* p) -> SceneObject& { return GrowthPrefabs::PurchaseSpot(s, p); }},
      {"the money bag", &GrowthPrefabs::MoneyBag},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneObject& o = c.build(*scene, nullptr);
    o.GetTransform().SetPosition({3, 0, 2});
    // A spot on offer from the start, as a level's first spot is.
    if (auto* spot = o.GetComponent<PurchareArea>()) spot->m_PurchareObjectActivated = true;
    o.SetActive(true);
    engine.Place(o);
    Frames(2);
    SceneObject* icon = o.Find("Icon");
    ASSERT_NE(icon, nullptr);
    ASSERT_TRUE(icon->ActiveInHierarchy());
    const glm::vec3 toCamera = glm::normalize(cam.GetTransform().Position() - icon->GetTransform().Position());
    // Its face is its -z side.
    EXPECT_GT(glm::dot(-icon->GetTransform().Forward(), toCamera), 0.9f);
    EXPECT_GT(icon->GetTransform().Position().y, 1.5f) << "above the spot, clear of the floor";
  }
}

}  // namespace

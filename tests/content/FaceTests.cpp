// The gym's people as the game builds them: every figure has a face on the front of its head, the
// customers of a pool do not all look alike, and the player's marker floats over its head.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "content/prefabs/FaceKit.h"
#include "content/prefabs/StaffPrefabs.h"
#include "content/prefabs/VisitPrefabs.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "support/EngineFixture.h"

namespace {

class FaceTest : public EngineFixture {};

TEST_F(FaceTest, EveryFigureHasAFaceOnTheFrontOfItsHead) {
  struct Case {
    const char* who;
    std::function<SceneObject&(Scene&)> build;
    const char* face;  // where the face hangs
  };
  const Case cases[] = {
      {"customer", [](Scene& s) -> SceneObject& { return VisitPrefabs::Customer(s, nullptr); }, "Body/Face"},
      {"player", [](Scene& s) -> SceneObject& { return VisitPrefabs::Player(s, nullptr); }, "Body/Figure/Face"},
      {"receptionist", [](Scene& s) -> SceneObject& { return StaffPrefabs::Receptionist(s, nullptr); }, "Body/Face"},
      {"trainer", [](Scene& s) -> SceneObject& { return StaffPrefabs::Trainer(s, nullptr); }, "Body/Face"},
      {"plumber", [](Scene& s) -> SceneObject& { return StaffPrefabs::Plumber(s, nullptr); }, "Body/Face"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.who);
    SceneObject& o = c.build(*scene);
    SceneObject* face = o.Find(c.face);
    ASSERT_NE(face, nullptr);
    auto* r = face->GetComponent<MeshRenderer>();
    ASSERT_NE(r, nullptr);
    ASSERT_TRUE(r->mesh);
    ASSERT_FALSE(r->mesh->vertices.empty());
    for (const auto& v : r->mesh->vertices) {
      // On the front half of the head (centre 1.62, radius 0.2), between the brows and the chin.
      EXPECT_GT(v.position.z, 0.08f);
      EXPECT_GT(v.position.y, 1.45f);
      EXPECT_LT(v.position.y, 1.8f);
    }
  }
}

TEST_F(FaceTest, EachMomentHasAFaceOfItsOwn) {
  using FaceKit::Expression;
  std::set<const Mesh*> meshes;
  for (Expression e : {Expression::Calm, Expression::Effort, Expression::Happy, Expression::Greeting})
    meshes.insert(FaceKit::FaceMesh(e).get());
  EXPECT_EQ(meshes.size(), 4u);
  // A new customer looks calm, whatever the last one of the pool showed.
  SceneObject& customer = VisitPrefabs::Customer(*scene, nullptr);
  auto* face = customer.GetComponent<CustomerFace>();
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(customer.Find("Body/Face")->GetComponent<MeshRenderer>()->mesh, FaceKit::FaceMesh(Expression::Calm));
}

TEST_F(FaceTest, ThePoolsCustomersWearDifferentHair) {
  std::set<const Mesh*> cuts;
  std::set<std::string> colours;
  int shaved = 0;
  for (int i = 0; i < 10; ++i) {
    SceneObject& c = VisitPrefabs::Customer(*scene, nullptr);
    SceneObject* hair = c.Find("Body/Hair");
    if (!hair) {
      ++shaved;
      continue;
    }
    auto* r = hair->GetComponent<MeshRenderer>();
    cuts.insert(r->mesh.get());
    colours.insert(std::to_string(r->tint.r) + "," + std::to_string(r->tint.g) + "," + std::to_string(r->tint.b));
  }
  EXPECT_GE(shaved, 1);
  EXPECT_LE(shaved, 4);
  EXPECT_GE(cuts.size(), 3u);
  EXPECT_GE(colours.size(), 4u);
}

TEST_F(FaceTest, ThePlayersMarkerFloatsOverItsHead) {
  SceneObject& player = VisitPrefabs::Player(*scene, nullptr);
  SceneObject* marker = player.Find("Marker");
  ASSERT_NE(marker, nullptr);
  ASSERT_NE(marker->GetComponent<MeshRenderer>(), nullptr);
  EXPECT_GT(marker->GetTransform().LocalPosition().y, 2.2f) << "above the owner's head and cap";
}

}  // namespace

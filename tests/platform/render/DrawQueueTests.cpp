/*
 * Checks what DrawQueue::Gather collects from a scene for one frame: mesh items, contact shadows
 * and particle vertices. The fixture supplies a camera, a body mesh and a material; a test builds
 * objects from them, calls Gather with the engine and a viewport size, then reads the queue's
 * lists. Gather needs a camera and returns false without one. Several tests read entries by index,
 * so they rely on the lists keeping the order in which the objects were made.
 */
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
  // Places the camera above and in front of the origin, looking at it, so that objects made near
  // the origin are in view. Mesh and material are built once and shared by the figures, so a test
  // that changes the material changes it for all of them.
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
  // The root carries position and turn while the renderer sits on its one child, so tests reach
  // the renderer through Child(0).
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
  // All four figures stand on one spot and differ only in yaw, so a single expected centre serves
  // for every shadow; a centre that swung round with the turn would miss it.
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

namespace {
TEST_F(DrawQueueTest, OnlyLiveRenderersOnActiveObjectsAreDrawn) {
  SceneObject& shown = Character({0, 0, 0}, 0);
  SceneObject& hidden = Character({1, 0, 0}, 0);
  hidden.SetActive(false);
  SceneObject& off = Character({2, 0, 0}, 0);
  off.Child(0)->GetComponent<MeshRenderer>()->SetEnabled(false);
  SceneObject& noShadow = Character({3, 0, 0}, 0);
  noShadow.Child(0)->GetComponent<MeshRenderer>()->castShadow = false;
  SceneObject& dormant = scene->CreateObject("NotPlaced");  // built but not yet in play
  dormant.AddComponent<MeshRenderer>(body, material);
  ASSERT_TRUE(queue.Gather(engine, {1280, 720}));
  // The shown figure and the one that casts no shadow are drawn. The inactive, disabled and
  // unplaced ones are not, and of the two drawn just the first adds a contact shadow.
  EXPECT_EQ(queue.items.size(), 2u);
  EXPECT_EQ(queue.shadows.size(), 1u);
  (void)shown;
}

TEST_F(DrawQueueTest, CarriesBlendWeightTintAndSharedMaterial) {
  SceneObject& c = Character({0, 0, 0}, 0);
  auto* r = c.Child(0)->GetComponent<MeshRenderer>();
  // Weights are set in percent and queued as a fraction: 75 becomes 0.75.
  r->SetBlendShapeWeight(75);
  r->tint = {1, 0.5f, 1, 1};
  material->color = {0.5f, 1, 1, 1};
  ASSERT_TRUE(queue.Gather(engine, {1280, 720}));
  ASSERT_EQ(queue.items.size(), 1u);
  EXPECT_FLOAT_EQ(queue.items[0].blendWeight, 0.75f);
  // Tint and material colour multiply channel by channel: (1, 0.5, 1, 1) times (0.5, 1, 1, 1)
  // gives (0.5, 0.5, 1, 1).
  EXPECT_EQ(queue.items[0].color, glm::vec4(0.5f, 0.5f, 1, 1));
  // Swapping the shared material's texture reaches every user at the next frame.
  auto tiles = Texture::Tiles(glm::vec4(1), glm::vec4(0.5f), glm::vec4(0));
  material->SetMainTexture(tiles);
  ASSERT_TRUE(queue.Gather(engine, {1280, 720}));
  EXPECT_EQ(queue.items[0].material->MainTexture(), tiles);
}

TEST_F(DrawQueueTest, HighObjectsCastFainterShadowsAndNoneAboveThreeUnits) {
  Character({0, 1.5f, 0}, 0);
  Character({0, 4, 0}, 0);
  ASSERT_TRUE(queue.Gather(engine, {1280, 720}));
  ASSERT_EQ(queue.shadows.size(), 2u);
  // Strength falls in a straight line to nothing at three units: at 1.5 it is 1 - 1.5 / 3 = 0.5 of
  // full. The figure at 4 keeps its entry in the list, with a strength of exactly 0.
  EXPECT_NEAR(queue.shadows[0].strength, queue.shadowStrength * 0.5f, 1e-3f);
  EXPECT_EQ(queue.shadows[1].strength, 0);
}

TEST_F(DrawQueueTest, ParticlesBecomeCameraFacingQuads) {
  SceneObject& o = Make("Sweat");
  auto& e = o.AddComponent<ParticleEmitter>(ParticleEmitter::Preset::SmokePuff);
  // The puff is emitted when the emitter is stepped, so a frame has to run before there is
  // anything to gather.
  Frames(1);
  ASSERT_TRUE(queue.Gather(engine, {1280, 720}));
  // A quad is two triangles, hence six vertices for each particle.
  EXPECT_EQ(queue.particles.size(), e.Particles().size() * 6);
  const glm::vec3 toCamera = glm::normalize(queue.cameraPosition - queue.particles[0].position);
  // The first three vertices are one triangle, and its cross product gives the quad's normal. The
  // sign depends on the winding, so the absolute value is compared. The bound of 0.95 allows about
  // 18 degrees, as the direction is taken from a corner and not from the quad's centre.
  const glm::vec3 n = glm::normalize(glm::cross(queue.particles[1].position - queue.particles[0].position,
                                                queue.particles[2].position - queue.particles[0].position));
  EXPECT_GT(std::abs(glm::dot(n, toCamera)), 0.95f);
}

// Uses a plain TEST because the fixture's constructor would add a camera.
TEST(DrawQueueHeadless, NoCameraGathersNothing) {
  LogCapture log;
  Engine engine;
  engine.RegisterScene("Empty", [](Scene&) {});
  engine.LoadSceneNow("Empty");
  DrawQueue q;
  EXPECT_FALSE(q.Gather(engine, {640, 480}));
  EXPECT_TRUE(q.items.empty());
}
}  // namespace

namespace {
// A limb takes its weight from the body it hangs from, and what shows through walls says so in the
// queue, so that the renderer can draw its silhouette.
TEST_F(DrawQueueTest, ALimbTakesItsBodysBlendWeightAndShowThroughReachesTheQueue) {
  SceneObject& root = Character({0, 0, 0}, 0);
  auto& torso = *root.Child(0)->GetComponent<MeshRenderer>();
  torso.SetBlendShapeWeight(80);
  MeshBuilder b;
  b.Arm({0, 0}, 1);
  SceneObject& arm = Make("ArmL", root.Child(0));
  auto& limb = arm.AddComponent<MeshRenderer>(b.Build(), material);
  // The limb's own weight is left unset, so the 0.8 expected below can only come from the torso.
  limb.blendFrom = &torso;
  limb.showThrough = true;
  ASSERT_TRUE(queue.Gather(engine, {1280, 720}));
  ASSERT_EQ(queue.items.size(), 2u);
  for (const DrawItem& item : queue.items) {
    EXPECT_NEAR(item.blendWeight, 0.8f, 1e-5f);
    EXPECT_EQ(item.showThrough, item.mesh == limb.mesh);
  }
  // Once the body is gone the limb keeps its own weight.
  engine.DestroyNow(*root.Child(0)->GetComponent<MeshRenderer>());
  // The test leaves blendFrom as it was, so Gather has to cope with a source that has been
  // destroyed. Only the renderer went; its object stays, and so does the arm under it.
  queue.Clear();
  ASSERT_TRUE(queue.Gather(engine, {1280, 720}));
  ASSERT_EQ(queue.items.size(), 1u);
  EXPECT_EQ(queue.items[0].blendWeight, 0);
}
}  // namespace

namespace {
// A figure in pieces (a body and two limbs under it, one of them marked as a piece of the body),
// whose body mesh has a far form.
TEST_F(DrawQueueTest, AFigureSmallOnTheScreenDrawsItsFarFormInPlaceOfItsPieces) {
  MeshBuilder b;
  b.Torso({0, 0}, {0, 0}, {0, 0}, true);
  auto torso = b.Build();
  b.Arm({0, 0}, 1);
  auto arm = b.Build();
  b.FarBody({0, 0}, {0, 0}, {0, 0}, {0, 0});
  torso->farForm = b.Build();
  ASSERT_LT(torso->farForm->TriangleCount() * 2, body->TriangleCount());

  // What decides is size on the screen, which goes with viewport height over distance. The cases
  // give 720 / 12.8 = 56, 720 / 42.8 = 17 and 2160 / 42.8 = 50, and only the middle one is small
  // enough for the far form.
  struct Case {
    const char* what;
    float distance;  // from the camera, along its view
    float viewportHeight;
    bool far;
  };
  // The camera looks at the origin from (0, 10, -8): 12.8 units away.
  const Case cases[] = {
      {"beside the camera's target", 0, 720, false},
      {"across a large gym", 30, 720, true},
      {"as far, on a screen three times as tall", 30, 2160, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneObject& root = Make("Customer");
    const glm::vec3 away = glm::normalize(glm::vec3(0, -10, 8));
    // The direction runs from the camera through the origin, so the figure stays in the middle of
    // the view and its distance from the camera is 12.8 plus the case's value.
    root.GetTransform().SetPosition(away * c.distance);
    SceneObject& figure = Make("Body", &root);
    auto& r = figure.AddComponent<MeshRenderer>(torso, material);
    r.SetBlendShapeWeight(60);
    SceneObject& armL = Make("ArmL", &figure);
    auto& piece = armL.AddComponent<MeshRenderer>(arm, material);
    // This link is what lets the far form stand in for the arm; without it the arm would be drawn
    // beside the far form, as the held object is.
    piece.pieceOf = &r;
    piece.blendFrom = &r;
    SceneObject& held = Make("Held", &armL);  // something in the hand is not part of the figure
    held.AddComponent<MeshRenderer>(body, material);

    ASSERT_TRUE(queue.Gather(engine, {1280, c.viewportHeight}));
    // The whole list is compared, so an extra, missing or reordered item fails. The queue is not
    // cleared between cases, which also holds Gather to starting afresh on each call.
    std::vector<const Mesh*> drawn;
    for (const DrawItem& item : queue.items) drawn.push_back(item.mesh.get());
    if (c.far) {
      EXPECT_EQ(drawn, (std::vector<const Mesh*>{torso->farForm.get(), body.get()}));
      EXPECT_FLOAT_EQ(queue.items[0].blendWeight, 0.6f);  // as fat from afar
      EXPECT_EQ(queue.items[0].material, material);
    } else {
      EXPECT_EQ(drawn, (std::vector<const Mesh*>{torso.get(), arm.get(), body.get()}));
    }
    // Takes this figure out of the scene's drawing, or the next case would find it in its list
    // too.
    root.SetActive(false);
  }
}
}  // namespace

namespace {
TEST_F(DrawQueueTest, AFiguresLimbsCastInTheSunButLeaveTheContactShadowToItsBody) {
  SceneObject& figure = Character({0, 0, 0}, 0);
  // This local hides the fixture's mesh of the same name: from here on, body is the renderer.
  MeshRenderer* body = figure.Child(0)->GetComponent<MeshRenderer>();
  auto& leg = Make("Leg", figure.Child(0)).AddComponent<MeshRenderer>(body->mesh, material);
  leg.castShadow = false;
  // With castShadow off, being a piece of the body is what still makes the leg's item cast in the
  // sun. The towel has the same setting but no such link, so it casts nothing.
  leg.pieceOf = body;
  auto& loose = Make("Towel").AddComponent<MeshRenderer>(body->mesh, material);  // no body, no shadow
  loose.castShadow = false;
  MeshBuilder b;
  b.RoundedBox({1, 1, 1}, 0.1f, 1);
  auto& bench = Make("Bench").AddComponent<MeshRenderer>(b.Build(), material);
  ASSERT_TRUE(queue.Gather(engine, {1280, 720}));
  // Looks items up by their source renderer, since body, leg and towel share one mesh and could
  // not be told apart by it.
  auto itemOf = [&](const MeshRenderer& r) -> const DrawItem& {
    for (const DrawItem& item : queue.items)
      if (item.source == &r) return item;
    ADD_FAILURE() << "not drawn";
    return queue.items.front();
  };
  EXPECT_TRUE(itemOf(leg).castShadow);
  EXPECT_TRUE(itemOf(leg).figure);
  EXPECT_FALSE(itemOf(loose).castShadow);
  EXPECT_TRUE(itemOf(bench).castShadow);
  EXPECT_FALSE(itemOf(bench).figure);
  // The contact shadows: the body's and the bench's, the leg leaving its own to the body. Each knows
  // how tall its caster stands, which sets how far a person's streak reaches from the sun.
  ASSERT_EQ(queue.shadows.size(), 2u);
  EXPECT_EQ(queue.shadows[0].figure, itemOf(*body).figure);
  // The figure stands at height 0 and is not scaled, so the top of its mesh bounds is its height.
  EXPECT_NEAR(queue.shadows[0].height, body->mesh->BoundsMax().y, 1e-4f);
  EXPECT_FALSE(queue.shadows[1].figure);
  EXPECT_NEAR(queue.shadows[1].height, bench.mesh->BoundsMax().y, 1e-4f);
}
}  // namespace

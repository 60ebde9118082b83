#include <gtest/gtest.h>

#include "audio/SoundFixture.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "player/PlayerZoneSwitcher.h"

namespace {

// The player walking into the office and the shower room retunes the sound filters.
class FloorZoneTest : public SoundFixture {
 protected:
  float Param(const char* name) { return audio->Mixer().GetFloat(name); }
  void Floor(const char* tag, glm::vec3 at) {
    SceneObject& o = scene->CreateObject(tag);
    o.SetTag(tag);
    o.GetTransform().SetPosition(at);
    o.AddComponent<Collider>().size = {4, 4};
    engine.Place(o);
  }
  void WalkTo(glm::vec3 at) {
    player->GetTransform().SetPosition(at);
    Seconds(1.2);
  }
  PhysicsWorld physics{engine};
  SceneObject* player = nullptr;
};

TEST_F(FloorZoneTest, TheOfficeAndTheShowerRoomSoundDifferentWhileThePlayerStandsInThem) {
  Floor("OfficeGround", {0, 0, 0});
  Floor("ShowerGround", {10, 0, 0});
  SceneObject& p = scene->CreateObject("Player");
  p.SetTag("Player");
  p.GetTransform().SetPosition({-20, 0, 0});
  auto& c = p.AddComponent<Collider>();
  c.shape = Collider::Shape::Circle;
  c.motion = Collider::Motion::Moving;
  p.AddComponent<PlayerZoneSwitcher>();
  engine.Place(p);
  player = &p;
  WalkTo({0, 0, 0});
  EXPECT_FLOAT_EQ(Param("MusicFilter"), 500);
  EXPECT_FLOAT_EQ(Param("SoundsFilter"), 500);
  WalkTo({-20, 0, 0});
  EXPECT_FLOAT_EQ(Param("MusicFilter"), 4000);
  EXPECT_FLOAT_EQ(Param("SoundsFilter"), 22000);
  WalkTo({10, 0, 0});
  EXPECT_FLOAT_EQ(Param("MusicFilter"), 1200);
}

}  // namespace

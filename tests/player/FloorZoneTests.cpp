/*
 * Checks that standing on a floor zone retunes the mixer's filter parameters and that stepping off
 * it brings them to other values. Floor places a zone prefab at a point, WalkTo moves the player
 * and lets time pass, and Param reads the result from the mixer. The player must be placed and
 * stored in the fixture before the first WalkTo, which dereferences it.
 */
#include <gtest/gtest.h>

#include "audio/SoundFixture.h"
#include "content/prefabs/GrowthPrefabs.h"
#include "content/prefabs/VisitPrefabs.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "player/PlayerZoneSwitcher.h"

namespace {

// The player walking into the office and the shower room retunes the sound filters.
class FloorZoneTest : public SoundFixture {
 protected:
  float Param(const char* name) { return audio->Mixer().GetFloat(name); }
  void Floor(SceneObject& (*prefab)(Scene&, SceneObject*), glm::vec3 at) {
    SceneObject& o = prefab(*scene, nullptr);
    o.GetTransform().SetPosition(at);
    engine.Place(o);
  }
  void WalkTo(glm::vec3 at) {
    player->GetTransform().SetPosition(at);
    // The position jumps in one go, so the filters need this time to settle before a test reads
    // them.
    Seconds(1.2);
  }
  PhysicsWorld physics{engine};
  SceneObject* player = nullptr;
};

TEST_F(FloorZoneTest, TheOfficeAndTheShowerRoomSoundDifferentWhileThePlayerStandsInThem) {
  Floor(&GrowthPrefabs::OfficeFloor, {0, 0, 0});
  Floor(&GrowthPrefabs::ShowerFloor, {10, 0, 0});
  SceneObject& p = VisitPrefabs::Player(*scene, nullptr);
  GrowthPrefabs::AttachPlayerParts(p);
  p.GetTransform().SetPosition({-20, 0, 0});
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

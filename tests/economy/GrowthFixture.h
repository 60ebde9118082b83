#pragma once
// A small gym for purchases: save system, wallet, game manager, label manager, the camera on its
// follow rig, and a player that can stand on spots. Frames are one physics step long.
#include <string>

#include "content/prefabs/GrowthPrefabs.h"
#include "content/prefabs/GymPrefabs.h"
#include "content/prefabs/VisitPrefabs.h"
#include "support/GymFixture.h"
#include "economy/GameProgressionManager.h"
#include "economy/Label.h"
#include "economy/LabelManager.h"
#include "economy/LabelText.h"
#include "economy/PurchareArea.h"
#include "economy/UnclokArea.h"
#include "platform/anim/Tweens.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/FollowRig.h"
#include "platform/ui/Joystick.h"
#include "player/CameraHolder.h"
#include "player/Mover.h"
#include "player/PlayerController.h"

class GrowthFixture : public GymFixture {
 protected:
  GrowthFixture() { MakeLabels(); }

  // The game's price labels of every kind.
  void MakeLabels() {
    SceneObject& o = GrowthPrefabs::PriceLabels(*scene, nullptr);
    labels = o.GetComponent<LabelManager>();
    engine.Place(o);
  }

  // The game's camera on its follow rig (following `follow` when given, else the player it finds)
  // and the holder that flies it, quicker than the game's so the tests stay short.
  void MakeCamera(SceneObject* follow = nullptr) {
    SceneObject& cam = GymPrefabs::MainCamera(*scene, nullptr);
    rig = cam.GetComponent<FollowRig>();
    if (follow) rig->target = follow;
    engine.Place(cam);
    SceneObject& h = GrowthPrefabs::CameraHolder(*scene, nullptr);
    holder = h.GetComponent<CameraHolder>();
    Wire(h);
    holder->m_CameraMoveTime = 0.5f;
    holder->m_CameraMoveDelayForward = 0.1f;
    engine.Place(h);
  }

  // The game's player with the parts the game gives it for buying, bags, mats and the floor zones,
  // steered with the HUD's stick. Dormant until Place.
  SceneObject& MakePlayer(glm::vec3 at) {
    SceneObject& p = VisitPrefabs::Player(*scene, nullptr);
    GrowthPrefabs::AttachPlayerParts(p);
    p.GetTransform().SetPosition(at);
    mover = p.GetComponent<Mover>();
    payer = p.GetComponent<UnclokArea>();
    controller = p.GetComponent<PlayerController>();
    Wire(p);
    player = &p;
    return p;
  }

  // The game's purchase spot with its own entity and (optionally) the game's built object, as a child.
  PurchareArea& MakeSpot(const std::string& id, glm::vec3 at, float cost, bool withObject = true,
                         SceneObject* parent = nullptr) {
    SceneObject& s = GrowthPrefabs::PurchaseSpot(*scene, parent);
    s.SetName(id);
    s.GetTransform().SetPosition(at);
    s.GetComponent<SaveableEntity>()->SetUniqueIdentifier(id);
    auto& spot = *s.GetComponent<PurchareArea>();
    spot.m_PurchareCost = cost;
    if (withObject) {
      SceneObject& built = GrowthPrefabs::BuiltObject(*scene, &s);
      built.SetName(id + "Machine");
      spot.m_UnlockObject = &built;
    }
    Wire(s);
    return spot;
  }

  // The game's group of spots, saved under `id`; dormant until placed.
  SceneObject& MakeGroup(const std::string& id) {
    SceneObject& g = GrowthPrefabs::UnlockGroup(*scene, nullptr);
    g.SetName(id);
    g.GetComponent<SaveableEntity>()->SetUniqueIdentifier(id);
    return g;
  }
  // The game's progression manager, its flights quicker than the game's so the tests stay short;
  // dormant until placed.
  GameProgressionManager& MakeProgression() {
    auto& m = *GrowthPrefabs::ProgressionManager(*scene, nullptr).GetComponent<GameProgressionManager>();
    m.m_CameraMoveTime = 0.5f;
    m.m_CameraMoveDelayForward = 0.3f;
    Wire(m.Object());
    return m;
  }

  std::string LabelOf(PurchareArea& spot) {
    auto* lt = spot.ReturnLabel() ? spot.ReturnLabel()->Object().GetComponentInChildren<LabelText>(true) : nullptr;
    return lt && lt->m_Text ? lt->m_Text->text : "<none>";
  }

  LabelManager* labels = nullptr;
  FollowRig* rig = nullptr;
  CameraHolder* holder = nullptr;
  SceneObject* player = nullptr;
  Mover* mover = nullptr;
  UnclokArea* payer = nullptr;
  PlayerController* controller = nullptr;
};

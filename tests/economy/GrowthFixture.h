#pragma once
// A small gym for purchases: save system, wallet, game manager, label manager, the camera on its
// follow rig, and a player that can stand on spots. Frames are one physics step long.
#include <string>

#include "content/SceneServices.h"
#include "core/GameFixture.h"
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

class GrowthFixture : public GameFixture {
 protected:
  static constexpr float kStep = Time::kPhysicsStep;

  GrowthFixture() {
    Orvale::remoteConfig.InterstitialFromLevel = 1;
    wrapper = &MakeSaveSystem();
    SceneObject& w = Entity("wallet");
    wallet = &Wallet(w, wrapper);
    engine.Place(w);
    SceneObject& g = Entity("game");
    gm = &g.AddComponent<GameManager>();
    gm->m_SavingWrapper = wrapper;
    gm->m_SaveableEntity = g.GetComponent<SaveableEntity>();
    gm->m_SaveProgression = wallet;
    engine.Place(g);
    MakeLabels();
  }

  void Steps(int n) { Frames(n, kStep); }
  void StepSeconds(double s) { Steps(static_cast<int>(s / kStep + 0.5)); }

  void MakeLabels() {
    SceneObject& o = scene->CreateObject("Labels");
    labels = &o.AddComponent<LabelManager>();
    labels->m_PrefebLabels.push_back({LabelEnum::UnlockAreaLabel, [](Scene& s, SceneObject* parent) -> SceneObject& {
                                        SceneObject& l = s.CreateObject("PriceLabel", parent);
                                        l.AddComponent<Label>();
                                        auto& text = l.AddComponent<Text>();
                                        auto& lt = l.AddComponent<LabelText>();
                                        lt.m_Text = &text;
                                        lt.m_TextObject = &l;
                                        return l;
                                      }});
    engine.Place(o);
  }

  // Hands the stick, the camera rig, the save system and the wallet to every object of the scene that uses them and has none, as
  // the game's scene builder does once the level is built.
  void WireServices() {
    SceneServices services;
    services.joystick = joystick;
    services.cameraRig = rig;
    services.savingWrapper = wrapper;
    services.wallet = wallet;
    services.gameManager = gm;
    for (auto& root : scene->Roots()) services.Wire(*root);
  }

  // The camera on its follow rig and the holder that flies it; the joystick of the movement lock.
  void MakeCamera(SceneObject* follow = nullptr) {
    SceneObject& cam = scene->CreateObject("MainCamera");
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>();
    rig = &cam.AddComponent<FollowRig>();
    rig->target = follow;
    engine.Place(cam);
    SceneObject& h = scene->CreateObject("CameraHolder");
    holder = &h.AddComponent<CameraHolder>();
    holder->m_CameraBrain = rig;
    holder->m_CameraMoveTime = 0.5f;
    holder->m_CameraMoveDelayForward = 0.1f;
    engine.Place(h);
  }

  // The player: a mover, a standing collider and the payer. Dormant until Place.
  SceneObject& MakePlayer(glm::vec3 at) {
    SceneObject& p = scene->CreateObject("Player");
    p.SetTag("Player");
    p.GetTransform().SetPosition(at);
    mover = &p.AddComponent<Mover>();
    auto& c = p.AddComponent<Collider>();
    c.shape = Collider::Shape::Circle;
    c.radius = 0.4f;
    c.motion = Collider::Motion::Moving;
    payer = &p.AddComponent<UnclokArea>();
    payer->m_SpawnTimeMoneyMax = 0.06f;
    payer->m_SaveProgression = wallet;
    payer->m_SavingWrapper = wrapper;
    SceneObject& stick = scene->CreateObject("Joystick", &p);
    joystick = &stick.AddComponent<Joystick>();
    controller = &p.AddComponent<PlayerController>();
    controller->m_FloytingJoystick = joystick;
    controller->m_Mover = mover;
    controller->m_GameManager = gm;
    player = &p;
    return p;
  }

  // A spot with its collider, its own entity and (optionally) the object it builds, as a child.
  PurchareArea& MakeSpot(const std::string& id, glm::vec3 at, float cost, bool withObject = true,
                         SceneObject* parent = nullptr) {
    SceneObject& s = scene->CreateObject(id, parent);
    s.SetTag("UnlockArea");
    s.GetTransform().SetPosition(at);
    s.AddComponent<SaveableEntity>().SetUniqueIdentifier(id);
    auto& c = s.AddComponent<Collider>();
    c.size = {1.5f, 1.5f};
    auto& spot = s.AddComponent<PurchareArea>();
    spot.m_PurchareCost = cost;
    spot.m_SavingWrapper = wrapper;
    spot.m_SaveableEntity = s.GetComponent<SaveableEntity>();
    if (withObject) {
      SceneObject& built = scene->CreateObject(id + "Machine", &s);
      built.SetActive(false);
      spot.m_UnlockObject = &built;
    }
    return spot;
  }

  int Money() const { return wallet->m_Money; }
  std::string Record(const std::string& id) { return store->GetString(id, ""); }
  std::string LabelOf(PurchareArea& spot) {
    auto* lt = spot.ReturnLabel() ? spot.ReturnLabel()->Object().GetComponentInChildren<LabelText>(true) : nullptr;
    return lt && lt->m_Text ? lt->m_Text->text : "<none>";
  }

  Tweens tweens{engine};
  PhysicsWorld physics{engine};
  SavingWrapper* wrapper = nullptr;
  SaveProgression* wallet = nullptr;
  GameManager* gm = nullptr;
  LabelManager* labels = nullptr;
  FollowRig* rig = nullptr;
  CameraHolder* holder = nullptr;
  SceneObject* player = nullptr;
  Mover* mover = nullptr;
  UnclokArea* payer = nullptr;
  Joystick* joystick = nullptr;
  PlayerController* controller = nullptr;
};

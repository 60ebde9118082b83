/*
 * Builds the objects of the growing gym (spots, doors, floors, tutorial, money bag and reward
 * panel) out of shared meshes and components. A builder takes a scene and a parent, makes a root
 * object, adds its components and hands them the sibling objects they work on, then returns the
 * root. RegisterGrowthPrefabs puts the builders under the names by which LevelFile makes them, and
 * the GrowthPrefabs methods offer most of them to code directly. The visit prefabs have to be
 * registered before the starting money is built, because that builder asks LevelFile for a bundle
 * by name. Parts that wait for a later moment are created switched off, with their wiring already
 * done.
 */
#include "content/prefabs/GrowthPrefabs.h"
#include "content/prefabs/DecorKit.h"
#include "content/prefabs/VisitKit.h"
#include "content/prefabs/Localized.h"
#include "publisher/Orvale.h"

#include <string>
#include <utility>
#include <vector>

#include "content/ComponentTypes.h"
#include "content/LevelFile.h"
#include "content/prefabs/GrowthKit.h"
#include "content/prefabs/PanelWidgets.h"
#include "content/prefabs/VisitPrefabs.h"
#include "content/prefabs/ZoneRing.h"
#include "core/SaveableEntity.h"
#include "customers/ReceptionDesk.h"
#include "customers/TrainingArea.h"
#include "core/SaveProgression.h"
#include "core/SavingWrapper.h"
#include "economy/ActivateReward.h"
#include "economy/BagImageGlow.h"
#include "economy/BagUiGlow.h"
#include "economy/BuildSurfaceNavmesh.h"
#include "economy/FixedRotation.h"
#include "economy/GameProgressionManager.h"
#include "economy/IsAdRewardWorking.h"
#include "economy/RewardedVideo.h"
#include "economy/Label.h"
#include "economy/LabelManager.h"
#include "economy/LabelText.h"
#include "economy/Money.h"
#include "economy/MoneyUISpawner.h"
#include "economy/PurchareArea.h"
#include "economy/Reward.h"
#include "economy/RewardAnimation.h"
#include "economy/RewardButton.h"
#include "economy/RewardManager.h"
#include "economy/RewardPanel.h"
#include "economy/UnclokArea.h"
#include "economy/UnlockParticals.h"
#include "economy/UnlockPurchares.h"
#include "economy/Unlockobecjtcount.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Scene.h"
#include "platform/nav/NavObstacle.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Widgets.h"
#include "player/ActivateRugPlane.h"
#include "player/ArrowAnimation.h"
#include "player/CameraFollow.h"
#include "player/CameraHolder.h"
#include "player/CameraTransition.h"
#include "player/CharacterController.h"
#include "economy/DisableWall.h"
#include "player/Door.h"
#include "player/MoneyTutorialAnimation.h"
#include "player/Mover.h"
#include "player/PlayerZoneSwitcher.h"
#include "player/PressMeAnimation.h"
#include "player/RugPlane.h"
#include "player/TriggerEnter.h"
#include "player/Tutorial.h"
#include "player/TutorialManager.h"
#include "player/Tutorials.h"

namespace {

// The collider's centre is raised by half its height so that it stands on the object's origin:
// with the default height of 2 the centre is at y 1 and the zone runs from 0 to 2, not half of it
// under the floor.
Collider& Zone(SceneObject& o, glm::vec2 size, float height = 2) {
  auto& c = o.AddComponent<Collider>();
  c.size = size;
  c.height = height;
  c.center = {0, height / 2, 0};
  return c;
}

// ---- interface pieces ----

RectTransform& Rect(SceneObject& o, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  // The one anchor is passed for both corners, so the rect is pinned to a single point of its
  // parent and keeps the size given instead of stretching with the parent.
  return RectTransform::AddTo(o, anchor, anchor, position, size);
}

// A picture or a few words centred on a place of their parent, drawn with the panels' widgets.
Image& Picture(Scene& s, const std::string& name, SceneObject& parent, glm::vec2 position, glm::vec2 size,
               glm::vec4 color, const char* sprite = "") {
  return PanelWidgets::Picture(s, name, parent, {0.5f, 0.5f}, position, size, color, sprite);
}

// Words that need translating are wrapped by the caller in Localized with a key; only fixed signs
// such as the close button's X, or texts a component rewrites, are used as they come from here.
Text& Words(Scene& s, const std::string& name, SceneObject& parent, glm::vec2 position, glm::vec2 size,
            const std::string& text, float fontSize, glm::vec4 color = glm::vec4(1)) {
  return PanelWidgets::Caption(s, name, parent, position, size, text, fontSize, color);
}

// Serves both as writing on light pills and as the dark back of the price sign, so a change here
// moves both. The panel's status line takes the same colour at a lower alpha.
constexpr glm::vec4 kInk{0.16f, 0.18f, 0.32f, 0.85f};
constexpr glm::vec4 kGold{1.0f, 0.78f, 0.16f, 1};
// The starting money: eight bundles of two coins.
constexpr int kStartingBundles = 8;
// Eight bundles of two make 16 coins in all. That total has to cover the first purchase, so a
// lower count or value must be weighed against that price.
constexpr int32_t kStartingBundleValue = 2;

// ---- price labels ----

struct LabelLook {
  // Goes into the sign's Label and is also the key of its entry in LabelManager, so that a spot
  // asking for a kind by its m_LabenEnum and the sign made for it speak of the same thing.
  LabelEnum kind;
  const char* caption;  // localisation key
  // Fills the pill behind the caption. The caption is written in dark kInk, so this needs to stay
  // a light or bright colour to be readable.
  glm::vec4 color;
};

// One row per kind of sign, turned into LabelManager templates by AddPriceLabelTemplates. A spot
// with a new LabelEnum value needs a row here and its caption key in the translations, or there is
// no template for it.
const std::vector<LabelLook>& PriceLabelLooks() {
  static const std::vector<LabelLook> looks = {
      {LabelEnum::UnlockAreaLabel, "label.new_area", {0.54f, 0.87f, 0.77f, 1}},
      {LabelEnum::UnlockBenchPressLabel, "label.bench_press", {1.0f, 0.48f, 0.44f, 1}},
      {LabelEnum::UnlockShowerLabel, "label.shower", {0.43f, 0.73f, 1.0f, 1}},
      {LabelEnum::UnlockTredMilLabel, "label.treadmill", {1.0f, 0.81f, 0.33f, 1}},
      {LabelEnum::UnlockDumbelBenchLabel, "label.dumbbells", {0.7f, 0.66f, 0.91f, 1}},
      {LabelEnum::UnlockPullUpLabel, "label.pull_up_bar", {0.38f, 0.78f, 0.45f, 1}},
      {LabelEnum::UnlockBicycleLabel, "label.bike", {1.0f, 0.59f, 0.75f, 1}},
      {LabelEnum::UnlcokBackMachineLabel, "label.back_machine", {0.25f, 0.75f, 0.78f, 1}},
      {LabelEnum::ReceptionPurchareLabel, "label.hire_receptionist", {0.43f, 0.73f, 1.0f, 1}},
      {LabelEnum::TrainerPurchareLabel, "label.hire_trainer", {0.43f, 0.73f, 1.0f, 1}},
      {LabelEnum::RepairmanPurchareLabel, "label.hire_plumber", {0.43f, 0.73f, 1.0f, 1}},
  };
  return looks;
}

// A price sign over a spot: a caption, a coin and the amount still owed, which pulses
// when a payment lands.
SceneObject& PriceLabel(Scene& s, SceneObject* parent, const LabelLook& look) {
  // The root carries the logic (Label, FixedRotation, LabelText) and the child Sign carries the
  // canvas, so the sign can have its own offset and tiny scale without touching the root's
  // transform.
  SceneObject& root = s.CreateObject("PriceLabel", parent);
  root.AddComponent<Label>().m_LabelEnum = look.kind;
  root.AddComponent<FixedRotation>();
  SceneObject& sign = s.CreateObject("Sign", &root);
  // The sign hangs a little above the front of the spot, so the player standing on it still sees it.
  sign.GetTransform().SetLocalPosition({0, 0.6f, -0.2f});
  // Turns canvas units into world units: 220 x 200 becomes 2.2 x 2.0, as wide as the marker of the
  // spot below it.
  sign.GetTransform().SetLocalScale(glm::vec3(0.01f));
  sign.AddComponent<Canvas>().worldSpace = true;
  sign.AddComponent<RectTransform>().sizeDelta = {220, 200};
  Picture(s, "Caption", sign, {0, 62}, {220, 52}, look.color, "pill");
  Localized(Words(s, "CaptionText", sign, {0, 62}, {210, 48}, "", 26, kInk), look.caption);
  Picture(s, "Back", sign, {0, -6}, {210, 86}, kInk, "pill");
  Picture(s, "Coin", sign, {-64, -6}, {54, 54}, kGold, "circle");
  // The amount sits right of centre to leave room for the coin. Its box runs from -46 to 94, the
  // coin from -91 to -37 and the pill from -105 to 105, so wider numbers need a smaller font or a
  // wider pill. The text is left for LabelText to fill.
  SceneObject& amount = s.CreateObject("Amount", &sign);
  Rect(amount, {0.5f, 0.5f}, {24, -6}, {140, 80});
  auto& text = amount.AddComponent<Text>();
  text.fontSize = 54;
  auto& lt = root.AddComponent<LabelText>();
  lt.m_Text = &text;
  lt.m_TextObject = &amount;
  return root;
}

// ---- the spots and what they build ----

SceneObject& ConfettiBurst(Scene& s, SceneObject* parent) {
  SceneObject& o = s.CreateObject("UnlockConfetti", parent);
  auto& e = o.AddComponent<ParticleEmitter>(ParticleEmitter::Preset::Confetti);
  // The burst goes off as soon as the emitter starts. Spot therefore passes this function on as a
  // prefab to be made when wanted, while BuiltObject and RoomFloor make it at once but switched
  // off.
  e.playOnStart = true;
  return o;
}

// Both kinds of spot share everything but the mesh, the price and the sign. The zone is 2.8 wide
// and the marker 2.2, so paying begins 0.3 outside the marker on each side.
SceneObject& Spot(Scene& s, SceneObject* parent, bool worker) {
  const GrowthKit& k = GrowthKit::Get();
  SceneObject& root = s.CreateObject(worker ? "HireSpot" : "PurchaseSpot", parent);
  root.SetTag("UnlockArea");
  root.AddComponent<SaveableEntity>();
  // The zone reaches a little past the marker, to the outline drawn round it: a player who stops
  // with a foot on the marker's edge pays.
  ZoneRing::Attach(s, Zone(root, {2.8f, 2.8f}), kGold);
  auto& spot = root.AddComponent<PurchareArea>();
  spot.m_PurchareCost = worker ? 400.0f : 100.0f;
  // Whichever kind is set here must have a row in PriceLabelLooks, since that is where the sign's
  // look and caption come from.
  spot.m_LabenEnum = worker ? LabelEnum::ReceptionPurchareLabel : LabelEnum::UnlockAreaLabel;
  spot.m_Particals = &ConfettiBurst;
  SceneObject& marker = GrowthKit::Solid(s, "Marker", &root, worker ? k.workerSpot : k.spot, k.marker, {}, 0, false);
  // PurchareArea learns of its visible children only through this list, the marker here and the
  // coin icon below. A further child that should go away with them has to be added as well.
  spot.m_DisableObjectTargets.emplace_back(&marker);
  // A coin with a plus over the spot: pay coins in here to get something.
  spot.m_DisableObjectTargets.emplace_back(&DecorKit::Icon(s, &root, DecorKit::CoinPlusIcon(), {0, 2.5f, 0}, 1.5f));
  return root;
}

// What a spot builds when the level names nothing else: a crate that drops into place with a burst
// of confetti and is walked round.
SceneObject& BuiltObject(Scene& s, SceneObject* parent) {
  const GrowthKit& k = GrowthKit::Get();
  SceneObject& root = s.CreateObject("Built", parent);
  GrowthKit::Solid(s, "Crate", &root, k.crate, k.palette);
  // Half of the crate's sides, which are 1.0 each. A crate mesh of another size needs this changed
  // with it.
  root.AddComponent<BuildSurfaceNavmesh>().m_NavMeshSurface = {0.5f, 0.5f, 0.5f};
  SceneObject& burst = ConfettiBurst(s, &root);
  // The burst is switched off separately from the root. Otherwise it would play the moment the
  // root is shown, rather than when UnlockParticals, which holds it, turns it on.
  burst.SetActive(false);
  root.AddComponent<UnlockParticals>().m_UnlockParticals = &burst;
  // The object exists from the start but stays hidden until something activates it, so whoever
  // places it in a level must also name what reveals it.
  root.SetActive(false);
  return root;
}

SceneObject& RoomFloor(Scene& s, SceneObject* parent) {
  const GrowthKit& k = GrowthKit::Get();
  SceneObject& root = s.CreateObject("RoomFloor", parent);
  root.GetTransform().SetLocalScale({8, 1, 8});
  // The plane is 1 x 1 and gets its 8 x 8 from the root. It lies 0.01 above the ground so that the
  // two surfaces don't flicker through each other; the root's y scale stays 1 to keep that gap.
  auto& floor = GrowthKit::Solid(s, "Tiles", &root, k.roomFloor, k.shower, {0, 0.01f, 0}, 0, false);
  // Four repeats over 8 units make each repeat 2 units wide. The scale is set on this renderer
  // because the shower material is shared with other floors. Resize the root and this has to
  // follow, or the tiles stretch.
  floor.GetComponent<MeshRenderer>()->textureScale = {4, 4};
  SceneObject& burst = ConfettiBurst(s, &root);
  burst.SetActive(false);
  root.AddComponent<UnlockParticals>().m_UnlockParticals = &burst;
  root.SetActive(false);
  return root;
}

// Draws nothing itself: it is a root with a saved identity for UnlockPurchares to work on.
SceneObject& Group(Scene& s, SceneObject* parent) {
  SceneObject& root = s.CreateObject("UnlockGroup", parent);
  root.AddComponent<SaveableEntity>();
  root.AddComponent<UnlockPurchares>();
  return root;
}

SceneObject& SinkingWall(Scene& s, SceneObject* parent) {
  SceneObject& root = s.CreateObject("SinkingWall", parent);
  root.SetLayer(8);
  // The walls take their pictures in turn, so that the hall's sides are not all alike.
  static int walls = 0;
  // The counter runs on for as long as the program does and is never reset, so a wall's picture
  // depends on how many walls were built before it, and the index passed to PartitionWall keeps
  // growing.
  GrowthKit::Solid(s, "Wall", &root, DecorKit::PartitionWall(walls++), VisitKit::Palette(), {}, 0, false);
  // Nobody walks through a standing wall; the room behind it opens when it has sunk.
  auto& block = root.AddComponent<NavObstacle>();
  block.size = {4.0f, 1.5f, 0.5f};
  root.AddComponent<DisableWall>();
  return root;
}

// ---- doors, mats and floors ----

ControllerPtr DoorController() {
  // Built on the first call and then shared by all doors; each door has its own Animator to keep
  // its own state. The clips find the leaves by the child names LeafLeft and LeafRight, so
  // renaming those children in EntranceDoor stops the door from moving.
  static const ControllerPtr controller = [] {
    auto open = std::make_shared<AnimationClip>("Open", 0.35f, false);
    // The right leaf is the left one turned by 180, so its angles are 180 and 180 + 95 = 275 where
    // the left has 0 and -95. Both leaves thus swing to the same side, 5 degrees past square.
    open->Key("LeafLeft", ClipProperty::LocalEulerAngles, 0, {0, 0, 0})
        .Key("LeafLeft", ClipProperty::LocalEulerAngles, 0.35f, {0, -95, 0})
        .Key("LeafRight", ClipProperty::LocalEulerAngles, 0, {0, 180, 0})
        .Key("LeafRight", ClipProperty::LocalEulerAngles, 0.35f, {0, 275, 0});
    auto close = std::make_shared<AnimationClip>("Close", 0.45f, false);
    // Starts at the angles on which Open ends and ends at those the prefab is built with, so a
    // full open and close brings the leaves back exactly to where they began.
    close->Key("LeafLeft", ClipProperty::LocalEulerAngles, 0, {0, -95, 0})
        .Key("LeafLeft", ClipProperty::LocalEulerAngles, 0.45f, {0, 0, 0})
        .Key("LeafRight", ClipProperty::LocalEulerAngles, 0, {0, 275, 0})
        .Key("LeafRight", ClipProperty::LocalEulerAngles, 0.45f, {0, 180, 0});
    auto c = std::make_shared<AnimatorController>();
    c->AddTrigger("Open").AddTrigger("Close");
    // Has no clip, so the leaves keep the pose EntranceDoor gave them. No transition leads back
    // here: after its first use a closed door rests at the end of Close, which is the same pose.
    c->AddState("Closed");
    c->AddState("Open", open);
    c->AddState("Close", close);
    c->defaultState = "Closed";
    c->AddTransition("", "Open").When("Open");
    c->AddTransition("", "Close").When("Close");
    return ControllerPtr(c);
  }();
  return controller;
}

SceneObject& EntranceDoor(Scene& s, SceneObject* parent) {
  const GrowthKit& k = GrowthKit::Get();
  SceneObject& root = s.CreateObject("EntranceDoor", parent);
  GrowthKit::Solid(s, "Frame", &root, k.doorFrame, k.palette, {}, 0, false);
  // The leaf mesh has its hinge at x 0 and reaches to 1.4. Placed at -1.45, the inner edge of the
  // post, it ends at -0.05; the right leaf, turned by 180, runs from 1.45 to 0.05. Moving a post
  // means moving the hinge as well.
  GrowthKit::Solid(s, "LeafLeft", &root, k.doorLeaf, k.palette, {-1.45f, 0, 0}, 0, false);
  GrowthKit::Solid(s, "LeafRight", &root, k.doorLeaf, k.palette, {1.45f, 0, 0}, 180, false);
  Zone(root, {3.0f, 2.4f});
  auto& animator = root.AddComponent<Animator>();
  // The Animator sits on the root, above both leaves, because the clips name the leaves as its
  // children.
  animator.SetController(DoorController());
  root.AddComponent<Door>().m_Animator = &animator;
  return root;
}

SceneObject& Mat(Scene& s, SceneObject* parent) {
  const GrowthKit& k = GrowthKit::Get();
  SceneObject& root = s.CreateObject("Mat", parent);
  root.SetTag("RugPlane");
  GrowthKit::Solid(s, "Rug", &root, k.mat, k.palette, {}, 0, false);
  // Covers exactly the 1.2 x 2.0 of the mat's mesh; the two sizes are set apart and must be
  // changed together.
  Zone(root, {1.2f, 2.0f}, 0.5f);
  root.AddComponent<RugPlane>();
  return root;
}

SceneObject& FloorZone(Scene& s, SceneObject* parent, const char* name, const char* tag,
                       const std::shared_ptr<Material>& material) {
  const GrowthKit& k = GrowthKit::Get();
  SceneObject& root = s.CreateObject(name, parent);
  root.SetTag(tag);
  root.GetTransform().SetLocalScale({8, 1, 6});
  // At 0.012 it lies just above a RoomFloor's 0.01, so where the two overlap the zone's floor is
  // the one seen.
  auto& floor = GrowthKit::Solid(s, "Tiles", &root, k.zone, material, {0, 0.012f, 0}, 0, false);
  // Four by three repeats over 8 x 6 units give tiles 2 units wide both ways, the same size as on
  // RoomFloor.
  floor.GetComponent<MeshRenderer>()->textureScale = {4, 3};
  // The zone is 1 x 1 like the plane, in the root's own units, so that the root's scale sizes the
  // floor and its trigger together.
  Zone(root, {1, 1}, 0.5f);
  return root;
}

SceneObject& Trigger(Scene& s, SceneObject* parent) {
  SceneObject& root = s.CreateObject("Trigger", parent);
  Zone(root, {2, 2});
  root.AddComponent<TriggerEnter>();
  return root;
}

// ---- systems ----

SceneObject& Progression(Scene& s, SceneObject* parent) {
  SceneObject& root = s.CreateObject("GameProgressionManager", parent);
  auto& m = root.AddComponent<GameProgressionManager>();
  m.m_CameraMoveTime = 0.9f;
  m.m_CameraMoveDelayForward = 0.6f;
  return root;
}

SceneObject& Holder(Scene& s, SceneObject* parent) {
  SceneObject& root = s.CreateObject("CameraHolder", parent);
  auto& h = root.AddComponent<CameraHolder>();
  h.m_CameraMoveTime = 0.9f;
  h.m_CameraMoveDelayForward = 0.25f;
  return root;
}

SceneObject& Transition(Scene& s, SceneObject* parent) {
  SceneObject& root = s.CreateObject("CameraTransition", parent);
  root.AddComponent<CameraTransition>();
  return root;
}

SceneObject& PriceLabelManager(Scene& s, SceneObject* parent) {
  SceneObject& root = s.CreateObject("PriceLabels", parent);
  GrowthPrefabs::AddPriceLabelTemplates(root.AddComponent<LabelManager>());
  return root;
}

SceneObject& UnlockCount(Scene& s, SceneObject* parent) {
  SceneObject& root = s.CreateObject("UnlockCount", parent);
  // The canvas is the whole screen; the counter is a small pill in its top-left corner.
  root.AddComponent<Canvas>().sortingOrder = 5;
  SceneObject& pill = s.CreateObject("Counter", &root);
  // Anchored at the top-left corner, with the centre 190 in and 90 down. At 320 x 70 the pill
  // leaves 30 free at the left and 55 at the top.
  Rect(pill, {0, 1}, {190, -90}, {320, 70});
  auto& back = pill.AddComponent<Image>();
  back.color = {0.1f, 0.12f, 0.25f, 0.8f};
  back.sprite = "pill";
  // The sentence contains a number, so it is fetched here with a zero filled in rather than bound
  // to a key through Localized. Unlockobecjtcount gets the Text to write later counts into.
  Text& text = Words(s, "Text", pill, {0, 0}, {300, 60}, Orvale::GetLocalizedText("hud.unlocked_object", "0"), 30);
  root.AddComponent<Unlockobecjtcount>().m_UnlockObjectText = &text;
  return root;
}

// ---- tutorial ----

SceneObject& Arrow(Scene& s, SceneObject* parent) {
  const GrowthKit& k = GrowthKit::Get();
  SceneObject& root = s.CreateObject("TutorialArrow", parent);
  root.GetTransform().SetLocalPosition({0, 2.2f, 0});
  GrowthKit::Solid(s, "Arrow", &root, k.arrow, k.marker, {}, 0, false);
  auto& a = root.AddComponent<ArrowAnimation>();
  a.m_MovePosition = {0, 2.8f, 0};
  return root;
}

SceneObject& Step(Scene& s, SceneObject* parent) {
  SceneObject& root = s.CreateObject("TutorialStep", parent);
  Zone(root, {2.4f, 2.4f});
  root.AddComponent<Tutorial>();
  // The arrow is a child of the step, so it appears and disappears with it and needs no switch of
  // its own.
  Arrow(s, &root);
  return root;
}

SceneObject& Manager(Scene& s, SceneObject* parent) {
  SceneObject& root = s.CreateObject("Tutorial", parent);
  root.AddComponent<SaveableEntity>();
  root.AddComponent<TutorialManager>();
  return root;
}

// The newcomer's first coins: bundles the player picks up like any money on the floor, enough for
// the first purchase.
SceneObject& StartingMoney(Scene& s, SceneObject* parent) {
  SceneObject& root = s.CreateObject("StartingMoney", parent);
  auto& anim = root.AddComponent<MoneyTutorialAnimation>();
  for (int i = 0; i < kStartingBundles; ++i) {
    // Needs the name MoneyBundle to be registered already, and a Money component on that prefab's
    // root, which is used below without a check.
    SceneObject& bundle = LevelFile::MakePrefab("MoneyBundle", s, &root);
    bundle.SetName("Bundle" + std::to_string(i));
    // Two rows of four, centred on x: the columns are at -1.05, -0.35, 0.35 and 1.05, the rows at
    // z 0 and 0.8. Bundle 5, for example, is in column 1 of row 1, at (-0.35, 0, 0.8), turned by
    // 35 degrees.
    bundle.GetTransform().SetLocalPosition({(i % 4) * 0.7f - 1.05f, 0, (i / 4) * 0.8f});
    bundle.GetTransform().SetLocalEulerAngles({0, i * 7.0f, 0});
    bundle.GetComponent<Money>()->SetMoneyValue(kStartingBundleValue);
    // The bundles start hidden and are listed in the order they were made; showing them is left to
    // MoneyTutorialAnimation.
    bundle.SetActive(false);
    anim.m_Money.emplace_back(&bundle);
  }
  return root;
}

SceneObject& ControlHint(Scene& s, SceneObject* parent) {
  SceneObject& root = s.CreateObject("ControlHint", parent);
  root.AddComponent<Canvas>().sortingOrder = 20;
  // Whether the player has moved yet is kept with the game, under the hint's own name.
  root.AddComponent<SaveableEntity>().SetUniqueIdentifier("ControlHint");
  SceneObject& hint = s.CreateObject("Hint", &root);
  Rect(hint, {0.5f, 0.25f}, {0, 0}, {640, 260});
  Picture(s, "Track", hint, {0, 30}, {420, 60}, {1, 1, 1, 0.35f}, "pill");
  Picture(s, "Finger", hint, {0, 30}, {90, 90}, {1, 0.84f, 0.2f, 1}, "circle");
  // A dark backing keeps the white words readable on the light floor.
  Picture(s, "Backing", hint, {0, -70}, {640, 84}, {0.1f, 0.12f, 0.25f, 0.72f}, "pill");
  Localized(Words(s, "Words", hint, {0, -70}, {600, 70}, "", 44), "tutorial.move_hint");
  // Tutorials sits on the root and is given the child Hint, so the hint can be hidden while the
  // component and the saved identity stay active.
  root.AddComponent<Tutorials>().m_Tutorial = &hint;
  return root;
}

// ---- the money bag ----

SceneObject& MoneyBag(Scene& s, SceneObject* parent) {
  const GrowthKit& k = GrowthKit::Get();
  SceneObject& root = s.CreateObject("MoneyBag", parent);
  root.SetTag("Reward");
  Zone(root, {1.6f, 1.6f});
  // The glow is a sibling of the bag, not its child, so it stays on the floor while
  // RewardAnimation moves the bag. The animation reaches it through m_Glow.
  SceneObject& glow = GrowthKit::Solid(s, "Glow", &root, k.bagGlow, k.marker, {}, 0, false);
  SceneObject& visual = GrowthKit::Solid(s, "Bag", &root, k.bag, k.palette);
  auto& anim = visual.AddComponent<RewardAnimation>();
  anim.m_MovePosition = {0, 0.35f, 0};
  anim.m_Glow = &glow;
  // A play sign over the bag: the money comes with a video.
  DecorKit::Icon(s, &root, DecorKit::PlayIcon(), {0, 2.0f, 0}, 1.4f);
  root.AddComponent<Reward>().m_RewardAnimation = &anim;
  return root;
}

SceneObject& Rewards(Scene& s, SceneObject* parent) {
  SceneObject& root = s.CreateObject("RewardManager", parent);
  auto& manager = root.AddComponent<RewardManager>();
  // The manager gets the builder and not a finished bag, so no bag is in the scene until one is
  // made from it.
  manager.m_MoneyBag = LevelFile::Checked("prefab MoneyBag", &MoneyBag);
  // The same RewardedVideo object is given to the manager, the panel, its status light and the
  // player, so all of them see one state. Only its address is kept, so it must outlive the scene.
  manager.m_RewardedVideo = &RewardedVideo::Publisher();
  return root;
}

SceneObject& SpawnPoint(Scene& s, SceneObject* parent) {
  SceneObject& root = s.CreateObject("RewardSpawnPoint", parent);
  // The object has no mesh and no component of its own: its place and this tag are all there is to
  // find it by.
  root.SetTag("RewardSpawnPositions");
  return root;
}

SceneObject& Panel(Scene& s, SceneObject* parent) {
  SceneObject& root = s.CreateObject("RewardPanel", parent);
  root.AddComponent<Canvas>().sortingOrder = 40;
  Rect(root, {0.5f, 0.5f}, {0, 0}, {1080, 1920});
  // RewardPanel is on the root and only the child Open is hidden at the end, so the component
  // stays active and is able to open the panel.
  auto& panel = root.AddComponent<RewardPanel>();
  panel.m_RewardedVideo = &RewardedVideo::Publisher();

  SceneObject& open = s.CreateObject("Open", &root);
  Rect(open, {0.5f, 0.5f}, {0, 0}, {1080, 1920});
  SceneObject& dim = s.CreateObject("Background", &open);
  // Larger than the 1080 x 1920 layout by 660 at each side and 540 at top and bottom, so that the
  // dimming still reaches the edges on screens of another shape.
  Rect(dim, {0.5f, 0.5f}, {0, 0}, {2400, 3000});
  dim.AddComponent<Image>().color = {0.05f, 0.06f, 0.14f, 0.6f};
  // The group is on the background alone, so the dimming can fade without fading the window, which
  // is its sibling.
  auto& fade = dim.AddComponent<CanvasGroup>();

  SceneObject& window = s.CreateObject("Window", &open);
  Rect(window, {0.5f, 0.5f}, {0, 0}, {820, 980});
  auto& card = window.AddComponent<Image>();
  card.sprite = "rounded";
  card.color = {1, 1, 1, 1};
  Picture(s, "Header", window, {0, 420}, {820, 140}, {1.0f, 0.78f, 0.16f, 1}, "rounded");
  Localized(Words(s, "Title", window, {0, 420}, {780, 110}, "", 70, kInk), "reward.title");
  Image& rays = Picture(s, "Rays", window, {0, 90}, {460, 460}, {1.0f, 0.9f, 0.5f, 0.7f}, "star");
  rays.Object().AddComponent<BagUiGlow>();
  Image& glow = Picture(s, "Glow", window, {0, 90}, {340, 340}, {1, 1, 0.8f, 1}, "circle");
  glow.Object().AddComponent<BagImageGlow>().m_Image = &glow;
  Picture(s, "Bag", window, {0, 80}, {230, 250}, kGold, "circle");
  Text& amount = Words(s, "Amount", window, {0, -200}, {700, 110}, "+0", 96, {0.22f, 0.62f, 0.3f, 1});

  Image& watch = Picture(s, "WatchButton", window, {0, -340}, {560, 130}, {0.3f, 0.8f, 0.5f, 1}, "pill");
  Localized(Words(s, "Label", watch.Object(), {0, 0}, {540, 110}, "", 54), "reward.watch_video");
  auto& watchButton = watch.Object().AddComponent<Button>();
  watch.Object().AddComponent<RewardButton>();
  watch.Object().AddComponent<PressMeAnimation>();
  Image& close = Picture(s, "CloseButton", window, {360, 450}, {100, 100}, {1.0f, 0.48f, 0.44f, 1}, "circle");
  Words(s, "X", close.Object(), {0, 0}, {90, 90}, "X", 56);
  auto& closeButton = close.Object().AddComponent<Button>();
  // Whether the video is ready, as a chip of the card under the button: a soft pill with the
  // status dot at its start and the words in the room after it, so a long translation shrinks
  // inside the chip rather than running over the dot.
  Image& chip = Picture(s, "AdLight", window, {0, -436}, {540, 50}, {0.92f, 0.94f, 0.99f, 1}, "pill");
  SceneObject& light = chip.Object();
  // The chip is 540 wide, so its left edge is at -270 and the dot's centre 30 inside it, at -240.
  auto& lightImage = Picture(s, "Dot", light, {-270 + 30, 0}, {20, 20}, {1, 0, 0, 1}, "circle");
  // Centred at 18 and 460 wide, the words run from -212 to 248: 18 clear of the dot's right edge
  // at -230 and 22 short of the chip's end.
  Text& lightText = Words(s, "Status", light, {18, 0}, {460, 40}, "", 24, {kInk.r, kInk.g, kInk.b, 0.75f});
  auto& ad = light.AddComponent<IsAdRewardWorking>();
  ad.m_text = &lightText;
  ad.m_Image = &lightImage;
  ad.m_RewardedVideo = &RewardedVideo::Publisher();

  panel.m_Panel = &open;
  panel.m_UpgradePanel = &window;
  panel.m_Background = &fade;
  panel.m_RewardText = &amount;
  // This and m_WatchButton are the same button on screen, given once as an object and once as its
  // Button component.
  panel.m_FreeButton = &watch.Object();
  panel.m_WatchButton = &watchButton;
  panel.m_CloseButton = &closeButton;
  open.SetActive(false);
  return root;
}

// ---- registration ----

template <class... T>
void RegisterTypes() {
  (ComponentTypes::Register<T>(), ...);
}

}  // namespace

void GrowthPrefabs::AddPriceLabelTemplates(LabelManager& manager) {
  // Templates are only added, never cleared, so filling the same manager twice gives each kind two
  // entries. Each lambda keeps its own copy of the row and builds a fresh sign on every call.
  for (const LabelLook& look : PriceLabelLooks())
    manager.m_PrefebLabels.push_back({look.kind, [look](Scene& s, SceneObject* parent) -> SceneObject& {
                                        return PriceLabel(s, parent, look);
                                      }});
}

SceneObject& GrowthPrefabs::PurchaseSpot(Scene& s, SceneObject* parent, bool hire) { return Spot(s, parent, hire); }
// The leading :: matters here and in the lines like it: without it the name would mean this very
// method, which would call itself without end.
SceneObject& GrowthPrefabs::BuiltObject(Scene& s, SceneObject* parent) { return ::BuiltObject(s, parent); }
SceneObject& GrowthPrefabs::UnlockGroup(Scene& s, SceneObject* parent) { return Group(s, parent); }
SceneObject& GrowthPrefabs::ProgressionManager(Scene& s, SceneObject* parent) { return Progression(s, parent); }
SceneObject& GrowthPrefabs::TutorialManager(Scene& s, SceneObject* parent) { return Manager(s, parent); }
SceneObject& GrowthPrefabs::TutorialStep(Scene& s, SceneObject* parent) { return Step(s, parent); }
SceneObject& GrowthPrefabs::EntranceDoor(Scene& s, SceneObject* parent) { return ::EntranceDoor(s, parent); }
SceneObject& GrowthPrefabs::Mat(Scene& s, SceneObject* parent) { return ::Mat(s, parent); }
SceneObject& GrowthPrefabs::SinkingWall(Scene& s, SceneObject* parent) { return ::SinkingWall(s, parent); }
SceneObject& GrowthPrefabs::OfficeFloor(Scene& s, SceneObject* parent) {
  return FloorZone(s, parent, "OfficeFloor", "OfficeGround", GrowthKit::Get().office);
}
SceneObject& GrowthPrefabs::ShowerFloor(Scene& s, SceneObject* parent) {
  return FloorZone(s, parent, "ShowerFloor", "ShowerGround", GrowthKit::Get().shower);
}
SceneObject& GrowthPrefabs::TriggerZone(Scene& s, SceneObject* parent) { return Trigger(s, parent); }
SceneObject& GrowthPrefabs::StartingMoney(Scene& s, SceneObject* parent) { return ::StartingMoney(s, parent); }
SceneObject& GrowthPrefabs::ControlHint(Scene& s, SceneObject* parent) { return ::ControlHint(s, parent); }
SceneObject& GrowthPrefabs::UnlockCount(Scene& s, SceneObject* parent) { return ::UnlockCount(s, parent); }
SceneObject& GrowthPrefabs::PriceLabels(Scene& s, SceneObject* parent) { return PriceLabelManager(s, parent); }
SceneObject& GrowthPrefabs::CameraHolder(Scene& s, SceneObject* parent) { return Holder(s, parent); }
SceneObject& GrowthPrefabs::CameraTransition(Scene& s, SceneObject* parent) { return Transition(s, parent); }
SceneObject& GrowthPrefabs::RewardManager(Scene& s, SceneObject* parent) { return Rewards(s, parent); }
SceneObject& GrowthPrefabs::MoneyBag(Scene& s, SceneObject* parent) { return ::MoneyBag(s, parent); }
SceneObject& GrowthPrefabs::RewardSpawnPoint(Scene& s, SceneObject* parent) { return SpawnPoint(s, parent); }
SceneObject& GrowthPrefabs::RewardPanel(Scene& s, SceneObject* parent) { return Panel(s, parent); }

void GrowthPrefabs::AttachPlayerParts(SceneObject& player) {
  auto& payer = player.AddComponent<UnclokArea>();
  // What flies out when the player pays is only the look of a bundle. It has no Money component
  // and no collider from here, unlike the bundles lying on the floor.
  payer.m_MoneyTemplate = [](Scene& s, SceneObject* parent) -> SceneObject& {
    const GrowthKit& k = GrowthKit::Get();
    return GrowthKit::Solid(s, "PaidMoney", parent, k.money, k.palette, {}, 0, false);
  };
  player.AddComponent<ActivateReward>().m_RewardedVideo = &RewardedVideo::Publisher();
  player.AddComponent<PlayerZoneSwitcher>();
  player.AddComponent<ActivateRugPlane>();
}

void RegisterGrowthPrefabs() {
  RegisterVisitPrefabs();  // the starting money is the money bundles customers pay with
  RegisterTypes<PurchareArea, UnclokArea, UnlockPurchares, UnlockParticals, Unlockobecjtcount, BuildSurfaceNavmesh,
                GameProgressionManager, RewardAnimation, ActivateReward, RewardPanel, BagImageGlow,
                IsAdRewardWorking, CameraHolder, CameraTransition, CameraFollow, CharacterController, Tutorial, TutorialManager,
                Tutorials, MoneyTutorialAnimation, ArrowAnimation, Door, TriggerEnter>();
  // The names are what prefabs are looked up by, so renaming one breaks whatever asks for the old
  // name. The two spots go through lambdas because Spot takes a third argument that a Prefab
  // doesn't have.
  const std::vector<std::pair<const char*, Prefab>> prefabs = {
      {"PurchaseSpot", [](Scene& s, SceneObject* p) -> SceneObject& { return Spot(s, p, false); }},
      {"HireSpot", [](Scene& s, SceneObject* p) -> SceneObject& { return Spot(s, p, true); }},
      {"BuiltObject", &GrowthPrefabs::BuiltObject},
      {"RoomFloor", &RoomFloor},
      {"UnlockGroup", &Group},
      {"SinkingWall", &SinkingWall},
      {"EntranceDoor", &EntranceDoor},
      {"Mat", &Mat},
      {"OfficeFloor", &GrowthPrefabs::OfficeFloor},
      {"ShowerFloor", &GrowthPrefabs::ShowerFloor},
      {"TriggerZone", &Trigger},
      {"GameProgressionManager", &Progression},
      {"CameraHolder", &Holder},
      {"CameraTransition", &Transition},
      {"PriceLabels", &PriceLabelManager},
      {"UnlockCount", &UnlockCount},
      {"TutorialManager", &Manager},
      {"TutorialStep", &Step},
      {"TutorialArrow", &Arrow},
      {"StartingMoney", &StartingMoney},
      {"ControlHint", &ControlHint},
      {"MoneyBag", &MoneyBag},
      {"RewardManager", &Rewards},
      {"RewardSpawnPoint", &SpawnPoint},
      {"RewardPanel", &Panel},
  };
  for (auto& [name, prefab] : prefabs) LevelFile::RegisterPrefab(name, prefab);
}

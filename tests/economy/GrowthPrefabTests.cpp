/*
 * Builds small levels from JSON text, or prefabs straight from code, steps the engine by hand and
 * checks what the player would see: money, labels, walls, paths, icons and doors. Each level goes
 * through the same path: the text is parsed and built into a tree of objects, services are wired
 * in, and the tree is placed in the engine, after which frames can run. Tests then move the player
 * or call a component, step long enough for the effect to finish, and look at the result.
 * Purchases are also checked against the exact text of their save record.
 */
#include <gtest/gtest.h>

#include <functional>

#include "content/LevelFile.h"
#include "content/prefabs/GrowthPrefabs.h"
#include "content/prefabs/VisitPrefabs.h"
#include "customers/ClientPayMoney.h"
#include "economy/GameProgressionManager.h"
#include "economy/MoneyUISpawner.h"
#include "economy/GrowthFixture.h"
#include "economy/RewardPanel.h"
#include "economy/RewardedVideo.h"
#include "economy/UnlockPurchares.h"
#include "platform/anim/Animator.h"
#include "economy/DisableWall.h"
#include "economy/FixedRotation.h"
#include "player/Door.h"
#include "platform/nav/Navigation.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiLayout.h"

namespace {

// Adds level loading to the purchase fixture, which already supplies the wallet, the price labels
// and helpers for camera and player.
class GrowthPrefabTest : public GrowthFixture {
 protected:
  // LevelFile is given prefabs as plain strings, so the names have to be registered before a test
  // body builds its first level.
  GrowthPrefabTest() { RegisterGrowthPrefabs(); }
  // Turns level text into a running level and returns its root. The wiring sits between build and
  // Place so that components already hold their services when they come into play. Objects a test
  // needs before placing, such as extra player parts, can't be added through this helper; such
  // tests repeat the steps themselves.
  SceneObject& Level(const std::string& text) {
    SceneObject& root = LevelFile::Build(*scene, Json::parse(text), "growth.json");
    WireServices();
    engine.Place(root);
    return root;
  }
};

// The parameter is a prefab's registered name, so the one test body below runs once for each name
// in the list.
class EveryPrefab : public GrowthPrefabTest, public ::testing::WithParamInterface<const char*> {};

// A smoke test: a prefab passes if half a minute's worth of nothing is asked of it, just thirty
// frames without an error in the log.
TEST_P(EveryPrefab, BuildsAndComesIntoPlay) {
  const std::string name = GetParam();
  // The reward window needs the scene's money bag and coin icons, which the scene's builder hands it.
  const std::string with = name == "RewardPanel" ? R"(, { "prefab": "RewardManager" }, { "prefab": "MoneyHud" })" : "";
  // The helper prefabs are spliced in after the first object, inside the same array. For "Mat" the
  // extra text is empty and the array holds one object; for "RewardPanel" it holds three.
  Level(R"({"name": "One", "objects": [ { "prefab": ")" + name + R"(" })" + with + "]}");
  Steps(30);
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << name;
}

// A growth prefab is covered here only if its name is listed, so a newly registered one has to be
// added by hand.
INSTANTIATE_TEST_SUITE_P(Growth, EveryPrefab,
                         ::testing::Values("PurchaseSpot", "HireSpot", "BuiltObject", "RoomFloor", "UnlockGroup",
                                           "SinkingWall", "EntranceDoor", "Mat", "OfficeFloor", "ShowerFloor",
                                           "TriggerZone", "GameProgressionManager", "CameraHolder", "CameraTransition", "PriceLabels",
                                           "UnlockCount", "TutorialManager", "TutorialStep", "TutorialArrow",
                                           "StartingMoney", "ControlHint", "MoneyBag", "RewardManager",
                                           "RewardSpawnPoint", "RewardPanel"));

// Follows one purchase through its whole chain: the manager offers the room, the player pays, the
// wall sinks, and the group linked to the room offers its bench.
TEST_F(GrowthPrefabTest, ALevelOfSpotsBuildsARoomSinksItsWallAndOffersItsGroup) {
  MakeCamera();
  // Twenty metres from the room's spot, so nothing can be paid before the test has seen the spot
  // on offer with its full price.
  MakePlayer({0, 0, -20});
  engine.Place(*player);
  // References inside the text start at the root's own name, as in "Gym/Room/Floor", while
  // root.Find below takes paths relative to the root, as in "Group/Bench".
  SceneObject& root = Level(R"({
    "name": "Gym",
    "objects": [
      { "name": "Labels", "prefab": "PriceLabels" },
      { "name": "Wall", "prefab": "SinkingWall", "position": [0, 0, 6] },
      { "name": "Room", "prefab": "PurchaseSpot", "position": [0, 0, 0], "saveId": "room",
        "children": [ { "name": "Floor", "prefab": "RoomFloor", "position": [0, 0, 8] } ],
        "components": { "PurchareArea": { "m_PurchareCost": 30, "m_UnlockObject": "Gym/Room/Floor",
                                           "m_UnlockPurchares": "Gym/Group",
                                           "m_DisableWallTargets": ["Gym/Wall"] } } },
      { "name": "Group", "prefab": "UnlockGroup", "saveId": "group",
        "children": [ { "name": "Bench", "prefab": "PurchaseSpot", "position": [4, 0, 8],
                        "components": { "PurchareArea": { "m_PurchareCost": 75, "m_LabenEnum": "UnlockBenchPressLabel" } } } ] },
      { "name": "Progression", "prefab": "GameProgressionManager",
        "components": { "GameProgressionManager": { "m_UnlockPurchareAreas": ["Gym/Room"],
                                                     "m_NeedToBeUnlocked": [[]] } } }
    ]})");
  auto* room = root.Find("Room")->GetComponent<PurchareArea>();
  auto* bench = root.Find("Group/Bench")->GetComponent<PurchareArea>();
  SceneObject* wall = root.Find("Wall");
  StepSeconds(3);
  ASSERT_TRUE(room->IsPurchareObjectActive()) << "the start sweep offers the first spot";
  EXPECT_EQ(LabelOf(*room), "30");
  // Enough for the room at 30 but not for the bench afterwards: 100 - 30 leaves 70, below its
  // price of 75. The player also stays at the room's spot, so the bench label must still show the
  // full 75.
  wallet->m_Money = 100;
  player->GetTransform().SetPosition({0, 0, 0});
  StepSeconds(6);
  EXPECT_TRUE(room->IsUnlcokedArea());
  EXPECT_FALSE(wall->ActiveSelf()) << "the wall sank";
  EXPECT_TRUE(bench->IsPurchareObjectActive());
  EXPECT_EQ(LabelOf(*bench), "75");
  EXPECT_EQ(bench->ReturnLabel()->ReturnLabelEnum(), LabelEnum::UnlockBenchPressLabel);
  EXPECT_EQ(Money(), 70);
  // The record is compared as text, so field names, their order and the quotes around "True" and
  // "30" are all part of what is checked. Changing any of them changes the save format.
  EXPECT_EQ(Record("room"), R"({"PurchareArea":{"IsPurchare":"True","MoneyPaid":"30"}})");
}

TEST_F(GrowthPrefabTest, TheGamesPlayerBuysWithBundlesFromTheGamesMoneyPool) {
  RegisterVisitPrefabs();
  // Built without the Level helper because the player's buying parts must be attached before the
  // root is placed. No progression manager is present to offer the spot, so the text marks it as
  // activated itself.
  SceneObject& root = LevelFile::Build(*scene, Json::parse(R"({
    "name": "Gym",
    "objects": [
      { "name": "Labels", "prefab": "LabelManager" },
      { "name": "Pool", "prefab": "MoneyPool" },
      { "name": "Hero", "prefab": "Player", "position": [0, 0, -10] },
      { "name": "Bench", "prefab": "PurchaseSpot", "saveId": "bench", "position": [0, 0, 0],
        "children": [ { "name": "Built", "prefab": "BuiltObject" } ],
        "components": { "PurchareArea": { "m_PurchareCost": 60, "m_UnlockObject": "Gym/Bench/Built",
                                           "m_PurchareObjectActivated": true } } }
    ]})"), "gym.json");
  SceneObject* hero = root.Find("Hero");
  GrowthPrefabs::AttachPlayerParts(*hero);
  WireServices();
  engine.Place(root);
  auto* bench = root.Find("Bench")->GetComponent<PurchareArea>();
  Steps(2);
  EXPECT_EQ(LabelOf(*bench), "60");
  wallet->m_Money = 100;
  // Standing on the spot starts the payment. With 100 in the wallet and a price of 60, 40 must
  // remain and the record must show 60 paid.
  hero->GetTransform().SetPosition({0, 0, 0});
  StepSeconds(8);
  EXPECT_TRUE(bench->IsUnlcokedArea());
  EXPECT_EQ(Money(), 40);
  EXPECT_EQ(Record("bench"), R"({"PurchareArea":{"IsPurchare":"True","MoneyPaid":"60"}})");
}

// A pile at the desk grows in layers up to well above the head; the player standing at it reaches
// the top layer too, so no payment is ever out of reach.
TEST_F(GrowthPrefabTest, ThePlayerPicksUpAFullDeskPileToTheTopLayer) {
  SceneObject& root = LevelFile::Build(*scene, Json::parse(R"({
    "name": "Gym",
    "objects": [
      { "name": "Labels", "prefab": "LabelManager" },
      { "name": "Pool", "prefab": "MoneyPool" },
      { "name": "Desk", "prefab": "ReceptionDesk", "position": [0, 0, 0] },
      { "name": "Hero", "prefab": "Player", "position": [0, 0, -10] }
    ]})"), "gym.json");
  SceneObject* hero = root.Find("Hero");
  GrowthPrefabs::AttachPlayerParts(*hero);
  WireServices();  // the pile gets the money pool as the game's scene builder hands it
  engine.Place(root);
  Steps(2);
  auto* pile = root.Find("Desk/Pile")->GetComponent<ClientPayMoney>();
  // The pile has four stacks of kLayers bundles each, so this fills it exactly. At a value of 1
  // each, the wallet's final amount is also the number of bundles collected, and a single one left
  // behind shows up as a shortfall of 1.
  const int slots = ClientPayMoney::kLayers * 4;
  pile->ClientPay(1, slots);
  StepSeconds(2);
  for (int i = 0; i < 4; ++i) {
    // The player visits the stacks one by one, since the claim is about reach in height and not
    // across the pile.
    hero->GetTransform().SetPosition(root.Find("Desk/Pile/Stack" + std::to_string(i))->GetTransform().Position());
    StepSeconds(1);
  }
  StepSeconds(2);
  EXPECT_EQ(Money(), slots) << "every bundle of every layer was picked up";
}

// A row of walls between the hall and a room nobody has bought keeps walkers out; once the walls
// have sunk, the room is a walk away.
TEST_F(GrowthPrefabTest, StandingWallsCloseARoomAndSunkWallsOpenIt) {
  // The two floors meet at z = 4, where the walls stand side by side at x = -2 and x = 2. The
  // walls must be in the level and adopted as obstacles before Build, or the first search would
  // find an open floor.
  Navigation nav(engine);
  nav.Mesh().AddFloorRect({0, 0, 0}, {8, 8});   // the hall
  nav.Mesh().AddFloorRect({0, 0, 8}, {8, 8});   // the room behind it, from z = 4 to 12
  SceneObject& root = Level(R"({"name": "Gym", "objects": [
      { "name": "Wall0", "prefab": "SinkingWall", "position": [-2, 0, 4], "scale": [1, 1, 1] },
      { "name": "Wall1", "prefab": "SinkingWall", "position": [2, 0, 4], "scale": [1, 1, 1] } ]})");
  nav.AdoptObstacles();
  ASSERT_TRUE(nav.Mesh().Build());
  std::vector<glm::vec3> path;
  const glm::vec3 hall{0, 0, -2}, room{0, 0, 9};
  // A search may succeed yet end short of its goal, so the return value alone proves nothing. The
  // room counts as closed if there is no path, or if the path's last point is 0.2 m or more away.
  EXPECT_FALSE(nav.Mesh().FindPath(hall, room, path) && glm::distance(path.back(), room) < 0.2f)
      << "no way through a standing wall";
  for (const char* wall : {"Wall0", "Wall1"}) root.Find(wall)->GetComponent<DisableWall>()->DisableObject();
  // The mesh isn't rebuilt by the test after this; the gap has to open through the walls' own
  // sinking while frames are stepped.
  StepSeconds(1.5f);
  EXPECT_FALSE(root.Find("Wall0")->ActiveSelf());
  ASSERT_TRUE(nav.Mesh().FindPath(hall, room, path));
  EXPECT_LT(glm::distance(path.back(), room), 0.2f) << "the sunk walls let walkers into the room";
}

// Collected money flies into the coin at the left end of the wallet's pill, whatever the shape of
// the screen: the flight's end and the coin are the same place on screen.
TEST_F(GrowthPrefabTest, CollectedMoneyFliesIntoTheWalletCoinOnAnyScreen) {
  MakeCamera();
  SceneObject& root = Level(R"({"name": "Ui", "objects": [ { "name": "Hud", "prefab": "MoneyHud" } ]})");
  auto* spawner = root.Find("Hud")->GetComponent<MoneyUISpawner>();
  SceneObject& from = scene->CreateObject("Bundle");
  engine.Place(from);
  Steps(2);
  // A tall phone shape, a wide one and a very wide one, so an offset that fits only one aspect
  // ratio fails on another.
  for (glm::ivec2 screen : {glm::ivec2(1080, 1920), glm::ivec2(1280, 720), glm::ivec2(2560, 1080)}) {
    Screen::SetSize(screen, 1);
    spawner->SpawnMoneyUI(from.GetTransform(), 5, false, 0, false);
    SceneObject* icon = nullptr;
    // The active child is the icon now in flight. This works on later rounds because each round
    // ends by hiding its icon again.
    for (auto& child : root.Find("Hud/Icons")->Children())
      if (child->ActiveSelf()) icon = child.get();
    ASSERT_NE(icon, nullptr);
    // The margin of 0.2 s past the flight time lets the icon land and be switched off before it is
    // examined.
    StepSeconds(MoneyUISpawner::kFlight + 0.2f);
    // The icon is back in its pool where it landed; shown again, it lies on the coin.
    ASSERT_FALSE(icon->ActiveSelf());
    icon->SetActive(true);
    UiLayout layout;
    UiView view;
    view.screenSize = glm::vec2(screen);
    layout.Build(engine, view);
    const auto landed = layout.RectOf(*icon), coin = layout.RectOf(*root.Find("Hud/WalletCounter/WalletIcon"));
    ASSERT_TRUE(landed && coin);
    // Each rectangle is a pair of opposite corners, so half their sum is the centre.
    const glm::vec2 a = (landed->first + landed->second) * 0.5f, b = (coin->first + coin->second) * 0.5f;
    EXPECT_LT(glm::distance(a, b), 2.0f) << screen.x << "x" << screen.y;
    EXPECT_GT(b.y, 0) << "the coin is on the screen";
    // The limit scales with the screen: 384 pixels down on the 1920 high one, 144 on the 720 high
    // one.
    EXPECT_LT(b.y, screen.y * 0.2f) << "at the top";
    icon->SetActive(false);
  }
  // The screen size is shared state that outlives this test, so it is set back for the tests that
  // follow.
  Screen::SetSize({1280, 720}, 1);
}

TEST_F(GrowthPrefabTest, TheOfferWindowsButtonsWatchAndClose) {
  // Stands in for the publisher's video. It notes that a showing was asked for and drops the
  // callback, so the test covers the buttons and not the payout.
  struct AskedVideo : IRewardedVideo {
    bool IsReady() override { return true; }
    void Show(std::function<void(bool)>) override { asked = true; }
    bool asked = false;
  } video;
  SceneObject& root = Level(R"({"name": "Ui", "objects": [ { "name": "Panel", "prefab": "RewardPanel" },
                                                         { "name": "Bag", "prefab": "RewardManager" },
                                                         { "name": "Coins", "prefab": "MoneyHud" } ]})");
  auto* panel = root.Find("Panel")->GetComponent<RewardPanel>();
  EXPECT_EQ(panel->m_RewardedVideo, &RewardedVideo::Publisher()) << "the prefab offers the publisher's video";
  panel->m_RewardedVideo = &video;
  panel->SetMoneyReward(600);
  panel->ActivatePanel();
  Steps(40);
  EXPECT_TRUE(panel->IsOpen());
  EXPECT_EQ(panel->m_RewardText->text, "+600");
  panel->m_WatchButton->Press();
  EXPECT_TRUE(video.asked);
  panel->m_CloseButton->Press();
  EXPECT_FALSE(panel->IsOpen());
}

TEST_F(GrowthPrefabTest, TheDoorOpensForACustomer) {
  SceneObject& root = Level(R"({"name": "Entrance", "objects": [ { "name": "Door", "prefab": "EntranceDoor" } ]})");
  SceneObject& c = scene->CreateObject("Customer");
  // The door is given no position and the customer none either, so both are at the origin and the
  // customer stands in the doorway from the first frame.
  c.SetTag("AI");
  auto& col = c.AddComponent<Collider>();
  col.motion = Collider::Motion::Moving;
  col.shape = Collider::Shape::Circle;
  engine.Place(c);
  Steps(30);
  auto* animator = root.Find("Door")->GetComponent<Animator>();
  EXPECT_TRUE(animator->IsInState("Open"));
  // Angles are compared in the 0 to 360 range here: 265 is the same turn as -95 degrees.
  EXPECT_NEAR(root.Find("Door/LeafLeft")->GetTransform().LocalEulerAngles().y, 265, 1) << "swung open";
}

// A sign squares itself up after every frame in which it or anything above it turned, however
// long it hung still before.
TEST_F(GrowthPrefabTest, AFloatingSignFacesTheSameWayWhateverItsParentDoes) {
  SceneObject& carrier = scene->CreateObject("Carrier");
  SceneObject& sign = scene->CreateObject("Sign", &carrier);
  sign.AddComponent<FixedRotation>();
  engine.Place(carrier);
  // The dot product with the identity rotation is the cosine of half the turn. The absolute value
  // is needed because a quaternion and its negative mean the same rotation. A 90 degree turn gives
  // about 0.71, while 0.9999 allows roughly 1.6 degrees.
  auto squared = [&] { return std::abs(glm::dot(sign.GetTransform().Rotation(), glm::quat(1, 0, 0, 0))) > 0.9999f; };
  const std::vector<std::pair<const char*, std::function<void()>>> turns = {
      {"the parent turns", [&] { carrier.GetTransform().SetEulerAngles({0, 90, 0}); }},
      {"the sign itself is turned after hanging still", [&] { sign.GetTransform().SetLocalEulerAngles({0, 45, 10}); }},
      {"the parent turns again", [&] { carrier.GetTransform().SetEulerAngles({20, -30, 0}); }},
  };
  for (auto& [what, turn] : turns) {
    SCOPED_TRACE(what);
    // Ten still frames come before each turn, so a sign that stops checking once it is at rest
    // would be caught.
    Steps(10);
    turn();
    // Shows that the turn really did tilt the sign; without this, the check one frame later could
    // pass with nothing corrected.
    EXPECT_FALSE(squared());
    Steps(1);
    EXPECT_TRUE(squared());
  }
}

}  // namespace

#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/FollowRig.h"
#include "platform/ui/Joystick.h"
#include "player/CameraTransition.h"
#include "staff/GymUpgrade.h"
#include "staff/GymUpgradeManager.h"
#include "staff/WorkerFixture.h"
#include "content/prefabs/GrowthPrefabs.h"
#include "content/prefabs/GymPrefabs.h"

namespace {

// One row for one worker, in a panel, with the camera on its follow rig and the player's joystick.
class WorkerUpgradeTest : public WorkerFixture {
 protected:
  WorkerUpgradeTest() {
    m_Events = Orvale::OnEventRequested.Subscribe(
        [this](const std::string& name, int32_t, int32_t, const std::string& context) { events.push_back(name + " " + context); });
  }

  // The panel stays dormant here, so a test can still change the row, the money or the saved
  // record before PlaceAll. The counting worker, by contrast, is in play at once.
  void MakePanel(std::vector<int> costs = {100, 200, 300}) {
    panel = &MakeUpgradePanel({StaffKit::Worker::Receptionist});
    workerObject = &MakeCountingWorker("Receptionist", worker);
    row = RowOf(*panel->ReturnWorkerUpgrades().front().Get(), *workerObject, std::move(costs));
  }
  void PlaceAll() { engine.Place(panel->Object()); }
  // The flight times are set here because the hiring test builds its waits from them: 0.1 s before
  // leaving, 0.5 s out, 0.2 s before turning back.
  void MakeCamera() {
    SceneObject& cam = GymPrefabs::MainCamera(*scene, nullptr);
    cam.GetTransform().SetPosition({0, 12, -10});
    rig = cam.GetComponent<FollowRig>();
    engine.Place(cam);
    SceneObject& h = GrowthPrefabs::CameraTransition(*scene, nullptr);
    transition = h.GetComponent<CameraTransition>();
    Wire(h);
    transition->m_CameraMoveTime = 0.5f;
    transition->m_CameraMoveDelayForward = 0.1f;
    transition->m_CameraMoveDelayBackward = 0.2f;
    engine.Place(h);
  }
  void Press() { row.button->Press(); }

  UpgradePanel* panel = nullptr;
  SceneObject* workerObject = nullptr;
  CountingWorker* worker = nullptr;
  Row row{};
  FollowRig* rig = nullptr;
  CameraTransition* transition = nullptr;
  std::vector<std::string> events;

 private:
  Subscription m_Events;
};

TEST_F(WorkerUpgradeTest, OnlyLessMoneyThanThePriceBlocksAStep) {
  // The price is 100: 99 is refused, exactly 100 is enough and leaves 0, and 250 leaves 150.
  struct Case {
    int money;
    bool bought;
    int left;
  } cases[] = {{99, false, 99}, {100, true, 0}, {250, true, 150}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.money);
    // A bought step is saved, so without this the third case would start at level 1 and be asked
    // for 200.
    store->DeleteAll();
    MakePanel();
    SetMoney(c.money);
    PlaceAll();
    Steps(1);
    Press();
    EXPECT_EQ(Money(), c.left);
    EXPECT_EQ(row.upgrade->ReturnButtonLvl(), c.bought ? 1 : 0);
    EXPECT_EQ(Record("upgrade.receptionist").empty(), !c.bought) << "a refused click saves nothing";
    EXPECT_EQ(events.size(), c.bought ? 1u : 0u);
    engine.Destroy(panel->Object());
    engine.Destroy(*workerObject);
    events.clear();
    Steps(1);
  }
}

TEST_F(WorkerUpgradeTest, HiringFliesTheCameraToTheWorkerAndRaisesItOnArrival) {
  MakeCamera();
  MakePanel();
  workerObject->GetTransform().SetPosition({6, 0, 4});
  SetMoney(500);
  PlaceAll();
  Steps(1);
  const glm::vec3 home = rig->GetTransform().LocalPosition();
  Press();
  EXPECT_EQ(worker->upgrades, 0) << "the worker is raised only when the camera gets there";
  EXPECT_FALSE(panel->Object().ActiveSelf());
  EXPECT_FALSE(rig->IsEnabled());
  EXPECT_FALSE(joystick->IsEnabled());
  // Covers the delay of 0.1, the flight of 0.5 and a little slack, but ends within the 0.2 pause
  // at the worker, so the camera is still there.
  StepSeconds(0.1 + 0.5 + 0.02);
  EXPECT_EQ(worker->upgrades, 1);
  // The camera stops 14.5 above and 12.5 behind the worker: (6, 0, 4) plus (0, 14.5, -12.5).
  EXPECT_NEAR(glm::distance(rig->GetTransform().LocalPosition(), glm::vec3(6, 14.5f, -8.5f)), 0, 0.05f);
  EXPECT_FALSE(rig->IsEnabled()) << "still away";
  StepSeconds(0.2 + 0.35 + 0.04);
  EXPECT_NEAR(glm::distance(rig->GetTransform().LocalPosition(), home), 0, 1e-3f);
  EXPECT_TRUE(rig->IsEnabled());
  EXPECT_TRUE(joystick->IsEnabled());
  EXPECT_TRUE(panel->Object().ActiveSelf()) << "the panel comes back with the camera";
  EXPECT_EQ(worker->upgrades, 1);
}

TEST_F(WorkerUpgradeTest, UpgradesRaiseAtOnceAndOnlyThoseMayShowAnInterstitial) {
  // 600 coins pay for all three steps. With a threshold of 1 both upgrades ask for an ad; with ads
  // off, or a threshold of 5 that three steps do not reach, neither does.
  struct Case {
    bool adsOff;
    int interstitialFromLevel;
    int expectedAds;
  } cases[] = {{false, 1, 2}, {true, 1, 0}, {false, 5, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.adsOff << " " << c.interstitialFromLevel);
    store->DeleteAll();
    // These settings are static and outlast a case, so each case sets them afresh.
    Orvale::interstitialRequests = 0;
    GameManager::m_IsAdShowDisable = c.adsOff;
    Orvale::remoteConfig.InterstitialFromLevel = c.interstitialFromLevel;
    MakePanel();
    SetMoney(600);
    PlaceAll();
    Steps(1);
    Press();  // hire: no camera here, so the worker is raised at once
    EXPECT_EQ(worker->upgrades, 1);
    EXPECT_EQ(Orvale::interstitialRequests, 0) << "hiring never shows one";
    Press();
    EXPECT_EQ(worker->upgrades, 2);
    Press();
    EXPECT_EQ(worker->upgrades, 3);
    EXPECT_EQ(Orvale::interstitialRequests, c.expectedAds);
    EXPECT_EQ(Money(), 0);
    engine.Destroy(panel->Object());
    engine.Destroy(*workerObject);
    Steps(1);
  }
}

TEST_F(WorkerUpgradeTest, AnalyticsNameTheWorkerAndThePricePaid) {
  MakePanel({100, 200, 300});
  SetMoney(1000);
  PlaceAll();
  Steps(1);
  Press();
  Press();
  // The price in each event is the one just paid, 100 and then 200, not the next one on show. The
  // hire and the upgrade use different event names and keys, compared to the letter.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0], "NPC Bought {\"npcBougth\":Receptionist, \"cashAmount\":100}");
  EXPECT_EQ(events[1], "NPC Upgraded {\"npcUpgraded\":Receptionist, \"cashAmount\":200}");
}

TEST_F(WorkerUpgradeTest, TheRowShowsWhatTheNextStepCostsAndWhetherTheWalletCoversIt) {
  MakePanel({100, 200, 300});
  SetMoney(150);
  PlaceAll();
  Steps(1);
  EXPECT_EQ(row.price->text, "100");
  EXPECT_TRUE(row.notHired->ActiveSelf());
  EXPECT_FALSE(row.notEnough->ActiveSelf());
  EXPECT_FALSE(row.pips[0]->Object().ActiveSelf());

  Press();
  EXPECT_EQ(row.price->text, "200");
  EXPECT_FALSE(row.notHired->ActiveSelf());
  EXPECT_TRUE(row.notEnough->ActiveSelf()) << "50 left, 200 needed";
  EXPECT_TRUE(row.pips[0]->Object().ActiveSelf());
  EXPECT_FALSE(row.pips[1]->Object().ActiveSelf());

  // The 50 left plus 450 cover exactly 200 and 300. The money goes straight to the wallet, and the
  // panel is told to refresh its rows before the badge is checked.
  wallet->AddMoney(450);
  panel->UpdateUpgradeButtons();
  EXPECT_FALSE(row.notEnough->ActiveSelf());
  Press();
  Press();
  EXPECT_EQ(row.upgrade->ReturnButtonLvl(), 3);
  for (Image* pip : row.pips) EXPECT_TRUE(pip->Object().ActiveSelf());
  EXPECT_TRUE(row.maxBadge->ActiveSelf());
  EXPECT_FALSE(row.button->Object().ActiveSelf());
  EXPECT_FALSE(row.button->interactable);
  EXPECT_FALSE(row.notEnough->ActiveSelf());
  EXPECT_EQ(row.frame->sprite, row.upgrade->m_WorkerBorderSprites[0].sprite);
  EXPECT_EQ(row.frame->color, row.upgrade->m_WorkerBorderSprites[0].color) << "the frame turns gold at the top";
  EXPECT_EQ(row.upgrade->ReturnButtonCost(), WorkerUpgrade::kFinishedCost);
  // Calls the handler directly, past the hidden button, so the row itself has to refuse.
  row.upgrade->UpgradeButton();
  EXPECT_EQ(worker->upgrades, 3) << "a finished row sells nothing more";
}

TEST_F(WorkerUpgradeTest, TheLevelIsSavedAtEveryStepAndAFinishedRowComesBackFinished) {
  MakePanel();
  SetMoney(100);
  PlaceAll();
  Steps(1);
  Press();
  // The record nests its values under the component's class name and keeps numbers as strings, the
  // shape that the seeded records in these tests follow.
  EXPECT_EQ(Record("upgrade.receptionist"), "{\"WorkerUpgrade\":{\"ButtonLevel\":\"1\"}}");
  engine.Destroy(panel->Object());
  engine.Destroy(*workerObject);
  Steps(1);

  Seed("upgrade.receptionist", "{\"WorkerUpgrade\":{\"ButtonLevel\":\"3\"}}");
  MakePanel();
  PlaceAll();
  Steps(1);
  EXPECT_EQ(row.upgrade->ReturnButtonLvl(), 3);
  EXPECT_TRUE(row.maxBadge->ActiveSelf());
  EXPECT_FALSE(row.notHired->ActiveSelf());
  EXPECT_EQ(row.frame->sprite, row.upgrade->m_WorkerBorderSprites[0].sprite);
  EXPECT_EQ(row.frame->color, row.upgrade->m_WorkerBorderSprites[0].color) << "the frame turns gold at the top";
  EXPECT_EQ(row.upgrade->ReturnButtonCost(), WorkerUpgrade::kFinishedCost);
}

// A worker that knows its level, as the gym's workers do.
class LevelledWorker : public Component, public IWorkerStats {
 public:
  void Upgrade() override { ++level; }
  // Reports the level, which CountingWorker does not override, so the row can tell how far behind
  // the worker is.
  int ReturnLevelWorker() const override { return level; }
  int level = 0;
};

// The row's saved step and the worker's own level meet when the game starts again: a worker
// behind the steps paid for (the game closed during a hire's camera flight) is raised to them, and
// one that is not behind is left alone.
TEST_F(WorkerUpgradeTest, AtStartAWorkerBehindItsPaidStepsIsRaisedToThem) {
  // Step 3 with worker level 1 takes two raises; step 0 with worker level 1 leaves the worker
  // ahead, since it is not lowered to match.
  struct Case {
    int saved, workerLevel, expected;
    bool throughTheZone;  // the panel stays closed; the office's upgrade zone is in the gym
  } cases[] = {{1, 0, 1, false}, {3, 1, 3, false}, {2, 2, 2, false}, {0, 1, 1, false}, {1, 0, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "step " << c.saved << ", worker level " << c.workerLevel
                                    << (c.throughTheZone ? ", panel closed" : ""));
    store->DeleteAll();
    Seed("upgrade.receptionist", "{\"WorkerUpgrade\":{\"ButtonLevel\":\"" + std::to_string(c.saved) + "\"}}");
    SceneObject& w = scene->CreateObject("Levelled");
    // This worker and the panel below hide the fixture's members of the same names, which stay
    // null here, so Press and PlaceAll cannot be used in this test.
    auto& worker = w.AddComponent<LevelledWorker>();
    worker.level = c.workerLevel;
    engine.Place(w);
    auto& panel = MakeUpgradePanel({StaffKit::Worker::Receptionist});
    SceneObject& p = panel.Object();
    Row r = RowOf(*panel.ReturnWorkerUpgrades().front().Get(), w, {100, 200, 300});
    SceneObject* zone = nullptr;
    // The panel is closed before it is placed, so the raise has to come without its being opened.
    // The zone gets its panel before it is placed as well.
    if (c.throughTheZone) {
      p.SetActive(false);
      zone = &StaffPrefabs::GymUpgradeZone(*scene, nullptr);
      zone->GetComponent<GymUpgradeManager>()->m_UpgradePanel = &panel;
    }
    engine.Place(p);
    if (zone) engine.Place(*zone);
    Steps(1);
    EXPECT_EQ(worker.level, c.expected);
    EXPECT_EQ(r.upgrade->ReturnButtonLvl(), c.saved);
    engine.Destroy(p);
    engine.Destroy(w);
    if (zone) engine.Destroy(*zone);
    Steps(1);
  }
}

TEST_F(WorkerUpgradeTest, ASavedLevelOutOfRangeIsReadAsTheNearestStep) {
  // Steps run from 0 to 3: 7 is read as 3, where a press sells nothing and 1000 stays; -2 is read
  // as 0, where a press takes the first price and leaves 900.
  const std::pair<const char*, int> cases[] = {{"7", 3}, {"-2", 0}};
  for (const auto& [saved, level] : cases) {
    SCOPED_TRACE(saved);
    Seed("upgrade.receptionist", std::string("{\"WorkerUpgrade\":{\"ButtonLevel\":\"") + saved + "\"}}");
    MakePanel();
    SetMoney(1000);
    PlaceAll();
    Steps(1);
    EXPECT_EQ(row.upgrade->ReturnButtonLvl(), level);
    Press();
    EXPECT_EQ(Money(), level == 3 ? 1000 : 900);
    engine.Destroy(panel->Object());
    engine.Destroy(*workerObject);
    Steps(1);
  }
}

TEST_F(WorkerUpgradeTest, AnUnreadableSavedLevelIsALoadFailureAndTheRowStaysUnhired) {
  // The record is valid JSON but its level is no number, so the failure comes from the value and
  // not from the record's form.
  Seed("upgrade.receptionist", "{\"WorkerUpgrade\":{\"ButtonLevel\":\"three\"}}");
  MakePanel();
  PlaceAll();
  Steps(1);
  EXPECT_EQ(row.upgrade->ReturnButtonLvl(), 0);
  EXPECT_TRUE(row.notHired->ActiveSelf());
  EXPECT_EQ(row.price->text, "100") << "the row still shows its first price";
  EXPECT_TRUE(log.Contains("ButtonLevel", LogLevel::Error));
}

TEST_F(WorkerUpgradeTest, ThePortraitAfterAPurchaseLagsTheOneAfterARestart) {
  // Entry used after buying up to each level, and after a restart at that level.
  MakePanel({1, 1, 1});
  const glm::vec4 red = row.upgrade->m_WorkerSprites[0].color, green = row.upgrade->m_WorkerSprites[1].color,
                  blue = row.upgrade->m_WorkerSprites[2].color;
  // Equal neighbours would let the checks below pass without telling the entries apart.
  ASSERT_NE(red, green);
  ASSERT_NE(green, blue);
  SetMoney(10);
  PlaceAll();
  Steps(1);
  EXPECT_EQ(row.icon->color, red);
  // Reaching level n by buying shows entry n - 1: level 1 is red, level 2 green and level 3 blue.
  const glm::vec4 afterBuying[] = {red, green, blue};
  for (const glm::vec4& expected : afterBuying) {
    Press();
    EXPECT_EQ(row.icon->color, expected);
  }
  // Starting at level n shows entry n, held at the last one: level 1 is green here but red just
  // after the purchase, and levels 2 and 3 are both blue.
  const glm::vec4 afterRestart[] = {red, green, blue, blue};
  for (int level = 0; level <= 3; ++level) {
    SCOPED_TRACE(level);
    engine.Destroy(panel->Object());
    engine.Destroy(*workerObject);
    Steps(1);
    Seed("upgrade.receptionist", "{\"WorkerUpgrade\":{\"ButtonLevel\":\"" + std::to_string(level) + "\"}}");
    MakePanel();
    PlaceAll();
    Steps(1);
    EXPECT_EQ(row.icon->color, afterRestart[level]);
  }
}

TEST_F(WorkerUpgradeTest, AStepPopsThePipJustLitAndThePortrait) {
  MakePanel();
  SetMoney(100);
  PlaceAll();
  Steps(1);
  Press();
  // No step has run since the press, so the pop starts at its full size of 1.3 and shrinks back;
  // the next pip, still unlit, keeps its size.
  EXPECT_NEAR(row.pips[0]->GetTransform().LocalScale().x, 1.3f, 1e-4f);
  EXPECT_NEAR(row.icon->GetTransform().LocalScale().x, 1.3f, 1e-4f);
  EXPECT_NEAR(row.pips[1]->GetTransform().LocalScale().x, 1, 1e-4f);
  StepSeconds(0.32);
  EXPECT_EQ(row.pips[0]->GetTransform().LocalScale(), glm::vec3(1));
  EXPECT_EQ(row.icon->GetTransform().LocalScale(), glm::vec3(1));
  EXPECT_FALSE(Tweens::IsTweening(row.icon->GetTransform()));
}

TEST_F(WorkerUpgradeTest, ABrokenPriceListKeepsThreeStepsThatNeverPayThePlayer) {
  // One negative price: it is raised to 0 and the two missing ones are filled with 0, so a press
  // costs nothing and the 10 coins stay.
  MakePanel({-50});
  SetMoney(10);
  PlaceAll();
  Steps(1);
  EXPECT_EQ(row.upgrade->m_ButtonCosts, (std::vector<int>{0, 0, 0}));
  Press();
  EXPECT_EQ(Money(), 10);
  EXPECT_TRUE(log.Contains("needs 3 prices", LogLevel::Warning));
}

TEST_F(WorkerUpgradeTest, ARowWithoutItsWorkerTakesNoMoney) {
  MakePanel();
  row.upgrade->m_IWorker = nullptr;
  SetMoney(500);
  PlaceAll();
  Steps(1);
  Press();
  EXPECT_EQ(Money(), 500);
  EXPECT_EQ(row.upgrade->ReturnButtonLvl(), 0);
  EXPECT_TRUE(log.Contains("no worker to raise", LogLevel::Warning));
}

// Three rows in one panel, for the order and the opening animation.
class UpgradePanelTest : public WorkerFixture {
 protected:
  // The rows are captured in build order before the panel sorts its list, so rows[0] is the
  // receptionist, rows[1] the trainer and rows[2] the plumber, however the panel orders them
  // later.
  UpgradePanelTest() {
    panel = &MakeUpgradePanel(StaffPrefabs::kAllWorkers);
    const char* names[] = {"Receptionist", "Trainer", "Plumber"};
    const std::vector<int> costs[] = {{300, 900, 2000}, {100, 400, 800}, {300, 500, 700}};
    for (int i = 0; i < 3; ++i) {
      CountingWorker* w = nullptr;
      SceneObject& wo = MakeCountingWorker(names[i], w);
      rows.push_back(RowOf(*panel->ReturnWorkerUpgrades()[size_t(i)].Get(), wo, costs[i]));
    }
  }
  std::vector<std::string> Order() const {
    std::vector<std::string> out;
    for (auto& r : panel->ReturnWorkerUpgrades()) out.push_back(r->Name());
    return out;
  }

  UpgradePanel* panel = nullptr;
  std::vector<Row> rows;
};

TEST_F(UpgradePanelTest, RowsSortByNextPriceKeepingTiesInOrderWithFinishedRowsLast) {
  // Level 3 finishes the trainer, so its row goes last although its first price of 100 is the
  // lowest.
  Seed("upgrade.trainer", "{\"WorkerUpgrade\":{\"ButtonLevel\":\"3\"}}");
  engine.Place(panel->Object());
  Steps(1);
  panel->UpdateSortingButtonByCost();
  EXPECT_EQ(Order(), (std::vector<std::string>{"ReceptionistRow", "PlumberRow", "TrainerRow"}));
  EXPECT_EQ(panel->ReturnSiblingIndex(*rows[1].upgrade), 2);
  EXPECT_EQ(rows[1].upgrade->GetComponent<RectTransform>()->anchoredPosition.y, -2 * UpgradePanel::kRowPitch);

  // The 300 coins pay for the plumber's first step; its next price of 500 ends the tie with the
  // receptionist's 300.
  SetMoney(300);
  rows[2].button->Press();  // the plumber's next step is now 500
  panel->UpdateSortingButtonByCost();
  EXPECT_EQ(Order(), (std::vector<std::string>{"ReceptionistRow", "PlumberRow", "TrainerRow"}));
  EXPECT_EQ(rows[0].upgrade->GetComponent<RectTransform>()->anchoredPosition.y, 0);
}

TEST_F(UpgradePanelTest, OpeningPopsTheWindowOverAFadingBackdropAndRefreshesEveryRow) {
  engine.Place(panel->Object());
  Steps(1);
  // The panel came into play open, so it is closed first to make the next call a real opening.
  panel->DiActivatePanel();
  // 200 coins cover the trainer's 100 but not the receptionist's 300. The money is set behind the
  // rows' backs, so the badges show that opening refreshes them.
  SetMoney(200);
  panel->ActivatePanel();
  EXPECT_TRUE(panel->Object().ActiveSelf());
  EXPECT_EQ(panel->m_UpgradePanel->GetTransform().LocalScale(), glm::vec3(0));
  EXPECT_EQ(panel->m_Background->alpha, 0);
  EXPECT_EQ(panel->UpgradeHolderPanel->GetComponent<RectTransform>()->anchoredPosition, glm::vec2(-3.13f, -310));
  EXPECT_FALSE(rows[1].notEnough->ActiveSelf()) << "the trainer's 100 is covered";
  EXPECT_TRUE(rows[0].notEnough->ActiveSelf());
  StepSeconds(0.26);
  EXPECT_NEAR(panel->m_Background->alpha, 1, 1e-4f);
  StepSeconds(0.26);
  EXPECT_NEAR(panel->m_UpgradePanel->GetTransform().LocalScale().x, 1, 1e-4f);

  // Opening again halfway through the pop starts it over from nothing.
  panel->ActivatePanel();
  Steps(5);
  panel->ActivatePanel();
  EXPECT_EQ(panel->m_UpgradePanel->GetTransform().LocalScale(), glm::vec3(0));
}

TEST_F(UpgradePanelTest, TheOfficeZoneOpensThePanelSortedAndClosesItWhenThePlayerLeaves) {
  SceneObject& zoneObject = StaffPrefabs::GymUpgradeZone(*scene, nullptr);
  auto& zone = *zoneObject.GetComponent<GymUpgradeManager>();
  zone.m_UpgradePanel = panel;
  SceneObject& sign = *zone.m_UpgradeText.Get();
  panel->Object().SetActive(false);
  engine.Place(panel->Object());
  engine.Place(zoneObject);
  EXPECT_TRUE(sign.ActiveSelf());

  SceneObject& p = MakePlayer({10, 0, 0});
  Steps(2);
  EXPECT_FALSE(panel->Object().ActiveSelf());
  // The origin is inside the zone and 10 away is outside. Opening sorts the rows: the trainer's
  // 100 comes first, and the two tied at 300 keep their build order.
  p.GetTransform().SetPosition({0, 0, 0});
  Steps(2);
  EXPECT_TRUE(panel->Object().ActiveSelf());
  EXPECT_EQ(Order(), (std::vector<std::string>{"TrainerRow", "ReceptionistRow", "PlumberRow"}));
  p.GetTransform().SetPosition({10, 0, 0});
  Steps(2);
  EXPECT_FALSE(panel->Object().ActiveSelf());
}

// The panel covers the gym: its close button puts it away while the player still stands in the
// office, and it opens again only when the player comes back in.
TEST_F(UpgradePanelTest, TheCloseButtonPutsThePanelAwayInTheOfficeAndComingBackInOpensItAgain) {
  SceneObject& zoneObject = StaffPrefabs::GymUpgradeZone(*scene, nullptr);
  zoneObject.GetComponent<GymUpgradeManager>()->m_UpgradePanel = panel;
  panel->Object().SetActive(false);
  engine.Place(panel->Object());
  engine.Place(zoneObject);
  SceneObject& p = MakePlayer({0, 0, 0});
  Steps(2);
  ASSERT_TRUE(panel->Object().ActiveSelf());
  Button& close = *panel->m_CloseButton;
  EXPECT_TRUE(close.Object().ActiveInHierarchy());
  close.Press();
  EXPECT_FALSE(panel->Object().ActiveSelf());
  Steps(10);
  EXPECT_FALSE(panel->Object().ActiveSelf()) << "standing on in the office leaves it closed";
  p.GetTransform().SetPosition({10, 0, 0});
  Steps(2);
  p.GetTransform().SetPosition({0, 0, 0});
  Steps(2);
  EXPECT_TRUE(panel->Object().ActiveSelf());
  close.Press();
  EXPECT_FALSE(panel->Object().ActiveSelf()) << "the button works every time the panel opens";
}

}  // namespace

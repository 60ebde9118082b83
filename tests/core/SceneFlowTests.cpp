/*
 * Drives the loading screen, fades, portals, the persistent-object spawner and the level loader
 * through a small engine whose scenes are built by lambdas, so that counting builder runs shows
 * when a scene really went in. Tests build objects, set their links, place them and then step time
 * by frames or seconds before reading fill amounts, alpha, log lines and stored strings. Several
 * classes under test keep static state that outlives a test, which is why constructors,
 * destructors and single tests reset it. The waits are chosen to land just before or just after
 * the moment being checked.
 */
#include <gtest/gtest.h>

#include "core/Fader.h"
#include "core/GameFixture.h"
#include "core/LevelLoader.h"
#include "core/LoadingController.h"
#include "core/PeristentObjectSpawner.h"
#include "core/Portal.h"
#include "core/SceneLoader.h"

namespace {

// Gives the tests a loading screen and a counted "GameScene". The counter goes up when the scene
// is built, not when loading is requested, so it tells a load that is waiting from one that was
// let in.
class SceneFlowTest : public GameFixture {
 protected:
  SceneFlowTest() {
    // Both statics survive from one test to the next in the same process. A leftover Instance
    // would make this test's loader the second one, which destroys itself, and a leftover
    // hasSpawned would keep the spawner from building anything.
    SceneLoader::Instance = nullptr;
    PeristentObjectSpawner::hasSpawned = false;
    engine.RegisterScene("GameScene", [this](Scene&) { ++gameSceneBuilds; });
  }
  // The loader belongs to this fixture's engine, so the static pointer must not outlast the test.
  ~SceneFlowTest() override { SceneLoader::Instance = nullptr; }

  // The loading screen as the persistent objects carry it.
  SceneLoader& MakeLoader() {
    SceneObject& o = engine.PersistentScene().CreateObject("Loader");
    auto& canvas = o.AddComponent<Canvas>();
    // Starts disabled so that the first test can tell that the loader itself switches the canvas
    // on.
    canvas.SetEnabled(false);
    SceneObject& bar = engine.PersistentScene().CreateObject("Bar", &o);
    auto& barRect = bar.AddComponent<RectTransform>();
    // The width matters: the icon test expects x to run from -300 to 300 over these 600 units.
    barRect.sizeDelta = {600, 40};
    fill = &bar.AddComponent<Image>();
    SceneObject& icon = engine.PersistentScene().CreateObject("Fatty", &o);
    fatty = &icon.AddComponent<RectTransform>();
    // A height other than zero shows whether moving the icon leaves y alone.
    fatty->anchoredPosition = {0, 12};
    auto& loader = o.AddComponent<SceneLoader>();
    loader.canvas = &canvas;
    loader.fillImage = fill;
    loader.m_Fatty = fatty;
    // Placing comes last, after the canvas, fill and icon are linked, because the loader works on
    // its canvas while it is being set up.
    engine.Place(o);
    return loader;
  }

  // The pointers below refer to components owned by the engine's persistent scene and stay null
  // until MakeLoader runs.
  int gameSceneBuilds = 0;
  Image* fill = nullptr;
  RectTransform* fatty = nullptr;
};

TEST_F(SceneFlowTest, CreatingTheLoaderHidesItAndASecondOneDestroysItself) {
  SceneLoader& loader = MakeLoader();
  EXPECT_EQ(SceneLoader::Instance, &loader);
  EXPECT_FALSE(loader.Object().ActiveSelf());
  // Hiding is done by deactivating the object, while the canvas component is left enabled, so
  // activating the object is enough to show the screen again.
  EXPECT_TRUE(loader.canvas->IsEnabled());
  SceneObject& second = Make("Second");
  // The Ref turns false once its object is destroyed, so it can be tested safely where the plain
  // reference can't.
  Ref<SceneObject> ref(second);
  // The result is not kept, because the component and its object are already gone when the call
  // returns.
  second.AddComponent<SceneLoader>();
  EXPECT_FALSE(ref) << "destroyed at once";
  EXPECT_EQ(SceneLoader::Instance, &loader);
}

TEST_F(SceneFlowTest, WithTheServicesReadyTheBarFollowsTheSceneAlone) {
  Orvale::initialized = true;
  SceneLoader& loader = MakeLoader();
  loader.LoadGameScene();
  std::vector<float> fills;
  // Stops on the frame that builds the scene. The limit of 20 only ends a load that never
  // finishes, and the size check below tells the two endings apart.
  for (int i = 0; i < 20 && gameSceneBuilds == 0; ++i) {
    Frames(1);
    fills.push_back(fill->fillAmount);
  }
  EXPECT_EQ(gameSceneBuilds, 1);
  EXPECT_LT(fills.size(), 20u) << "activates as soon as the scene is ready";
  // The last sample is taken after the scene went in, so the one before it holds the final reading
  // of the load, 0.9. With the services ready that progress is the whole fill, not half of it.
  EXPECT_NEAR(fills[fills.size() - 2], 0.9f, 1e-4f);
  EXPECT_FALSE(loader.IsLoading());
  EXPECT_FALSE(loader.Object().ActiveSelf()) << "the loading screen goes once the game is in";
}

TEST_F(SceneFlowTest, WithoutTheServicesTheSceneWaitsFiveSecondsAndTheBarFillsWithTheWait) {
  // This test depends on Orvale::initialized being false, since that is what holds the scene back.
  SceneLoader& loader = MakeLoader();
  std::string started;
  auto sub = loader.OnStartLoad.Subscribe([&](const std::string& n) { started = n; });
  loader.LoadGameScene();
  EXPECT_EQ(started, "GameScene");
  Frames(30);  // the scene itself is ready by now
  // The scene gives at most half of the bar and the wait the other half, growing over 5 s. After
  // 2.5 s of waiting, for example, the limit would be 0.5 + 0.25 = 0.75.
  EXPECT_LE(fill->fillAmount, 0.5f + 0.5f * loader.RemoteLoadTime() / 5.0f + 1e-4f);
  EXPECT_EQ(gameSceneBuilds, 0);
  // The 30 frames above plus 4.4 s must stay under 5 s, and the 0.6 s further down must carry the
  // total past it. Changing one of these waits means checking the others.
  Seconds(4.4);
  EXPECT_EQ(gameSceneBuilds, 0) << "still inside the 5 s wait";
  float last = fill->fillAmount;
  Seconds(0.6);
  EXPECT_EQ(gameSceneBuilds, 1);
  // At about 4.9 s the scene's half holds 0.5 * 0.9 = 0.45 and the wait's half 0.5 * 4.9 / 5 =
  // 0.49, so the bar stands near 0.94.
  EXPECT_GE(last, 0.93f);
  EXPECT_TRUE(log.Contains("not ready after 5 s", LogLevel::Information));
}

// A load that creeps up in steps of 0.025 (36 frames to 0.9): the bar skips the value 0.725, which
// falls in the window [0.72, 0.73] that a held-back load reports while it waits, and the load stays
// at 0.9 until it may activate.
TEST(SceneLoaderProgress, TheBarIgnoresTheWindowAt072To073AndTheLoadHoldsAt09) {
  struct Case {
    bool servicesReady;
  } cases[] = {{true}, {false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.servicesReady ? "services ready" : "services not ready");
    // There is no fixture here, so each case resets the clock and the statics itself before it
    // builds its own engine.
    Time::Reset();
    SceneLoader::Instance = nullptr;
    Orvale::initialized = c.servicesReady;
    Engine engine(EngineOptions{36});
    int builds = 0;
    // An empty scene to start from, so that loading "GameScene" is a real change of scene.
    engine.RegisterScene("Loading", [](Scene&) {});
    engine.RegisterScene("GameScene", [&](Scene&) { ++builds; });
    engine.LoadSceneNow("Loading");
    SceneObject& o = engine.PersistentScene().CreateObject("Loader");
    auto& canvas = o.AddComponent<Canvas>();
    SceneObject& bar = engine.PersistentScene().CreateObject("Bar", &o);
    bar.AddComponent<RectTransform>().sizeDelta = {600, 40};
    Image& fill = bar.AddComponent<Image>();
    auto& loader = o.AddComponent<SceneLoader>();
    loader.canvas = &canvas;
    loader.fillImage = &fill;
    engine.Place(o);
    loader.LoadGameScene();
    const float dt = 1.0f / 60;
    std::vector<float> scenePart;  // the share of the bar the scene's progress fills
    for (int frame = 1; frame <= 40; ++frame) {
      engine.Step(dt);
      // The remote share was read before this frame's time was added.
      const float before = c.servicesReady ? 0 : 0.5f * std::max(0.0f, loader.RemoteLoadTime() - dt) / 5.0f;
      // Undoes the mixing of the two halves. Without the services, a fill of 0.395 with 0.45 s
      // waited before this frame gives (0.395 - 0.045) / 0.5 = 0.7; with them the fill is the
      // scene's progress as it stands.
      scenePart.push_back((fill.fillAmount - before) / (c.servicesReady ? 1.0f : 0.5f));
      if (builds) break;
    }
    // The loop may break early when the scene is built, so this guards the indexes up to 35 used
    // below.
    ASSERT_GE(scenePart.size(), 36u);
    // Index 27 is frame 28, and 28 * 0.025 = 0.7.
    EXPECT_NEAR(scenePart[27], 0.700f, 1e-3f) << "frame 28";
    EXPECT_NEAR(scenePart[28], 0.700f, 1e-3f) << "frame 29 reports 0.725: the bar keeps 0.7";
    EXPECT_NEAR(scenePart[29], 0.750f, 1e-3f) << "frame 30";
    // Frame 36 is where 36 * 0.025 reaches 0.9.
    EXPECT_NEAR(scenePart[35], 0.900f, 1e-3f);
    if (c.servicesReady) {
      EXPECT_EQ(builds, 1) << "in as soon as the load reached 0.9";
    } else {
      EXPECT_EQ(builds, 0);
      // With the 40 frames above this makes 280 frames, about 4.67 s, still short of the wait. The
      // 60 frames after it lead to about 5.67 s, which is past it.
      for (int i = 0; i < 60 * 4 && !builds; ++i) {
        engine.Step(dt);
        const float before = 0.5f * std::max(0.0f, loader.RemoteLoadTime() - dt) / 5.0f;
        if (!builds) {
          ASSERT_NEAR((fill.fillAmount - before) / 0.5f, 0.9f, 1e-3f) << "held at 0.9 while it waits";
        }
      }
      EXPECT_EQ(builds, 0) << "still waiting for the services";
      for (int i = 0; i < 60 && !builds; ++i) engine.Step(dt);
      EXPECT_EQ(builds, 1) << "let in after 5 s";
    }
    // Cleared while this pass's engine, which owns the loader, still exists.
    SceneLoader::Instance = nullptr;
  }
  // The flag is static too, so it is put back for tests that expect the services not to be ready.
  Orvale::initialized = false;
}

TEST_F(SceneFlowTest, TheIconRidesAlongTheBar) {
  Orvale::initialized = true;
  SceneLoader& loader = MakeLoader();
  loader.LoadGameScene();
  Frames(6);
  const float f = fill->fillAmount;
  // The icon follows the end of the fill on a bar centred on zero: a fill of 0.5 puts it at 0 and
  // a fill of 0.9 at 240.
  EXPECT_NEAR(fatty->anchoredPosition.x, 600 * f - 300, 1e-3f);
  EXPECT_EQ(fatty->anchoredPosition.y, 12) << "only the horizontal position moves";
}

TEST_F(SceneFlowTest, TheLoadingControllerStartsTheGameSceneThroughTheLoader) {
  MakeLoader();
  Make("Controller").AddComponent<LoadingController>();
  // Longer than the five-second wait, so the scene gets in even when the services never become
  // ready.
  Seconds(5.5);
  EXPECT_EQ(gameSceneBuilds, 1);
  EXPECT_EQ(engine.ActiveScene()->Name(), "GameScene");
}

// Puts a Fader and the CanvasGroup it drives on one object, starting fully clear. Alpha 0 means
// uncovered and 1 means covered, so FadeOut raises it and FadeIn lowers it.
class FaderTest : public GameFixture {
 protected:
  FaderTest() {
    SceneObject& o = scene->CreateObject("Fader");
    group = &o.AddComponent<CanvasGroup>();
    group->alpha = 0;
    fader = &o.AddComponent<Fader>();
    engine.Place(o);
  }
  CanvasGroup* group;
  Fader* fader;
};

TEST_F(FaderTest, AFadeCoversTheFullRangeInItsTime) {
  auto h = fader->FadeOut(1.0f);
  Seconds(0.5);
  EXPECT_NEAR(group->alpha, 0.5f, 0.03f);
  // Brings the total to 1.1 s, just past the one-second fade, so alpha must have reached its end
  // value exactly rather than nearly.
  Seconds(0.6);
  EXPECT_NEAR(group->alpha, 1.0f, 1e-5f);
  EXPECT_TRUE(h.IsDone());
}

TEST_F(FaderTest, ANewFadeStopsTheRunningOneAndMovesOnFromWhereItWas) {
  auto out = fader->FadeOut(1.0f);
  Seconds(0.5);
  const float middle = group->alpha;
  auto in = fader->FadeIn(1.0f);
  // No frame has run since FadeIn, so the old fade is stopped inside that call. The new one also
  // takes its first step there, which is why alpha is already below the middle.
  EXPECT_TRUE(out.IsDone());
  EXPECT_LT(group->alpha, middle);
  EXPECT_GT(group->alpha, 0.4f);
  // The fade time is for the full range. From about 0.5, a one-second fade needs only about 0.5 s
  // to reach zero.
  Seconds(0.6);
  EXPECT_NEAR(group->alpha, 0.0f, 1e-5f);
  fader->FadeOutImmediate();
  EXPECT_EQ(group->alpha, 1.0f);
}

TEST_F(FaderTest, TheWrapperReloadCoversQuicklyThenClears) {
  SceneObject& o = Make("Save");
  o.AddComponent<SavingSystem>();
  auto& wrapper = o.AddComponent<SavingWrapper>();
  // The fader sits on another object, so the wrapper is given it by hand.
  wrapper.m_Fader = fader;
  wrapper.fadeInTime = 1.0f;
  auto h = wrapper.StartRoutine(wrapper.ReloadScene());
  // The cover has to be complete after about 0.1 s although fadeInTime is a full second: that time
  // applies only to the clearing afterwards.
  Seconds(0.1);
  Frames(1);
  EXPECT_NEAR(group->alpha, 1.0f, 1e-5f);
  Seconds(1.1);
  EXPECT_NEAR(group->alpha, 0.0f, 1e-5f);
  EXPECT_TRUE(h.IsDone());
}

TEST_F(SceneFlowTest, APortalWithoutASceneSaysSoAndDoesNothingElse) {
  auto& portal = Make("Portal").AddComponent<Portal>();
  portal.PlayerEntered();
  Frames(2);
  EXPECT_TRUE(log.Contains("Scene to load not set.", LogLevel::Error));
  // "Test" is the scene that was active before the portal was entered.
  EXPECT_EQ(engine.ActiveScene()->Name(), "Test");
}

TEST_F(SceneFlowTest, APortalSavesChangesSceneRestoresAndUncovers) {
  // The fader and the save system live across scenes; the wallet lives in each scene.
  SceneObject& keep = engine.PersistentScene().CreateObject("Kept");
  auto* group = &keep.AddComponent<CanvasGroup>();
  group->alpha = 0;
  keep.AddComponent<Fader>();
  keep.AddComponent<SavingSystem>();
  auto* wrapper = &keep.AddComponent<SavingWrapper>();
  engine.Place(keep);
  // Filled in by the scene's builder, so it stays null until "Next" is really built. The builder
  // captures by reference, so it must run while these locals exist.
  SaveProgression* nextWallet = nullptr;
  const int next = engine.RegisterScene("Next", [&](Scene& s) {
    SceneObject& o = s.CreateObject("Wallet");
    // The same identifier as the wallet in the first scene, which is how the saved 77 finds its
    // way to this new object.
    o.AddComponent<SaveableEntity>().SetUniqueIdentifier("Wallet");
    nextWallet = &Wallet(o, wrapper);
    // Only the new scene has a purse, with the coins it was authored with.
    SceneObject& p = s.CreateObject("Purse");
    p.AddComponent<SaveableEntity>().SetUniqueIdentifier("Purse");
    Wallet(p, wrapper).m_Money = 9;
  });
  SceneObject& w = Entity("Wallet");
  auto& wallet = Wallet(w, wrapper);
  engine.Place(w);
  wallet.m_Money = 77;  // changed without a save: the portal's save-all writes it

  SceneObject& p = Make("Portal");
  auto& portal = p.AddComponent<Portal>();
  portal.sceneToLoad = next;
  Ref<SceneObject> portalRef(p);
  portal.PlayerEntered();
  // Just past the fade-out but before the change of scene, so full cover is seen while the old
  // scene is still in.
  Seconds(1.05);
  EXPECT_NEAR(group->alpha, 1.0f, 1e-5f) << "covered before the scene changes";
  Seconds(0.5);
  ASSERT_EQ(engine.ActiveScene()->Name(), "Next");
  ASSERT_NE(nextWallet, nullptr);
  EXPECT_EQ(nextWallet->ReturnMoney(), 77);
  // The first scene had no purse, so this record can't come from the save made on leaving.
  EXPECT_EQ(store->GetString("Purse"), R"({"SaveProgression":{"MoneyCount":"9"}})")
      << "the save after the restore writes what the new scene brought";
  Seconds(2.7);
  EXPECT_NEAR(group->alpha, 0.0f, 1e-5f);
  EXPECT_FALSE(portalRef) << "the portal goes when its work is done";
}

TEST_F(SceneFlowTest, PersistentObjectsAreSpawnedOncePerProcess) {
  int builds = 0;
  auto prefab = [&](Scene& s) -> SceneObject* {
    ++builds;
    return &s.CreateObject("Persistent");
  };
  engine.RegisterScene("WithSpawner", [&](Scene& s) {
    // Each load creates a new spawner, so only the static flag can stop the second one from
    // calling the prefab again.
    s.CreateObject("Spawner").AddComponent<PeristentObjectSpawner>().persistentObjectPrefab = prefab;
  });
  engine.LoadSceneNow("WithSpawner");
  engine.LoadSceneNow("WithSpawner");
  EXPECT_EQ(builds, 1);
  EXPECT_NE(engine.Find("Persistent"), nullptr) << "kept across the second load";
}

TEST(LevelLoaderList, SaveWrapsAfterTheLastEntry) {
  struct Case {
    // Save moves on by one and wraps when it reaches the count: level 2 of 3 becomes 0. A level
    // already past the end, 5 of 3, is left alone, and an empty list stays at 0.
    int count, level, expected;
  } cases[] = {{3, 2, 0}, {3, 0, 1}, {3, 1, 2}, {3, 5, 5}, {1, 0, 0}, {0, 0, 0}};
  for (auto c : cases) {
    LevelLoader loader;
    loader.m_GameLevels = std::make_shared<GameLevels>();
    loader.m_GameLevels->m_Levels.resize(c.count);
    loader.level = c.level;
    loader.Save();
    EXPECT_EQ(loader.level, c.expected) << c.count << " entries, level " << c.level;
  }
}

TEST_F(SceneFlowTest, TheLevelLoaderPutsTheChosenMapInAndReplacesIt) {
  auto levels = std::make_shared<GameLevels>();
  for (const char* name : {"Map0", "Map1", "Map2"}) {
    GameLevels::Entry e;
    // Captures the pointer by value. It points to a string literal, so it stays valid after the
    // loop has ended.
    e.m_Levels.LevelMap = [name](Scene& s) { return &s.CreateObject(name); };
    levels->m_Levels.push_back(e);
  }
  // With m_TestLevels on, the entry marked as a test level is chosen at placing, which is why the
  // loader starts at 1 and not 0.
  levels->m_Levels[1].m_TestLevel = true;
  levels->m_TestLevels = true;
  SceneObject& o = scene->CreateObject("Levels");
  auto& loader = o.AddComponent<LevelLoader>();
  loader.m_GameLevels = levels;
  engine.Place(o);
  EXPECT_EQ(loader.level, 1);
  ASSERT_TRUE(loader.m_Level);
  EXPECT_EQ(loader.m_Level->Name(), "Map1");
  loader.level = 2;
  loader.LoadLevel();
  // The old map is looked up a frame later, once its removal has taken effect.
  Frames(1);
  EXPECT_EQ(engine.Find("Map1"), nullptr);
  EXPECT_NE(engine.Find("Map2"), nullptr);
  loader.level = 9;
  loader.LoadLevel();
  EXPECT_TRUE(log.Contains("no level 9", LogLevel::Error));
}

}  // namespace

namespace {

// A door between gyms: the level loader is told the gym it leads to, and the traveller is put on
// the door's spawn point, before the save-all, so that the next scene builds that gym and a later
// return finds the player in front of the door rather than in it.
TEST_F(SceneFlowTest, ADoorBetweenGymsSavesTheGymItLeadsToAndTheTravellerInFrontOfIt) {
  SceneObject& keep = engine.PersistentScene().CreateObject("Kept");
  keep.AddComponent<CanvasGroup>().alpha = 0;
  keep.AddComponent<Fader>();
  keep.AddComponent<SavingSystem>();
  keep.AddComponent<SavingWrapper>();
  engine.Place(keep);
  const int next = engine.RegisterScene("Next", [](Scene&) {});
  // The identifier is also the key in the store, where SavedLevel looks for the gym.
  SceneObject& levels = Entity(LevelLoader::kSaveId);
  auto& loader = levels.AddComponent<LevelLoader>();
  loader.m_GameLevels = std::make_shared<GameLevels>();
  loader.m_GameLevels->m_Levels.resize(2);
  loader.m_LevelLoad = true;
  engine.Place(levels);
  SceneObject& door = Make("Door");
  door.GetTransform().SetPosition({4, 0, -10});
  SceneObject& arrival = scene->CreateObject("Arrival", &door);
  // Local to the door, so the arrival point lies at z = -10 + 2.5 = -7.5 in the world.
  arrival.GetTransform().SetLocalPosition({0, 0, 2.5f});
  SceneObject& way = scene->CreateObject("Way", &door);
  auto& portal = way.AddComponent<Portal>();
  portal.sceneToLoad = next;
  portal.m_Level = 1;
  portal.spawnPoint = &arrival;
  // Half a second leaves room to look at the store at 0.3 s, while the fade still runs, and again
  // at 1.3 s, after the change.
  portal.fadeOutTime = 0.5f;
  engine.Place(door);
  // The traveller's record is its position, as the player's mover saves it.
  SceneObject& player = Entity("Player");
  player.SetTag("Player");
  // The player starts in the door itself, so a save made before the move would record -10 instead
  // of -7.5.
  player.GetTransform().SetPosition({4, 0, -10});
  struct Where : Component, ISaveable {
    StateMap CaptureState() override {
      StateMap s;
      s.SetFloat("Z", GetTransform().Position().z);
      return s;
    }
    void RestoreState(const StateMap&) override {}
  };
  player.AddComponent<Where>();
  engine.Place(player);
  portal.PlayerEntered(&player);
  Seconds(0.3);
  EXPECT_FALSE(store->HasKey(LevelLoader::kSaveId)) << "nothing is saved while the screen covers";
  Seconds(1.0);
  ASSERT_EQ(engine.ActiveScene()->Name(), "Next");
  const Json gym = Json::parse(store->GetString(LevelLoader::kSaveId));
  EXPECT_EQ(gym["LevelLoader"]["Level"], "1") << "the gym the door leads to";
  const Json where = Json::parse(store->GetString("Player"));
  // Takes the first entry of the record by position, so the test doesn't depend on the key used
  // for this local component type.
  EXPECT_EQ(where.begin().value()["Z"], "-7.5") << "in front of the door";
  EXPECT_EQ(LevelLoader::SavedLevel(2), 1);
  // The stored gym is 1, which is valid among two gyms but out of range when there is only one, so
  // the call falls back to 0 and logs an error.
  EXPECT_EQ(LevelLoader::SavedLevel(1), 0) << "a gym this build does not have: the first";
  EXPECT_TRUE(log.Contains("not one of the 1 gyms", LogLevel::Error));
}

}  // namespace

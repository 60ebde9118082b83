#include <gtest/gtest.h>

#include "core/GameFixture.h"

// Saveable test components live outside any namespace, as the game's own do: their type name is
// their record key.
// A saveable component with one authored value, to see what a load changes.
class SavedCounter : public Component, public ISaveable {
 public:
  int value = 7;  // authored
  StateMap CaptureState() override {
    StateMap s;
    s.SetInt("Value", value);
    return s;
  }
  void RestoreState(const StateMap& s) override { value = s.GetInt("Value"); }
};

class SavedFlag : public Component, public ISaveable {
 public:
  bool on = false;
  StateMap CaptureState() override {
    StateMap s;
    s.SetBool("On", on);
    return s;
  }
  void RestoreState(const StateMap& s) override { on = s.GetBool("On"); }
};

namespace {

class SaveSystemTest : public GameFixture {
 protected:
  // A scene as it starts: every object built first, then all brought into play together.
  void StartScene(const std::function<void(Scene&)>& build) {
    const std::string name = "Start" + std::to_string(++m_Scenes);
    engine.RegisterScene(name, [&, build](Scene& s) {
      SceneObject& sys = s.CreateObject("SaveSystem");
      sys.AddComponent<SavingSystem>();
      wrapper = &sys.AddComponent<SavingWrapper>();
      build(s);
    });
    scene = &engine.LoadSceneNow(name);
  }
  SceneObject& EntityIn(Scene& s, const std::string& id) {
    SceneObject& o = s.CreateObject(id);
    o.AddComponent<SaveableEntity>().SetUniqueIdentifier(id);
    return o;
  }
  std::string Record(const std::string& id) { return store->GetString(id, "<none>"); }

  SavingWrapper* wrapper = nullptr;
  int m_Scenes = 0;
};

TEST_F(SaveSystemTest, TheWalletRecordIsExactlyTheDocumentedText) {
  SaveProgression* wallet = nullptr;
  StartScene([&](Scene& s) {
    SceneObject& o = EntityIn(s, "Wallet");
    wallet = &Wallet(o, wrapper);
  });
  wallet->AddMoney(250);
  EXPECT_EQ(Record("Wallet"), R"({"SaveProgression":{"MoneyCount":"250"}})");
  PreferenceStore reopened;
  reopened.Open(dir / "preferences.db");
  EXPECT_EQ(reopened.GetString("Wallet"), R"({"SaveProgression":{"MoneyCount":"250"}})")
      << "a save is on disk when it returns";
}

TEST_F(SaveSystemTest, ComponentsShareTheirEntityRecordInTheOrderTheySit) {
  SaveProgression* wallet = nullptr;
  GameManager* gm = nullptr;
  StartScene([&](Scene& s) {
    SceneObject& o = EntityIn(s, "Core");
    gm = &o.AddComponent<GameManager>();
    wallet = &Wallet(o, wrapper);
  });
  wallet->RemoveMoney(3);
  EXPECT_EQ(Record("Core"),
            R"({"GameManager":{"ShowAds":"False","ProjectTimeIncrease":"False","interstitialAdEnable":"False",)"
            R"("HowMuchObjectUnlocked":"1","IsSoundOn":"True","IsMusicOn":"True","IsHapticOn":"True"},)"
            R"("SaveProgression":{"MoneyCount":"-3"}})");
}

TEST_F(SaveSystemTest, StartUpRestoresBeforeComponentsStart) {
  // Spaced out as no save of ours writes it: a save made during the restore would show.
  const char* const seeded = R"({ "SaveProgression" : { "MoneyCount" : "42" } })";
  Seed("Wallet", seeded);
  struct Reader : Component {
    SaveProgression* wallet = nullptr;
    int seenAtStart = -1;
    void OnStart() override { seenAtStart = wallet->ReturnMoney(); }
  };
  Reader* reader = nullptr;
  Text* text = nullptr;
  StartScene([&](Scene& s) {
    SceneObject& uiObject = s.CreateObject("UI");
    auto& ui = uiObject.AddComponent<UIManager>();
    text = &uiObject.AddComponent<Text>();
    ui.m_MoneyText = text;
    SceneObject& o = EntityIn(s, "Wallet");
    auto& w = Wallet(o, wrapper, &ui);
    reader = &o.AddComponent<Reader>();
    reader->wallet = &w;
  });
  Frames(1);
  EXPECT_EQ(reader->seenAtStart, 42);
  EXPECT_EQ(text->text, "42") << "a restore shows the amount";
  EXPECT_EQ(Record("Wallet"), seeded) << "a restore saves nothing";
  EXPECT_FALSE(store->HasPendingChanges());
  PreferenceStore reopened;
  reopened.Open(dir / "preferences.db");
  EXPECT_EQ(reopened.GetString("Wallet"), seeded) << "nor on disk";
}

TEST_F(SaveSystemTest, SaveAllWithNoEntitiesFlushesAndWritesNoLine) {
  StartScene([](Scene&) {});
  store->SetString("pending", "x");
  wrapper->SaveAll();
  EXPECT_FALSE(store->HasPendingChanges());
  for (auto& l : log.lines) EXPECT_EQ(l.text.rfind("JSON: ", 0), std::string::npos);
}

TEST_F(SaveSystemTest, SaveAllLogsEachRecordAndSkipsInactiveObjects) {
  StartScene([&](Scene& s) {
    EntityIn(s, "A").AddComponent<SavedCounter>();
    SceneObject& off = EntityIn(s, "Off");
    off.AddComponent<SavedCounter>();
    off.SetActive(false);
  });
  wrapper->SaveAll();
  EXPECT_TRUE(log.Contains(R"(JSON: {"SavedCounter":{"Value":"7"}})", LogLevel::Information));
  EXPECT_EQ(Record("A"), R"({"SavedCounter":{"Value":"7"}})");
  EXPECT_EQ(Record("Off"), "<none>");
}

TEST_F(SaveSystemTest, OldAndNewRecordShapesMeetTheComponentsThatExist) {
  // Written by a version that had one more component, and before SavedFlag existed.
  Seed("E", R"({"SavedCounter":{"Value":"11"},"Retired":{"X":"1"}})");
  SavedCounter* counter = nullptr;
  SavedFlag* flag = nullptr;
  StartScene([&](Scene& s) {
    SceneObject& o = EntityIn(s, "E");
    counter = &o.AddComponent<SavedCounter>();
    flag = &o.AddComponent<SavedFlag>();
    flag->on = true;  // authored
  });
  EXPECT_EQ(counter->value, 11);
  EXPECT_TRUE(flag->on) << "no entry: authored value kept";
}

TEST_F(SaveSystemTest, BooleansReadInAnyCase) {
  Seed("E", R"({"SavedFlag":{"On":"true"}})");
  SavedFlag* flag = nullptr;
  StartScene([&](Scene& s) { flag = &EntityIn(s, "E").AddComponent<SavedFlag>(); });
  EXPECT_TRUE(flag->on);
}

TEST_F(SaveSystemTest, InactiveEntityWaitsUntilItAsksForItsOwnRecord) {
  Seed("Late", R"({"SavedCounter":{"Value":"99"}})");
  SavedCounter* counter = nullptr;
  SceneObject* late = nullptr;
  StartScene([&](Scene& s) {
    late = &EntityIn(s, "Late");
    counter = &late->AddComponent<SavedCounter>();
    late->SetActive(false);
  });
  EXPECT_EQ(counter->value, 7);
  late->SetActive(true);
  wrapper->loadOneState(*late->GetComponent<SaveableEntity>());
  EXPECT_EQ(counter->value, 99);
}

TEST_F(SaveSystemTest, TwoComponentsOfOneTypeMakeOneEntryAndBothReceiveIt) {
  SavedCounter *first = nullptr, *second = nullptr;
  StartScene([&](Scene& s) {
    SceneObject& o = EntityIn(s, "E");
    first = &o.AddComponent<SavedCounter>();
    second = &o.AddComponent<SavedCounter>();
  });
  first->value = 1;
  second->value = 2;
  wrapper->SaveOne(*first->GetComponent<SaveableEntity>());
  EXPECT_EQ(Record("E"), R"({"SavedCounter":{"Value":"2"}})") << "the second replaces the first";
  first->value = second->value = 0;
  wrapper->Load();
  EXPECT_EQ(first->value, 2);
  EXPECT_EQ(second->value, 2);
}

TEST_F(SaveSystemTest, SavingOneEntityLeavesEveryOtherRecordAlone) {
  Seed("Other", "left exactly as it was, even if it is not JSON");
  SavedCounter* counter = nullptr;
  StartScene([&](Scene& s) { counter = &EntityIn(s, "Mine").AddComponent<SavedCounter>(); });
  wrapper->SaveOne(*counter->GetComponent<SaveableEntity>());
  EXPECT_EQ(Record("Other"), "left exactly as it was, even if it is not JSON");
}

TEST_F(SaveSystemTest, EntitiesWithTheSameIdentifierShareOneRecord) {
  SavedCounter *a = nullptr, *b = nullptr;
  StartScene([&](Scene& s) {
    a = &EntityIn(s, "Same").AddComponent<SavedCounter>();
    b = &EntityIn(s, "Same").AddComponent<SavedCounter>();
  });
  a->value = 5;
  wrapper->SaveOne(*a->GetComponent<SaveableEntity>());
  wrapper->Load();
  EXPECT_EQ(b->value, 5);
}

// A bad record ends the load where it is met: what came before keeps its restored values, the rest
// keep their authored ones, the error reaches the log, and nothing in the store changes.
struct BadRecord {
  const char* name;
  const char* text;
  const char* logged;
};

class BadRecordTest : public SaveSystemTest, public ::testing::WithParamInterface<BadRecord> {};

TEST_P(BadRecordTest, EndsTheLoadAndKeepsTheStoreIntact) {
  const BadRecord& bad = GetParam();
  Seed("1-First", R"({"SavedCounter":{"Value":"1"}})");
  Seed("2-Bad", bad.text);
  Seed("3-Last", R"({"SavedCounter":{"Value":"3"}})");
  SavedCounter *first = nullptr, *badOne = nullptr, *last = nullptr;
  StartScene([&](Scene& s) {
    first = &EntityIn(s, "1-First").AddComponent<SavedCounter>();
    badOne = &EntityIn(s, "2-Bad").AddComponent<SavedCounter>();
    last = &EntityIn(s, "3-Last").AddComponent<SavedCounter>();
  });
  EXPECT_EQ(first->value, 1);
  EXPECT_EQ(badOne->value, 7);
  EXPECT_EQ(last->value, 7) << "the load ended at the bad record";
  EXPECT_TRUE(log.Contains(bad.logged, LogLevel::Error)) << bad.name;
  EXPECT_EQ(Record("2-Bad"), bad.text);
  PreferenceStore reopened;
  reopened.Open(dir / "preferences.db");
  EXPECT_EQ(reopened.GetString("2-Bad"), bad.text) << "nothing rewritten on disk";
  Frames(3);  // the game goes on
}

INSTANTIATE_TEST_SUITE_P(
    Records, BadRecordTest,
    ::testing::Values(BadRecord{"NotJson", R"({"SavedCounter":{"Value":"1")", "not valid JSON"},
                      BadRecord{"MissingKey", R"({"SavedCounter":{"Other":"1"}})", "no key \"Value\""},
                      BadRecord{"BadNumber", R"({"SavedCounter":{"Value":"ten"}})", "\"ten\" is not a valid whole number"},
                      BadRecord{"NumberNotText", R"({"SavedCounter":{"Value":5}})", "is not text"},
                      BadRecord{"NotAnObject", R"(["SavedCounter"])", "is not a JSON object"},
                      BadRecord{"PartNotAnObject", R"({"SavedCounter":"5"})", "is not a map"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveSystemTest, UniquenessCheckFollowsTheLookup) {
  SceneObject& a = Make("A");
  auto& ea = a.AddComponent<SaveableEntity>();
  ea.SetUniqueIdentifier("id");
  SceneObject& b = Make("B");
  auto& eb = b.AddComponent<SaveableEntity>();
  EXPECT_TRUE(eb.IsUnique("id")) << "no entry";
  SaveableEntity::globalLookup["id"] = &ea;
  EXPECT_TRUE(ea.IsUnique("id")) << "the entry is itself";
  EXPECT_FALSE(eb.IsUnique("id")) << "another live entity bears it";
  ea.SetUniqueIdentifier("renamed");
  EXPECT_TRUE(eb.IsUnique("id"));
  EXPECT_EQ(SaveableEntity::globalLookup.count("id"), 0u) << "stale entry removed";
  SaveableEntity::globalLookup["gone"] = &ea;
  engine.DestroyNow(a);
  EXPECT_TRUE(eb.IsUnique("gone"));
  EXPECT_EQ(SaveableEntity::globalLookup.count("gone"), 0u);
}

}  // namespace

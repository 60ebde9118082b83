/*
 * Starts small scenes with a save system and follows state from components to text in the store
 * and back. A save gathers what the components of one entity capture, each under its type name,
 * into one JSON record stored under the entity's identifier; a load hands each component its own
 * part again. Records are seeded before the scene starts, because the restore happens while the
 * scene comes into play. Many checks open a second store on the same file, which sees only what
 * has been committed. A record that cannot be read stays in the store until its object changes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "core/GameFixture.h"

// Saveable test components live outside any namespace, as the game's own do: their type name is
// their record key.
// A saveable component with one authored value, to see what a load changes.
class SavedCounter : public Component, public ISaveable {
 public:
  // The records seeded for this type hold other numbers, so a value still at 7 shows that no
  // restore reached it.
  int value = 7;  // authored
  StateMap CaptureState() override {
    StateMap s;
    s.SetInt("Value", value);
    return s;
  }
  // GetInt throws on a missing or unreadable value before the assignment happens, so a refused
  // record leaves the old value in place.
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
    // A fresh name for each start, so one test can start several scenes in turn, as the
    // out-of-range test does for its cases.
    const std::string name = "Start" + std::to_string(++m_Scenes);
    // The builder is captured by copy, because the engine may hold on to the registered function
    // after this call and its argument are gone.
    engine.RegisterScene(name, [&, build](Scene& s) {
      SceneObject& sys = s.CreateObject("SaveSystem");
      sys.AddComponent<SavingSystem>();
      // Set before build runs, because the tests' builders pass the wrapper on to the wallets they
      // make.
      wrapper = &sys.AddComponent<SavingWrapper>();
      build(s);
    });
    // From here on the fixture's scene is the new one, so inherited helpers such as Entity add to
    // it.
    scene = &engine.LoadSceneNow(name);
  }
  // Takes the scene under construction as an argument: while a builder runs, the fixture's own
  // scene pointer does not lead to it yet, so Entity would add to the wrong one.
  SceneObject& EntityIn(Scene& s, const std::string& id) {
    SceneObject& o = s.CreateObject(id);
    o.AddComponent<SaveableEntity>().SetUniqueIdentifier(id);
    return o;
  }
  // The fallback text keeps a missing record apart from an empty one.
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
  // No frame is running, so this save is committed by itself before AddMoney returns. Saves made
  // inside a frame wait for the frame's end, as the next test shows.
  wallet->AddMoney(250);
  EXPECT_EQ(Record("Wallet"), R"({"SaveProgression":{"MoneyCount":"250"}})");
  PreferenceStore reopened;
  reopened.Open(dir / "preferences.db");
  EXPECT_EQ(reopened.GetString("Wallet"), R"({"SaveProgression":{"MoneyCount":"250"}})")
      << "a save is on disk when it returns";
}

// Coins that arrive in the same frame are one commit, made before the frame is drawn: when the
// frame is over, the wallet the player sees is on disk.
TEST_F(SaveSystemTest, TheSavesOfOneFrameAreOneCommitOnDiskWhenTheFrameEnds) {
  struct CoinsArrive : Component {
    SaveProgression* wallet = nullptr;
    int frames = 0;
    void OnFrame() override {
      // The coins come in the second frame, so the first can pass and the commits made up to then
      // can be counted as the baseline.
      if (++frames == 2)
        for (int i = 0; i < 3; ++i) wallet->AddMoney(5);
    }
  };
  SaveProgression* wallet = nullptr;
  StartScene([&](Scene& s) {
    SceneObject& o = EntityIn(s, "Wallet");
    wallet = &Wallet(o, wrapper);
    o.AddComponent<CoinsArrive>().wallet = wallet;
  });
  Frames(1);
  const int before = store->Commits();
  Frames(1);
  EXPECT_EQ(store->Commits(), before + 1) << "three coins, one commit";
  // Three coins of 5 make 15. The second store reads the file, not the first store's memory, so it
  // proves that the commit took place.
  PreferenceStore reopened;
  reopened.Open(dir / "preferences.db");
  EXPECT_EQ(reopened.GetString("Wallet"), R"({"SaveProgression":{"MoneyCount":"15"}})");
  Frames(2);
  EXPECT_EQ(store->Commits(), before + 1) << "frames without a change commit nothing";
}

TEST_F(SaveSystemTest, ComponentsShareTheirEntityRecordInTheOrderTheySit) {
  SaveProgression* wallet = nullptr;
  GameManager* gm = nullptr;
  StartScene([&](Scene& s) {
    SceneObject& o = EntityIn(s, "Core");
    gm = &o.AddComponent<GameManager>();
    wallet = &Wallet(o, wrapper);
  });
  // Only the wallet changes, from 0 to -3, but the whole entity is saved, so the manager's
  // untouched values are written as well. The parts come in the order the components were added;
  // swapping the two lines above would change the text.
  wallet->RemoveMoney(3);
  EXPECT_EQ(Record("Core"),
            R"({"GameManager":{"ShowAds":"False","ProjectTimeIncrease":"False","interstitialAdEnable":"False",)"
            R"("HowMuchObjectUnlocked":"1","IsSoundOn":"True","IsMusicOn":"True","IsHapticOn":"True","AntiAliasing":"Auto"},)"
            R"("SaveProgression":{"MoneyCount":"-3"}})");
}

TEST_F(SaveSystemTest, StartUpRestoresBeforeComponentsStart) {
  // Spaced out as no save of ours writes it: a save made during the restore would show.
  const char* const seeded = R"({ "SaveProgression" : { "MoneyCount" : "42" } })";
  Seed("Wallet", seeded);
  struct Reader : Component {
    SaveProgression* wallet = nullptr;
    // Three outcomes can be told apart: -1 means that OnStart never ran, 0 that it ran before the
    // restore, and 42 that the restore came first.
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
  // A frame is run before the checks, so a save put off until the frame's end would show up in
  // them too.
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
  // SetString alone leaves the change pending. SaveAll has no entity to write here but must still
  // flush it.
  store->SetString("pending", "x");
  wrapper->SaveAll();
  EXPECT_FALSE(store->HasPendingChanges());
  // Searching backwards from position 0 can match only at the very start, so this asks whether a
  // line begins with the prefix.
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
  // The inactive object gets no record at all, not one with its authored value.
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
    // Set to true because false is what a missing entry might wrongly be read as. The entry
    // "Retired" has no component to go to and is passed over without spoiling the rest.
    flag->on = true;  // authored
  });
  EXPECT_EQ(counter->value, 11);
  EXPECT_TRUE(flag->on) << "no entry: authored value kept";
}

TEST_F(SaveSystemTest, BooleansReadInAnyCase) {
  // Saves write "True" with a capital; the lower-case form has to be read the same way.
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
  // The start-up load passed the object by because it was inactive, although its record was there.
  EXPECT_EQ(counter->value, 7);
  late->SetActive(true);
  // Restores this one entity from the store, so code that activates an object late can fetch its
  // state without loading the others again.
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
  // Parts are keyed by type name, so the two components write to the same key in turn: 1 goes in
  // first and 2 replaces it. Two components of one type on an entity cannot keep separate values.
  wrapper->SaveOne(*first->GetComponent<SaveableEntity>());
  EXPECT_EQ(Record("E"), R"({"SavedCounter":{"Value":"2"}})") << "the second replaces the first";
  // Both are cleared first, so the 2 found in each afterwards can only have come from the load.
  first->value = second->value = 0;
  wrapper->Load();
  EXPECT_EQ(first->value, 2);
  EXPECT_EQ(second->value, 2);
}

TEST_F(SaveSystemTest, SavingOneEntityLeavesEveryOtherRecordAlone) {
  // No entity in the scene has this identifier, and the text would not parse, so a save that read
  // or rewrote the other records would show here.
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
  // The load visits both entities and finds the same record for each, so b goes from its authored
  // 7 to the 5 that was saved for a.
  wrapper->Load();
  EXPECT_EQ(b->value, 5);
}

// A bad record spoils only its own object: the entities before and after it are restored, the
// error reaches the log, and no save writes over the bad record until its object really changes.
struct BadRecord {
  // Also used as the name of the generated test, so it may contain only letters and digits.
  const char* name;
  // Not owned: it points at a string literal or at kDeepRecord, both of which live as long as the
  // tests.
  const char* text;
  const char* logged;
};

class BadRecordTest : public SaveSystemTest, public ::testing::WithParamInterface<BadRecord> {
 protected:
  // The records as they are on disk now, read by a second store.
  std::map<std::string, std::string> OnDisk() {
    PreferenceStore reopened;
    reopened.Open(dir / "preferences.db");
    std::map<std::string, std::string> records;
    for (const std::string& key : reopened.Keys()) records[key] = reopened.GetString(key);
    return records;
  }
};

TEST_P(BadRecordTest, SpoilsOnlyItsOwnObjectAndIsNotWrittenOverUntilItChanges) {
  const BadRecord& bad = GetParam();
  const std::string firstText = R"({"SavedCounter":{"Value":"1"}})", lastText = R"({"SavedCounter":{"Value":"3"}})";
  // The bad record lies between two good ones both by identifier and by order of creation, so a
  // load that gave up at it would leave a good object at 7.
  Seed("1-First", firstText);
  Seed("2-Bad", bad.text);
  Seed("3-Last", lastText);
  SavedCounter *first = nullptr, *badOne = nullptr, *last = nullptr;
  StartScene([&](Scene& s) {
    first = &EntityIn(s, "1-First").AddComponent<SavedCounter>();
    badOne = &EntityIn(s, "2-Bad").AddComponent<SavedCounter>();
    last = &EntityIn(s, "3-Last").AddComponent<SavedCounter>();
  });
  EXPECT_EQ(first->value, 1);
  EXPECT_EQ(badOne->value, 7) << "the bad record's object keeps its authored value";
  EXPECT_EQ(last->value, 3) << "the load goes on past the bad record";
  EXPECT_TRUE(log.Contains(bad.logged, LogLevel::Error)) << bad.name;
  EXPECT_TRUE(log.Contains("\"2-Bad\" is kept as it is", LogLevel::Error)) << bad.name;
  Frames(3);  // the game goes on

  // A save of everything (a portal's) and a save of the bad one alone leave its record alone.
  wrapper->SaveAll();
  // The object still holds the 7 it had when its load failed. Writing that would replace the
  // player's record with an authored value, so the save has to leave this entity out.
  wrapper->SaveOne(*badOne->GetComponent<SaveableEntity>());
  // Comparing the whole map also catches a record that should not have been added.
  EXPECT_EQ(OnDisk(), (std::map<std::string, std::string>{{"1-First", firstText}, {"2-Bad", bad.text}, {"3-Last", lastText}}));

  // Once the object really changes, its new state is what the player has, and it is saved.
  badOne->value = 9;
  // 9 differs from the 7 held since the failed load, and that difference lets the save through.
  wrapper->SaveOne(*badOne->GetComponent<SaveableEntity>());
  EXPECT_EQ(OnDisk(), (std::map<std::string, std::string>{
                          {"1-First", firstText}, {"2-Bad", R"({"SavedCounter":{"Value":"9"}})"}, {"3-Last", lastText}}));
}

// A record nested 150,000 deep (a damaged or forged store): refused before it is parsed.
const std::string kDeepRecord = R"({"SavedCounter":{"Value":"1","Deep":)" + std::string(150000, '[') +
                                std::string(150000, ']') + R"(},"Other":{}})";

// The cases fail at different depths: the text as a whole, its outermost shape, a component's
// part, a key, and a value. kDeepRecord must stay defined above, since objects in one source file
// are initialised from top to bottom and its c_str() is taken here.
INSTANTIATE_TEST_SUITE_P(
    Records, BadRecordTest,
    ::testing::Values(BadRecord{"NotJson", R"({"SavedCounter":{"Value":"1")", "not valid JSON"},
                      BadRecord{"MissingKey", R"({"SavedCounter":{"Other":"1"}})", "no key \"Value\""},
                      BadRecord{"BadNumber", R"({"SavedCounter":{"Value":"ten"}})", "\"ten\" is not a valid whole number"},
                      BadRecord{"NumberNotText", R"({"SavedCounter":{"Value":5}})", "is not text"},
                      BadRecord{"NotAnObject", R"(["SavedCounter"])", "is not a JSON object"},
                      BadRecord{"PartNotAnObject", R"({"SavedCounter":"5"})", "is not a map"},
                      BadRecord{"NestedTooDeep", kDeepRecord.c_str(), "not valid JSON: the document nests deeper than 8 levels"}),
    [](const auto& info) { return std::string(info.param.name); });

// Numbers that no game of ours writes are refused like text that does not parse, naming the key:
// the wallet holds no debt, the level is at least 1 and no absurd height, a float is finite.
}  // namespace

class SavedSpot : public Component, public ISaveable {
 public:
  // Finite from the start, so the value is still finite after a restore that was refused.
  float x = 1.5f;
  StateMap CaptureState() override {
    StateMap s;
    s.SetFloat("X", x);
    return s;
  }
  void RestoreState(const StateMap& s) override { x = s.GetFloat("X"); }
};

namespace {

TEST_F(SaveSystemTest, OutOfRangeNumbersInARecordAreRefusedNamingTheKey) {
  // Each record holds one component's part, and the other components keep their values. 2000000000
  // fits into a 32-bit integer, so it takes a range check, not the number parser, to refuse it.
  struct Case {
    const char* record;
    const char* logged;
  } cases[] = {
      {R"({"SaveProgression":{"MoneyCount":"-5"}})", "\"MoneyCount\" (-5) is out of range"},
      {R"({"GameManager":{"ShowAds":"False","ProjectTimeIncrease":"False","interstitialAdEnable":"False","HowMuchObjectUnlocked":"0","IsSoundOn":"True","IsMusicOn":"True","IsHapticOn":"True"}})",
       "\"HowMuchObjectUnlocked\" (0) is out of range"},
      {R"({"GameManager":{"ShowAds":"False","ProjectTimeIncrease":"False","interstitialAdEnable":"False","HowMuchObjectUnlocked":"2000000000","IsSoundOn":"True","IsMusicOn":"True","IsHapticOn":"True"}})",
       "\"HowMuchObjectUnlocked\" (2000000000) is out of range"},
      {R"({"SavedSpot":{"X":"NaN"}})", "\"X\" cannot be read: \"NaN\" is not a finite number"},
      {R"({"SavedSpot":{"X":"-Infinity"}})", "\"X\" cannot be read"},
  };
  for (auto& c : cases) {
    // The level is static and would carry over from one case to the next.
    GameManager::ResetProcessState();
    // Without this, a line logged for an earlier case could satisfy the check of a later one.
    log.lines.clear();
    Seed("Thing", c.record);
    SaveProgression* wallet = nullptr;
    SavedSpot* spot = nullptr;
    StartScene([&](Scene& s) {
      SceneObject& o = EntityIn(s, "Thing");
      o.AddComponent<GameManager>();
      wallet = &Wallet(o, wrapper);
      spot = &o.AddComponent<SavedSpot>();
    });
    EXPECT_TRUE(log.Contains(c.logged, LogLevel::Error)) << c.record;
    EXPECT_GE(wallet->ReturnMoney(), 0) << c.record;
    EXPECT_GE(GameManager::m_HowMuchObjectUnlocked, 1) << c.record;
    EXPECT_LE(GameManager::m_HowMuchObjectUnlocked, GameManager::kHighestLevel) << c.record;
    EXPECT_TRUE(std::isfinite(spot->x)) << c.record;
    EXPECT_EQ(Record("Thing"), c.record) << "the record is kept as it was";
  }
}

TEST_F(SaveSystemTest, UniquenessCheckFollowsTheLookup) {
  SceneObject& a = Make("A");
  auto& ea = a.AddComponent<SaveableEntity>();
  ea.SetUniqueIdentifier("id");
  SceneObject& b = Make("B");
  auto& eb = b.AddComponent<SaveableEntity>();
  // SetUniqueIdentifier does not enter the entity in the lookup, so the identifier counts as free
  // although ea already bears it.
  EXPECT_TRUE(eb.IsUnique("id")) << "no entry";
  SaveableEntity::globalLookup["id"] = &ea;
  EXPECT_TRUE(ea.IsUnique("id")) << "the entry is itself";
  EXPECT_FALSE(eb.IsUnique("id")) << "another live entity bears it";
  ea.SetUniqueIdentifier("renamed");
  // The entry still points at ea, but ea now bears another identifier. The check compares the two,
  // treats the entry as stale and removes it while answering.
  EXPECT_TRUE(eb.IsUnique("id"));
  EXPECT_EQ(SaveableEntity::globalLookup.count("id"), 0u) << "stale entry removed";
  SaveableEntity::globalLookup["gone"] = &ea;
  // ea must not be used after this, so the remaining checks go through eb. An entry left behind by
  // a destroyed entity neither blocks the identifier nor survives the check.
  engine.DestroyNow(a);
  EXPECT_TRUE(eb.IsUnique("gone"));
  EXPECT_EQ(SaveableEntity::globalLookup.count("gone"), 0u);
}

}  // namespace

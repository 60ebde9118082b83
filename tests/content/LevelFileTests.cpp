/*
 * Checks how a level written as JSON becomes objects in a scene: prefabs are placed, component
 * fields are set by name, references are found from paths, and a bad level is refused with a
 * LevelError that says what is wrong. Two small components defined here supply the fields, and the
 * fixture registers them with three prefabs before a test runs, so that a JSON text can name them.
 * Tests that use the game's own prefabs call GamePrefabs::RegisterAll first. The tests of refused
 * levels look for a piece of the message, and several also count the objects left behind, so a
 * reworded error shows up here.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "content/ComponentTypes.h"
#include "content/GamePrefabs.h"
#include "content/LevelFile.h"
#include "content/SceneServices.h"
#include "core/SaveableEntity.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

// Authored fields of every kind a level file can set.
class LevelTestMachine : public Component {
 public:
  // The values skip 1, so a kind's number is not its place in the list of names. A level file
  // gives the name, and the number 2 is refused even though Tredmil has that value.
  enum class Kind { Bench = 0, Tredmil = 2 };
  int32_t m_Uses = 0;
  float m_Speed = 1;
  bool m_Broken = false;
  std::string m_Label;
  glm::vec3 m_Offset{0};
  Kind m_Kind = Kind::Bench;
  Ref<SceneObject> m_Spot;
  // The file names an object here, and the reference takes the LevelTestMachine found on it. An
  // object without one is refused, as the "Plain" case below shows.
  Ref<LevelTestMachine> m_Next;
  std::vector<Ref<SceneObject>> m_Places;
  std::vector<float> m_Prices;

  // One list of fields serves both directions: building a level sets the fields through it, and
  // FieldWriter reads them back out. The strings are the keys a level file uses, so renaming one
  // breaks the files that name it.
  template <class V>
  void Visit(V& v) {
    v("m_Uses", m_Uses);
    v("m_Speed", m_Speed);
    v("m_Broken", m_Broken);
    v("m_Label", m_Label);
    v("m_Offset", m_Offset);
    v("m_Kind", m_Kind);
    v("m_Spot", m_Spot);
    v("m_Next", m_Next);
    v("m_Places", m_Places);
    v("m_Prices", m_Prices);
  }
};

// A component that cannot work without its machine.
class LevelTestPump : public Component {
 public:
  Ref<LevelTestMachine> m_Machine;
  Ref<SceneObject> m_Hose;  // optional

  template <class V>
  void Visit(V& v) {
    // kRequired makes an unset machine an error once the object is wired, while the hose on the
    // next line may stay empty.
    v("m_Machine", m_Machine, kRequired);
    v("m_Hose", m_Hose);
  }
};

// Gives the names by which a level file sets the enum. Their order here is the order in the
// refusal "must be one of Bench, Tredmil", so adding or moving a kind changes that message.
template <>
struct EnumNames<LevelTestMachine::Kind> {
  static const std::vector<std::pair<LevelTestMachine::Kind, std::string_view>>& All() {
    // Static, because the function returns a reference that must outlive the call.
    static const std::vector<std::pair<LevelTestMachine::Kind, std::string_view>> names = {
        {LevelTestMachine::Kind::Bench, "Bench"}, {LevelTestMachine::Kind::Tredmil, "Tredmil"}};
    return names;
  }
};

namespace {

// Shared ground for the level tests: an engine and scene from EngineFixture, plus the components
// and prefabs the JSON texts refer to.
class LevelFileTest : public EngineFixture {
 protected:
  // GoogleTest makes a new fixture object for each test, so these registrations run again under
  // the same names and have to bear repeating.
  LevelFileTest() {
    ComponentTypes::Register<LevelTestMachine>();
    ComponentTypes::Register<LevelTestPump>();
    // Leaves m_Machine unset on purpose: a level that uses this prefab has to name the machine, or
    // the build is refused.
    LevelFile::RegisterPrefab("Pump", [](Scene& s, SceneObject* parent) -> SceneObject& {
      SceneObject& o = s.CreateObject("Pump", parent);
      o.AddComponent<LevelTestPump>();
      return o;
    });
    // A prefab that wires its pump's machine itself.
    LevelFile::RegisterPrefab("PumpedMachine", [](Scene& s, SceneObject* parent) -> SceneObject& {
      SceneObject& o = s.CreateObject("PumpedMachine", parent);
      SceneObject& pump = s.CreateObject("Pump", &o);
      // The machine sits on the prefab's root and the pump on its child, so the reference is in
      // place before a level sets any field.
      pump.AddComponent<LevelTestPump>().m_Machine = &o.AddComponent<LevelTestMachine>();
      return o;
    });
    LevelFile::RegisterPrefab("Machine", [](Scene& s, SceneObject* parent) -> SceneObject& {
      SceneObject& o = s.CreateObject("Machine", parent);
      o.AddComponent<LevelTestMachine>();
      // A child made by the prefab, not by the file. It lets a level refer to a spot inside a
      // placed machine, as "BenchA/UseSpot" does.
      s.CreateObject("UseSpot", &o);
      return o;
    });
  }
  // The name "test.json" stands in for a file's path and is expected again in the error messages.
  SceneObject& Build(const char* text) { return LevelFile::Build(*scene, Json::parse(text), "test.json"); }
};

TEST_F(LevelFileTest, PlacesPrefabsSetsFieldsAndWiresReferences) {
  // BenchA refers to BenchB and to the queue's places, which come later in the list, so references
  // can be resolved only after the objects exist. The paths leave out the root's name "Gym", and
  // P2 is inactive to show that such an object can still be referred to.
  SceneObject& root = Build(R"({
    "name": "Gym",
    "objects": [
      { "name": "BenchA", "prefab": "Machine", "position": [1, 0, 2], "rotation": [0, 90, 0], "saveId": "bench-a",
        "components": { "LevelTestMachine": {
          "m_Uses": 3, "m_Speed": 2.5, "m_Broken": true, "m_Label": "A", "m_Offset": [0, 1, 0], "m_Kind": "Tredmil",
          "m_Spot": "BenchA/UseSpot", "m_Next": "BenchB", "m_Places": ["Queue/P1", "Queue/P2"],
          "m_Prices": [10, 20.5] } } },
      { "name": "BenchB", "prefab": "Machine" },
      { "name": "Queue", "children": [ { "name": "P1" }, { "name": "P2", "active": false } ] }
    ] })");
  engine.Place(root);
  // Looked up from the scene, so the path starts with the root's name, unlike the paths in the
  // JSON above.
  SceneObject* a = engine.Find("Gym/BenchA");
  ASSERT_NE(a, nullptr);
  auto* m = a->GetComponent<LevelTestMachine>();
  EXPECT_EQ(m->m_Uses, 3);
  EXPECT_FLOAT_EQ(m->m_Speed, 2.5f);
  EXPECT_TRUE(m->m_Broken);
  EXPECT_EQ(m->m_Label, "A");
  EXPECT_EQ(m->m_Offset, glm::vec3(0, 1, 0));
  EXPECT_EQ(m->m_Kind, LevelTestMachine::Kind::Tredmil);
  // Compared as pointers: the reference must lead to BenchA's own UseSpot, since BenchB has a
  // child of the same name.
  EXPECT_EQ(m->m_Spot.Get(), a->Find("UseSpot"));
  EXPECT_EQ(m->m_Next.Get(), engine.Find("Gym/BenchB")->GetComponent<LevelTestMachine>());
  // Stops the test if the list is short, because the next check reads element 1.
  ASSERT_EQ(m->m_Places.size(), 2u);
  EXPECT_EQ(m->m_Places[1].Get(), engine.Find("Gym/Queue/P2"));
  EXPECT_FALSE(engine.Find("Gym/Queue/P2")->ActiveSelf());
  EXPECT_EQ(m->m_Prices, (std::vector<float>{10, 20.5f}));
  EXPECT_EQ(a->GetTransform().Position(), glm::vec3(1, 0, 2));
  EXPECT_EQ(a->GetComponent<SaveableEntity>()->GetUniqueIdentifier(), "bench-a");

  // The way back, from fields to JSON. A reference given as "BenchB" is written as "Gym/BenchB",
  // the full path with the root's name.
  FieldWriter w;
  m->Visit(w);
  EXPECT_EQ(w.out["m_Next"], "Gym/BenchB");
  EXPECT_EQ(w.out["m_Places"][0], "Gym/Queue/P1");
  EXPECT_EQ(w.out["m_Kind"], "Tredmil") << "an enum is written by name";
}

// Each case pairs a faulty level with a piece of the message it must give. The roots here have no
// name and appear in messages as "Level", hence "Level/A". The number cases sit just past a limit
// of the field's type: 1e39 is a valid double but more than a float's roughly 3.4e38, and
// 3000000000 is more than the 2147483647 an int32_t holds.
TEST_F(LevelFileTest, ABadFileIsRefusedWithItsFaultNamedAndLeavesNothing) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {R"({"objects": [{"prefab": "Rocket"}]})", "unknown prefab \"Rocket\""},
      {R"({"objects": [{"prefab": "Machine", "components": {"LevelTestMachine": {"m_Wings": 2}}}]})",
       "there is no field \"m_Wings\""},
      {R"({"objects": [{"prefab": "Machine", "components": {"Jetpack": {}}}]})", "Jetpack: unknown component type"},
      {R"({"objects": [{"name": "X", "components": {"LevelTestMachine": {}}}]})", "the object has no such component"},
      {R"({"objects": [{"prefab": "Machine", "components": {"LevelTestMachine": {"m_Spot": "Nowhere/Spot"}}}]})",
       "refers to \"Nowhere/Spot\", which is not in the level"},
      {R"({"objects": [{"name": "Plain"}, {"prefab": "Machine", "components": {"LevelTestMachine": {"m_Next": "Plain"}}}]})",
       "which has no LevelTestMachine"},
      {R"({"objects": [{"prefab": "Machine", "components": {"LevelTestMachine": {"m_Uses": "three"}}}]})",
       "field \"m_Uses\" must be a whole number"},
      {R"({"objects": [{"prefab": "Machine", "components": {"LevelTestMachine": {"m_Offset": [1, 2]}}}]})",
       "must be a list of 3 numbers"},
      // An enum is set by name: a number or a name the enum does not have names the allowed ones.
      {R"({"objects": [{"prefab": "Machine", "components": {"LevelTestMachine": {"m_Kind": "Rowing"}}}]})",
       "field \"m_Kind\" must be one of Bench, Tredmil (not \"Rowing\")"},
      {R"({"objects": [{"prefab": "Machine", "components": {"LevelTestMachine": {"m_Kind": 2}}}]})",
       "field \"m_Kind\" must be one of Bench, Tredmil"},
      {R"({"objects": [{"name": "A", "position": "here"}]})", "\"position\" must be a list of 3 numbers"},
      {R"({"objects": [{"name": "A", "colour": "red"}]})", "unknown key \"colour\""},
      {R"({"things": []})", "needs an \"objects\" list"},
      // Numbers beyond the game's floats, and a scale that flattens an object out of reach.
      {R"({"objects": [{"name": "A", "position": [0, 1e39, 0]}]})", "object \"Level/A\": \"position\" must hold finite numbers"},
      {R"({"objects": [{"name": "A", "rotation": [-1e39, 0, 0]}]})", "\"rotation\" must hold finite numbers"},
      {R"({"objects": [{"name": "A", "scale": [0, 1, 1]}]})", "object \"Level/A\": \"scale\" must not be 0"},
      {R"({"objects": [{"name": "A", "scale": [1, 1e39, 1]}]})", "\"scale\" must hold finite numbers"},
      {R"({"objects": [{"prefab": "Machine", "components": {"LevelTestMachine": {"m_Speed": 1e39}}}]})",
       "field \"m_Speed\" must be a finite number"},
      {R"({"objects": [{"prefab": "Machine", "components": {"LevelTestMachine": {"m_Offset": [0, 1e39, 0]}}}]})",
       "field \"m_Offset\" must be a list of finite numbers"},
      {R"({"objects": [{"prefab": "Machine", "components": {"LevelTestMachine": {"m_Prices": [1, 1e39]}}}]})",
       "field \"m_Prices\" must be a finite number"},
      {R"({"objects": [{"prefab": "Machine", "components": {"LevelTestMachine": {"m_Uses": 3000000000}}}]})",
       "field \"m_Uses\" is out of range"},
  };
  for (auto& c : cases) {
    // Counted anew for each case, so that one case leaving something behind does not fail the ones
    // after it.
    const size_t rootsBefore = scene->Roots().size();
    try {
      Build(c.text);
      // Reached only when the build did not throw.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const LevelError& e) {
      // Looks for a piece of the text, so the words around it may change without breaking the
      // case.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("test.json"), std::string::npos) << "names the file";
    }
    // A frame runs before the count, so an object whose removal is put off until then is not taken
    // for a leftover.
    Frames(1);
    EXPECT_EQ(scene->Roots().size(), rootsBefore) << c.text;
  }
}

// The machine is named "Gym/M" here, with the root's name in front, where the first test leaves it
// out: both forms are accepted.
TEST_F(LevelFileTest, ARequiredReferenceIsCheckedOnceTheLevelIsWired) {
  // Wired by the level file, or by the prefab itself: both are accepted; the optional one may stay unset.
  SceneObject& root = Build(R"({"name": "Gym", "objects": [
      {"name": "M", "prefab": "Machine"},
      {"prefab": "Pump", "components": {"LevelTestPump": {"m_Machine": "Gym/M"}}},
      {"prefab": "PumpedMachine"}]})");
  EXPECT_EQ(root.Find("Pump")->GetComponent<LevelTestPump>()->m_Machine.Get(),
            root.Find("M")->GetComponent<LevelTestMachine>());
  EXPECT_EQ(root.Find("PumpedMachine/Pump")->GetComponent<LevelTestPump>()->m_Hose.Get(), nullptr);
}

// A required reference is checked wherever an object is built: by a level, by a prefab built on its
// own, and by a pool's or spawner's template during the game. What is refused leaves nothing behind
// and is named by its object and field.
TEST_F(LevelFileTest, ARequiredReferenceLeftUnsetIsRefusedWhereverTheObjectIsBuilt) {
  // Does what the registered "Pump" does, but as a bare function handed to LevelFile::Checked, the
  // way a template reaches a pool without going through BuildPrefab.
  const Prefab pumpAlone = [](Scene& s, SceneObject* parent) -> SceneObject& {
    SceneObject& o = s.CreateObject("Pump", parent);
    o.AddComponent<LevelTestPump>();
    return o;
  };
  // Sets the required machine and leaves the hose empty, so it must pass the same check that
  // refuses pumpAlone.
  const Prefab pumpWithHose = [](Scene& s, SceneObject* parent) -> SceneObject& {
    SceneObject& o = s.CreateObject("HosedPump", parent);
    o.AddComponent<LevelTestPump>().m_Machine = &o.AddComponent<LevelTestMachine>();
    return o;
  };
  // Parent of the prefabs built on their own. It puts "Pools/" into the paths the messages name,
  // and its children are counted to find leftovers.
  SceneObject& holder = scene->CreateObject("Pools");
  // A level the way the game's scene builds it: built (which leaves what the scene's builder hands
  // out to it), then given the scene's shared objects, then checked whole.
  GamePrefabs::RegisterAll();
  // Builds in the order the game does: Build, then Wire, then CheckWired. Checking before Wire
  // would refuse references that are still to be handed out.
  const auto wired = [&](const char* text) -> SceneObject& {
    SceneObject& root = Build(text);
    // The shared objects are gathered from this level's root alone. The levels passed in below
    // hold a single object, so there is no joystick or panel to hand out and the field stays
    // unset.
    SceneServices::From({&root}).Wire(root);
    try {
      LevelFile::CheckWired(root, "the game's scene");
    } catch (...) {
      // Build has already returned here, so its own clean-up no longer applies. The level is
      // removed by hand and the same error passed on, or the count of roots below would be one too
      // high.
      engine.DestroyNow(root);
      throw;
    }
    return root;
  };
  struct Case {
    const char* what;
    std::function<SceneObject&()> build;
    const char* refusal;  // nullptr: accepted
  };
  // The builders only run in the loop below, after the counts are taken. They capture by reference
  // and so must not outlive this test.
  const std::vector<Case> cases = {
      {"a level leaving the pump's machine unset",
       [&]() -> SceneObject& { return Build(R"({"name": "Gym", "objects": [{"prefab": "Pump"}]})"); },
       "test.json: object \"Gym/Pump\", component LevelTestPump: field \"m_Machine\" is required and not set"},
      {"a level that sets the machine to nothing",
       [&]() -> SceneObject& {
         // A null in the file counts as not set, so it cannot be used to get past a required
         // field.
         return Build(R"({"name": "Gym", "objects": [
             {"prefab": "Pump", "components": {"LevelTestPump": {"m_Machine": null}}}]})");
       },
       "object \"Gym/Pump\", component LevelTestPump: field \"m_Machine\" is required"},
      {"a prefab built on its own that leaves the machine to a level",
       [&]() -> SceneObject& { return LevelFile::BuildPrefab("Pump", *scene, &holder); },
       "prefab Pump: object \"Pools/Pump\", component LevelTestPump: field \"m_Machine\" is required and not set"},
      {"a pool's template that leaves the machine unset",
       [&]() -> SceneObject& { return LevelFile::Checked("prefab Pump", pumpAlone)(*scene, &holder); },
       "prefab Pump: object \"Pools/Pump\", component LevelTestPump: field \"m_Machine\""},
      // The level accepts what the scene's builder is to hand out; the wired scene refuses it unset.
      {"a reward window the scene's builder had no stick for",
       [&]() -> SceneObject& { return wired(R"({"name": "Gym", "objects": [{"name": "Bag", "prefab": "RewardPanel"}]})"); },
       "the game's scene: object \"Gym/Bag\", component RewardPanel: field \"m_FloatingJoystick\" is required and not set"},
      {"an upgrade office the scene's builder had no panel for",
       [&]() -> SceneObject& { return wired(R"({"name": "Gym", "objects": [{"name": "Office", "prefab": "GymUpgradeZone"}]})"); },
       "the game's scene: object \"Gym/Office\", component GymUpgradeManager: field \"m_UpgradePanel\" is required"},
      {"a prefab built whole", [&]() -> SceneObject& { return LevelFile::BuildPrefab("PumpedMachine", *scene, &holder); },
       nullptr},
      {"a template built whole, its optional hose empty",
       [&]() -> SceneObject& { return LevelFile::Checked("prefab HosedPump", pumpWithHose)(*scene, &holder); }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t rootsBefore = scene->Roots().size();
    // Two counts are needed: a level becomes a root of the scene, while a prefab built on its own
    // hangs under the holder.
    const size_t pooledBefore = holder.Children().size();
    if (!c.refusal) {
      SceneObject& built = c.build();
      // Holds because both accepted cases build under the holder. An accepted level would have no
      // such parent and would need another check.
      EXPECT_EQ(built.Parent(), &holder);
      engine.DestroyNow(built);
      Frames(1);
      continue;
    }
    try {
      c.build();
      ADD_FAILURE() << "accepted";
    } catch (const LevelError& e) {
      EXPECT_NE(std::string(e.what()).find(c.refusal), std::string::npos) << e.what();
    }
    Frames(1);
    EXPECT_EQ(scene->Roots().size(), rootsBefore) << "a refused level leaves nothing";
    EXPECT_EQ(holder.Children().size(), pooledBefore) << "a refused prefab leaves nothing";
  }
}

// The game's own prefabs, built on their own as pools, spawners and the level tools build them, are
// whole: every reference they mark required is set by the prefab itself.
TEST_F(LevelFileTest, TheGamesPrefabsBuiltOnTheirOwnAreWhole) {
  // The fixture registers just the test prefabs, so the game's own must be added before they can
  // be built by name.
  GamePrefabs::RegisterAll();
  for (const char* name : {"Customer", "MoneyBundle", "ReceptionDesk", "Player", "TvPanel",
                           "Receptionist", "Trainer", "Plumber", "UpgradePanel", "GymUpgradeZone"}) {
    SCOPED_TRACE(name);
    try {
      // Built with no parent and removed at once, so one prefab cannot supply what the next one
      // lacks.
      engine.DestroyNow(LevelFile::BuildPrefab(name, *scene, nullptr));
    } catch (const LevelError& e) {
      // Notes the failure and goes on, so one run reports every prefab in the list that is not
      // whole.
      ADD_FAILURE() << e.what();
    }
  }
}

// A portal from the level designer's file, with nothing but the player walking into it: no test
// hook calls the portal, its own trigger does.
TEST_F(LevelFileTest, APortalPlacedInALevelTakesThePlayerWhoWalksInToItsScene) {
  GamePrefabs::RegisterAll();
  // Made before anything is placed and kept for the whole test: the portal's trigger depends on it
  // to notice a walker.
  PhysicsWorld physics{engine};
  int nextBuilds = 0;
  // The builder only counts its calls, so nextBuilds tells how many times the scene was entered.
  const int next = engine.RegisterScene("Next", [&](Scene&) { ++nextBuilds; });
  Json level = Json::parse(R"({"name": "Hall", "objects": [
      {"name": "Exit", "prefab": "Portal", "position": [6, 0, 0],
       "components": {"Portal": {"fadeWaitTime": 0.1}}}]})");
  // The scene's number is known only after RegisterScene returns, so it is put into the parsed
  // level instead of its text.
  level["objects"][0]["components"]["Portal"]["sceneToLoad"] = next;
  engine.Place(LevelFile::Build(*scene, level, "hall.json"));
  // Makes a figure that physics can see. The two walkers differ only in name and tag, so a
  // difference in how the portal treats them comes from those.
  auto walker = [&](const char* name, const char* tag) -> SceneObject& {
    SceneObject& o = scene->CreateObject(name);
    o.SetTag(tag);
    auto& c = o.AddComponent<Collider>();
    c.shape = Collider::Shape::Circle;
    c.radius = 0.45f;
    c.motion = Collider::Motion::Moving;
    engine.Place(o);
    return o;
  };
  SceneObject& customer = walker("Customer", "AI");
  SceneObject& player = walker("Player", "Player");
  Frames(30);
  // The customer goes first and alone. If the portal took anyone at all, the count would already
  // be 1 before the player moves.
  customer.GetTransform().SetPosition({6, 0, 0});
  Frames(30);
  EXPECT_EQ(nextBuilds, 0) << "a customer walking through is no traveller";
  EXPECT_EQ(engine.ActiveScene()->Name(), "Test") << "the player is not there yet";
  // In, out and in again, two frames apart, so the second entry comes soon after the first. A
  // portal that started a change of scene at each entry would build "Next" twice.
  player.GetTransform().SetPosition({6, 0, 0.5f});
  Frames(2);
  player.GetTransform().SetPosition({0, 0, 0});
  Frames(2);
  player.GetTransform().SetPosition({6, 0, 0.5f});
  // Long enough for the portal's wait of 0.1 and the change of scene to finish before the count is
  // read.
  Frames(60);
  EXPECT_EQ(nextBuilds, 1) << "walking back and forth in the doorway starts one change of scene";
  EXPECT_EQ(engine.ActiveScene()->Name(), "Next");
}

TEST_F(LevelFileTest, AFileThatIsNotJsonIsRefused) {
  // No file exists at this path. The failure to open it comes out as a LevelError, the type a
  // faulty level gives, so a caller can catch both in one place.
  EXPECT_THROW(LevelFile::ReadFile("/nonexistent/level.json"), LevelError);
}

TEST_F(LevelFileTest, AFolderOrANumberTooLargeToReadIsRefusedSayingSo) {
  TempDir dir;
  try {
    LevelFile::ReadFile(dir.Path());
    ADD_FAILURE() << "a folder was read as a level";
  } catch (const LevelError& e) {
    EXPECT_NE(std::string(e.what()).find("it is a folder, not a file"), std::string::npos) << e.what();
  }
  // The stream is a temporary that closes at the end of this statement, so the text is on disk
  // before ReadFile opens it.
  std::ofstream(dir / "huge.json") << R"({"objects": [{"name": "A", "position": [1e400, 0, 0]}]})";
  // 1e400 is beyond even a double, whose limit is about 1.8e308, so reading the text itself fails.
  // The 1e39 cases above parse well and are refused later, when the value is checked.
  EXPECT_THROW(LevelFile::ReadFile(dir / "huge.json"), LevelError) << "not an escaping parser exception";
}

// A level nested far deeper than any gym is refused with the depth named, before the builder has
// gone down it; as deep as allowed still builds.
std::string Nested(int depth) {
  // Makes a chain of objects, one inside the other, under the root. A depth of 2 gives the root,
  // an "o" in it and an "o" in that, whose list of children is empty; each "]}" closes one of
  // them.
  std::string text = R"({"objects": [)";
  for (int i = 0; i < depth; ++i) text += R"({"name": "o", "children": [)";
  for (int i = 0; i < depth; ++i) text += "]}";
  return text + "]}";
}

TEST_F(LevelFileTest, ALevelNestedTooDeepIsRefused) {
  const size_t rootsBefore = scene->Roots().size();
  try {
    LevelFile::Build(*scene, Json::parse(Nested(20000)), "deep.json");
    ADD_FAILURE() << "a level 20000 deep was built";
  } catch (const LevelError& e) {
    // The 64 is written out here, while the level that passes takes its depth from
    // kDeepestNesting. A new limit means changing this text by hand.
    EXPECT_NE(std::string(e.what()).find("are nested more than 64 deep"), std::string::npos) << e.what();
  }
  Frames(1);
  EXPECT_EQ(scene->Roots().size(), rootsBefore);
  SceneObject& ok = LevelFile::Build(*scene, Json::parse(Nested(LevelFile::kDeepestNesting)), "ok.json");
  const SceneObject* deepest = &ok;
  // One step down for each level of nesting, starting at the root, so it ends on the innermost
  // object. The check for no children then shows that the chain was built to its full length and
  // no further.
  for (int i = 0; i < LevelFile::kDeepestNesting; ++i) deepest = deepest->Child(0);
  ASSERT_NE(deepest, nullptr);
  EXPECT_EQ(deepest->ChildCount(), 0u);
}

}  // namespace

namespace {

// A second gym's progress is its own: its file's prefix comes before every save identifier of its
// objects, the ones its prefabs give included; a prefix that is not a plain name is refused.
TEST_F(LevelFileTest, ASaveIdPrefixMakesTheLevelsRecordsItsOwn) {
  GamePrefabs::RegisterAll();
  // The prefix ends in its own dot, since it is joined to the identifiers as it stands: "gym2."
  // and "earnings" give "gym2.earnings".
  Json level = Json::parse(R"({"name": "Gym", "saveIdPrefix": "gym2.", "objects": [
      {"name": "Spot", "prefab": "PurchaseSpot", "saveId": "spot.Spot"},
      {"name": "Earnings", "prefab": "GymEarnings", "saveId": "earnings"},
      {"name": "Plain", "prefab": "PortalOpener", "components": {"PortalOpener": {"m_PurchareArea": "Gym/Spot"}}}]})");
  SceneObject& root = LevelFile::Build(*scene, level, "gym2.json");
  // Entities with an empty identifier are left out. The rest are compared in order, so the
  // expected list follows the order of objects in the file.
  std::vector<std::string> ids;
  for (SaveableEntity* e : root.GetComponentsInChildren<SaveableEntity>(true))
    if (!e->GetUniqueIdentifier().empty()) ids.push_back(e->GetUniqueIdentifier());
  EXPECT_EQ(ids, (std::vector<std::string>{"gym2.spot.Spot", "gym2.earnings"}));
  // Removed before the bad prefixes are tried, so the builds below do not meet a level with the
  // same names and identifiers.
  engine.DestroyNow(root);
  // Each entry is JSON text, parsed before use: the first three are strings, the last is the bare
  // number 2, which is refused for its type.
  for (const char* bad : {R"("")", R"("gym 2")", R"("../x")", "2"}) {
    // Only the prefix changes. The rest of the level was accepted above, so a refusal here must
    // come from the prefix.
    level["saveIdPrefix"] = Json::parse(bad);
    try {
      LevelFile::Build(*scene, level, "gym2.json");
      ADD_FAILURE() << bad << " was taken";
    } catch (const LevelError& e) {
      EXPECT_NE(std::string(e.what()).find("saveIdPrefix"), std::string::npos) << e.what();
    }
  }
}

}  // namespace

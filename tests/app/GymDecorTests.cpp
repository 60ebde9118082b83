// The shipped gym as a player meets it: the props that dress it (the desk's water cooler and
// plant, the plants and scales along the walls) stand clear of every place the player acts on and
// of every money spot, also as the camera sees them (a tall prop hides the floor behind it); the
// control hint goes once the player has moved and stays gone in the next game.
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/glm.hpp>
#include <string>

#include "app/GameSession.h"
#include "content/prefabs/DecorKit.h"
#include "customers/ClientPayMoney.h"
#include "economy/Money.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Input.h"
#include "player/Tutorials.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace {
constexpr float kFrame = 1.0f / 60.0f;

struct Gym {
  explicit Gym(const std::string& dir) : session(dir, "", GameSession::Audio::Unmixed) {
    session.Start();
    for (int i = 0; i < 60 * 30 && !session.InGameScene(); ++i) Engine().Step(kFrame);
    EXPECT_TRUE(session.InGameScene());
    Frames(2);
  }
  ::Engine& Engine() { return session.GetEngine(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Engine().Step(kFrame);
  }
  GameSession session;
};

// A place on the floor, named for the message.
struct Place {
  std::string what;
  glm::vec2 lo, hi;
};

std::string Name(const SceneObject& o) {
  std::string n = o.Name();
  for (const SceneObject* p = o.Parent(); p; p = p->Parent()) n = p->Name() + "/" + n;
  return n;
}

TEST(GymDecor, NoPropStandsOnOrHidesAZoneOrAMoneySpot) {
  LogCapture quiet;
  TempDir dir;
  Gym gym(dir.Path());
  // Where standing or picking up counts: every zone of play (active or waiting to be offered), each
  // bundle of the starting money, the slots of the desk's money pile.
  std::vector<Place> places;
  const std::vector<std::string> ofPlay = {"UnlockArea", "ReceptionDesk", "TrainingArea", "FixingArea",
                                           "GymUpgrade",  "Reward",        "Money",        "TutorialStep"};
  for (Collider* c : gym.Engine().FindObjectsOfType<Collider>(true)) {
    const SceneObject* parent = c->Object().Parent();
    const bool tutorialStep = parent && parent->Name() == "Tutorial";
    if (std::find(ofPlay.begin(), ofPlay.end(), c->Tag()) == ofPlay.end() && !tutorialStep) continue;
    const glm::vec3 p = c->GetTransform().Position();
    // Zones stand square to the floor's axes or at a quarter turn: the larger side both ways.
    const float half = std::max(c->size.x, c->size.y) / 2;
    places.push_back({Name(c->Object()), {p.x - half, p.z - half}, {p.x + half, p.z + half}});
  }
  for (ClientPayMoney* pile : gym.Engine().FindObjectsOfType<ClientPayMoney>(true))
    for (auto& slot : pile->m_MoneyMovePositions) {
      const glm::vec3 p = slot->GetTransform().Position();
      places.push_back({Name(*slot), {p.x - 0.4f, p.z - 0.3f}, {p.x + 0.4f, p.z + 0.3f}});
    }
  ASSERT_GT(places.size(), 100u);

  std::vector<std::pair<std::string, DecorKit::Footprint>> props;
  for (PropFootprints* holder : gym.Engine().FindObjectsOfType<PropFootprints>(true))
    for (const DecorKit::Footprint& f : holder->World()) props.push_back({Name(holder->Object()), f});
  // The desk's two and some along the walls.
  ASSERT_GE(props.size(), 6u);
  for (const auto& [who, f] : props) {
    // The prop's base and, seen from the camera (north and down), the floor its height hides.
    const DecorKit::Area seen = DecorKit::Covers(f);
    EXPECT_GT(seen.half.y, f.radius) << who;
    const glm::vec2 lo = seen.centre - seen.half, hi = seen.centre + seen.half;
    for (const Place& p : places) {
      const bool overlap = lo.x < p.hi.x && p.lo.x < hi.x && lo.y < p.hi.y && p.lo.y < hi.y;
      EXPECT_FALSE(overlap) << "a prop of " << who << " at (" << f.centre.x << ", " << f.centre.y << ") over "
                            << p.what;
    }
  }
}

TEST(GymDecor, TheControlHintGoesOnceThePlayerHasMovedAndStaysGoneInTheNextGame) {
  LogCapture quiet;
  TempDir dir;
  {
    Gym first(dir.Path());
    Tutorials* hint = first.Engine().FindObjectOfType<Tutorials>(true);
    ASSERT_TRUE(hint);
    EXPECT_TRUE(hint->m_Tutorial->ActiveSelf()) << "a first game shows the hint";
    Input::BeginFrame();
    Input::SetKey(Key::W, true);
    first.Frames(1);
    Input::Reset();
    first.Frames(1);
    EXPECT_FALSE(hint->m_Tutorial->ActiveSelf());
  }
  {
    Gym second(dir.Path());
    Tutorials* hint = second.Engine().FindObjectOfType<Tutorials>(true);
    ASSERT_TRUE(hint);
    EXPECT_FALSE(hint->m_Tutorial->ActiveSelf()) << "the saved game remembers the player has moved";
  }
  // A game on other data that has never moved shows it again.
  TempDir other;
  Gym fresh(other.Path());
  EXPECT_TRUE(fresh.Engine().FindObjectOfType<Tutorials>(true)->m_Tutorial->ActiveSelf());
}

}  // namespace

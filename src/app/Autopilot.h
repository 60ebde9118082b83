#pragma once
// Autopilot: a bot that plays the game through the stick, as a player would. Every moment it picks
// the most useful thing to do — buy what it can afford, repair a broken machine, serve at the desk,
// coach a training, pick up money — walks there, and stands still until that job is done.
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Ref.h"

class Engine;
class Mover;

class Autopilot {
 public:
  struct Goal {
    std::string kind;  // "buy", "repair", "serve", "coach", "collect", "idle"
    glm::vec3 position{0};
    std::function<bool()> done;  // the job is over: pick again
    float patience = 20;         // seconds it stays at most
    std::function<glm::vec3()> track = nullptr;  // where the job is now, when it moves (a bundle in flight)
  };

  explicit Autopilot(Engine& engine) : m_Engine(engine) {}
  ~Autopilot();
  // One frame of play: choose, steer, or stand still.
  void Frame(float dt);
  const Goal& Current() const { return m_Goal; }

  // A job finder: offers a goal when there is such a job, with its priority (higher first) and
  // the distance used to break ties.
  struct Offer {
    Goal goal;
    int priority = 0;
  };
  using Finder = std::function<void(Engine&, glm::vec3 player, std::vector<Offer>& out)>;
  static void AddFinder(Finder finder);
  // A bot that looks only for the jobs these find, not the registered ones (a test's own errand).
  Autopilot(Engine& engine, std::vector<Finder> finders) : m_Engine(engine), m_OwnFinders(std::move(finders)), m_HasOwnFinders(true) {}

 private:
  void Choose(glm::vec3 player);
  Engine& m_Engine;
  std::vector<Finder> m_OwnFinders;
  bool m_HasOwnFinders = false;
  Ref<Mover> m_Mover;
  Goal m_Goal;
  bool m_HasGoal = false;
  float m_Stayed = 0, m_Walked = 0, m_SinceChoice = 0;
  // Where the current walk began, and a sidestep under way after a walk that got nowhere (the
  // bot steers straight at its goal, so a wall or machine in the line can pin it).
  glm::vec3 m_WalkFrom{0};
  float m_Sidestep = 0;
  float m_SidestepSide = 1;
  glm::vec2 m_SidestepAxes{0};
};

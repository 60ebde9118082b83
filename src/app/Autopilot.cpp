#include "app/Autopilot.h"

#include "platform/core/Time.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/Joystick.h"
#include "player/Mover.h"

namespace {
std::vector<Autopilot::Finder>& Finders() {
  static std::vector<Autopilot::Finder> finders;
  return finders;
}
constexpr float kArrive = 0.35f;      // close enough to the job's spot
constexpr float kRethink = 0.5f;      // seconds between choices while walking
constexpr float kWalkLimit = 25;      // a spot not reached by then is given up
constexpr float kStuck = 1;           // a walk that ends less than this far from its start got nowhere
constexpr float kSidestep = 2;        // seconds of walking sideways around what pinned it
}  // namespace

void Autopilot::AddFinder(Finder finder) { Finders().push_back(std::move(finder)); }

Autopilot::~Autopilot() { Joystick::ReleaseSteer(); }

void Autopilot::Choose(glm::vec3 player) {
  std::vector<Offer> offers;
  for (auto& f : m_HasOwnFinders ? m_OwnFinders : Finders()) f(m_Engine, player, offers);
  m_HasGoal = !offers.empty();
  m_Stayed = m_Walked = m_SinceChoice = 0;
  m_WalkFrom = player;
  if (!m_HasGoal) return;
  auto distance = [&](const Offer& o) { return glm::length(glm::vec2(o.goal.position.x - player.x, o.goal.position.z - player.z)); };
  auto best = std::min_element(offers.begin(), offers.end(), [&](const Offer& a, const Offer& b) {
    if (a.priority != b.priority) return a.priority > b.priority;
    return distance(a) < distance(b);
  });
  m_Goal = best->goal;
  // PUMPED_AUTOPILOT_TRACE=1 prints each choice, for tuning the bot and the level.
  static const bool trace = std::getenv("PUMPED_AUTOPILOT_TRACE") != nullptr;
  if (trace)
    std::fprintf(stderr, "[autopilot] %.1f s: %s at (%.1f, %.1f), from (%.1f, %.1f)\n", Time::GameTime(), m_Goal.kind.c_str(),
                 m_Goal.position.x, m_Goal.position.z, player.x, player.z);
}

void Autopilot::Frame(float dt) {
  if (!m_Mover) m_Mover = m_Engine.FindObjectOfType<Mover>();
  Mover* mover = m_Mover.Get();
  if (!mover) return;
  const glm::vec3 player = mover->GetTransform().Position();
  m_SinceChoice += dt;
  if (!m_HasGoal || (m_Goal.done && m_Goal.done())) Choose(player);
  if (!m_HasGoal) {
    Joystick::ReleaseSteer();
    return;
  }
  if (m_Sidestep > 0) {
    m_Sidestep -= dt;
    Joystick::Steer(m_SidestepAxes);
    return;
  }
  if (m_Goal.track) m_Goal.position = m_Goal.track();
  glm::vec3 d = m_Goal.position - player;
  d.y = 0;
  const float distance = glm::length(d);
  if (distance > kArrive) {
    m_Walked += dt;
    if (m_Walked > kWalkLimit) {
      const glm::vec3 from = m_WalkFrom;
      Choose(player);
      const glm::vec2 moved(player.x - from.x, player.z - from.z);
      if (glm::length(moved) < kStuck) {
        // Pinned against something in the straight line: walk across it for a moment, to one
        // side and then the other on the next try, and head for the goal again from there.
        m_SidestepAxes = glm::vec2(-d.z, d.x) / distance * m_SidestepSide;
        m_SidestepSide = -m_SidestepSide;
        m_Sidestep = kSidestep;
      }
      return;
    }
    // Walking: a better job may have come up on the way.
    if (m_SinceChoice > kRethink && m_Goal.kind == "collect") Choose(player);
    const glm::vec2 axes = glm::vec2(d.x, d.z) / distance * glm::clamp(distance, 0.35f, 1.0f);
    Joystick::Steer(axes);
    return;
  }
  // There: stand still until the job is done.
  Joystick::Steer(glm::vec2(0));
  m_Stayed += dt;
  if (m_Stayed > m_Goal.patience) Choose(player);
}

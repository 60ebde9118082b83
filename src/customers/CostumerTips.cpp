#include "customers/CostumerTips.h"

#include "economy/Money.h"
#include "economy/MoneyObjectPool.h"
#include <algorithm>
#include <array>

#include "platform/anim/Tweens.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/Collider.h"

namespace {
constexpr float kFlight = 0.6f;
constexpr float kJumpHeight = 2;
// How far a bundle lies from the edge of a purchase spot it would have landed on: its own half
// length and a hand's breadth, so that nothing of it touches the spot.
constexpr float kClearOfSpot = 0.4f;
const char* const kSpotTag = "UnlockArea";

// A landing point moved off every purchase spot on offer that it falls on (a tip spot can lie where
// another machine's spot is offered, as the showers' do along their row): out over the nearest edge
// that leaves it on the walkable floor. Bundles on a spot would be taken for part of it and picked
// up only by paying into it.
glm::vec3 ClearOfPurchaseSpots(glm::vec3 p) {
  const Navigation* nav = Navigation::Current();
  const bool checkFloor = nav && nav->Mesh().IsBuilt();
  for (int pass = 0; pass < 3; ++pass) {
    bool moved = false;
    for (Collider* zone : Collider::InWorld()) {
      if (!zone->CompareTag(kSpotTag) || zone->shape != Collider::Shape::Box) continue;
      const Transform& t = zone->Object().GetTransform();
      const glm::vec3 scale = glm::abs(t.LossyScale());
      const glm::vec3 local = t.InverseTransformPoint(p) - zone->center;
      const glm::vec2 half(zone->size.x / 2 + kClearOfSpot / std::max(scale.x, 1e-3f),
                           zone->size.y / 2 + kClearOfSpot / std::max(scale.z, 1e-3f));
      if (std::abs(local.x) >= half.x || std::abs(local.z) >= half.y) continue;
      // The four ways out, nearest first (ties in this order, the same on every library).
      struct Way {
        float distance;
        glm::vec3 local;
      };
      std::array<Way, 4> ways = {{{half.x - local.x, {half.x, local.y, local.z}},
                                  {half.x + local.x, {-half.x, local.y, local.z}},
                                  {half.y - local.z, {local.x, local.y, half.y}},
                                  {half.y + local.z, {local.x, local.y, -half.y}}}};
      std::stable_sort(ways.begin(), ways.end(), [](const Way& a, const Way& b) { return a.distance < b.distance; });
      glm::vec3 out = t.TransformPoint(ways[0].local + zone->center);
      for (const Way& w : ways) {
        const glm::vec3 candidate = t.TransformPoint(w.local + zone->center);
        if (!checkFloor || nav->Mesh().IsOnMesh(glm::vec3(candidate.x, p.y, candidate.z), 0.3f)) {
          out = candidate;
          break;
        }
      }
      p = glm::vec3(out.x, p.y, out.z);
      moved = true;
    }
    if (!moved) break;
  }
  return p;
}
}  // namespace

void CostumerTips::ClientPay(int32_t minimum, int32_t maximum, int count, bool forPlayer) {
  std::erase_if(m_MoneyList, [](const Ref<Money>& m) { return !m; });
  if (count <= 0) return;
  // Tested once for the whole tip, so nine bundles lying there and a count of three make twelve.
  // The test for an empty list sends a limit of zero here too, and keeps the code below from
  // dividing by a size of zero.
  if (static_cast<int>(m_MoneyList.size()) < m_MaxSpawnMoney || m_MoneyList.empty()) {
    for (int i = 0; i < count; ++i) DropBundle(Random::Range(minimum, maximum), forPlayer);
    return;
  }
  if (moneyListIndex >= m_MoneyList.size()) moneyListIndex = 0;
  for (int i = 0; i < count; ++i) {
    // Each raise draws its own amount and moves on to the next bundle, so a tip is spread over the
    // pile.
    if (Money* m = m_MoneyList[moneyListIndex].Get()) m->IncreaseMoneyValue(Random::Range(minimum, maximum));
    moneyListIndex = (moneyListIndex + 1) % m_MoneyList.size();
  }
}

void CostumerTips::DropBundle(int32_t value, bool forPlayer) {
  Money* money = m_MoneyObjectPool->SpawnMoney();
  if (!money) return;
  Transform& t = money->GetTransform();
  t.SetPosition(GetTransform().Position());
  money->Object().SetActive(true);
  money->SetMoneyValue(value);
  // One draw after another, in this order: the operands of one expression are drawn in an order
  // each compiler picks for itself.
  glm::vec3 landing = ReturnMoneyMovePosition(forPlayer);
  landing.y += Random::Range(0.0f, 0.05f);
  Tweens::Kill(t);
  Tweens::Jump(t, landing, kJumpHeight, 1, kFlight)->SetEase(Ease::InOutQuad);
  Tweens::Rotate(t, glm::vec3(0, float(Random::Range(0, 360)), 0), kFlight, RotateMode::Fast)->SetEase(Ease::InOutSine);
  money->SetCostumerTip(this);
  m_MoneyList.emplace_back(money);
}

glm::vec3 CostumerTips::ReturnMoneyMovePosition(bool forPlayer) const {
  const Ref<SceneObject>& spot = forPlayer ? m_PlayerMoneySpawnPosition : m_TrainerMoneySpawnPosition;
  glm::vec3 p = spot->GetTransform().Position();
  p.x += Random::Range(-1.0f, 1.0f);
  p.z += forPlayer ? Random::Range(-1.0f, 0.0f) : Random::Range(-1.0f, 1.0f);
  return ClearOfPurchaseSpots(p);
}

void CostumerTips::RemoveFromList(Money& money) {
  std::erase_if(m_MoneyList, [&](const Ref<Money>& m) { return !m || m.Get() == &money; });
}

/*
 * Turns standing on a spot into a chain of small payments. The trigger callbacks keep one current
 * spot, and OnTriggerStay times the steps. PaymentStepOn takes the coins from the wallet and tells
 * the spot at once, then launches a bundle. Arrive runs when that bundle lands, and only there can
 * the spot unlock, be saved and be reported. Several bundles may be in the air together, so
 * payment and arrival are separate stages.
 */
#include "economy/UnclokArea.h"

#include <algorithm>

#include "audio/The.h"
#include "core/GameManager.h"
#include "core/SaveProgression.h"
#include "core/SaveableEntity.h"
#include "core/SavingWrapper.h"
#include "economy/CameraFlights.h"
#include "economy/Money.h"
#include "economy/MoneyObjectPool.h"
#include "economy/PurchareArea.h"
#include "platform/anim/Tweens.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/data/TextFormat.h"
#include "platform/physics/Collider.h"
#include "publisher/Orvale.h"
#include "publisher/OrvaleConfig.h"

namespace {
const char* const kSpotTag = "UnlockArea";

PurchareArea* SpotOf(Collider& c) { return c.Object().GetComponent<PurchareArea>(); }
}  // namespace

// The step is worked out again from what is still owed, so it shrinks as the debt falls: 5000 owed
// gives 50, 999 gives 49, 100 gives 5. The long long keeps the product from overflowing for very
// large prices.
int UnclokArea::PaymentStep(int owed) {
  if (owed <= 100) return 5;
  if (owed < 1000) return owed * 5 / 100;
  return static_cast<int>(static_cast<long long>(owed) * 10 / 1000);
}

void UnclokArea::OnStart() {
  // The payer sits on the player, whose mover tells when it stands still.
  if (!m_Mover) m_Mover = Object().GetComponentInParent<IPlayerMover>();
}

void UnclokArea::OnTriggerEnter(Collider& other) {
  if (!other.CompareTag(kSpotTag)) return;
  PurchareArea* spot = SpotOf(other);
  if (!spot) return;
  m_PurchareArea = spot;
  m_Activated = spot->IsUnlcokedArea();
}

void UnclokArea::OnTriggerExit(Collider& other) {
  if (!other.CompareTag(kSpotTag)) return;
  m_Activated = false;
  // Coins only ever go into a spot the player stands on.
  if (m_PurchareArea == SpotOf(other)) m_PurchareArea = nullptr;
  // The flag is set by a payment step and cleared by a completed purchase, so the offer follows a
  // visit that left a price partly paid. When no ad may be offered the flag stays set, and a later
  // exit can still make the offer.
  if (m_SpendingMoney && GameManager::MayOfferInterstitial()) {
    CameraFlights::OfferInterstitial(OrvaleConfig::AD_INTERSTITIAL_SPEND_MONEY);
    m_SpendingMoney = false;
  }
}

void UnclokArea::OnTriggerStay(Collider& other) {
  if (!other.CompareTag(kSpotTag)) return;
  PurchareArea* here = SpotOf(other);
  const bool currentGone = !m_PurchareArea || !m_PurchareArea->Object().ActiveInHierarchy();
  if (currentGone && here) {
    // Stepped off (or bought and hid) one of two overlapping spots: the one still underfoot
    // becomes the current one.
    m_PurchareArea = here;
    m_Activated = here->IsUnlcokedArea();
  }
  // With overlapping spots this callback comes for each of them; only the current one may take
  // coins, or both would be paid in turn.
  if (here != m_PurchareArea.Get()) return;
  if (m_Activated) return;
  PurchareArea* spot = m_PurchareArea.Get();
  const bool standing = m_Mover && m_Mover->IsStandingStill();
  // Time also builds up while the player walks, so the first step can come as soon as they stop.
  // The timer restarts at each payment: with a delta of 1/60 s and the default 0.06 s, a step
  // falls on every fourth call.
  if (m_SpawnTime < m_SpawnTimeMoneyMax || !standing || !spot) {
    m_SpawnTime += Time::DeltaTime();
    return;
  }
  if (spot->IsPaidEnoughMoney()) return;
  if (!m_SaveProgression || m_SaveProgression->m_Money <= 0) return;
  PaymentStepOn(*spot);
  m_SpawnTime += Time::DeltaTime();
}

void UnclokArea::PaymentStepOn(PurchareArea& spot) {
  m_SpendingMoney = true;
  // A price with a fraction can leave less than one whole coin owed; that last part costs a coin.
  const int owed = std::max(1, spot.ReturnUnlcokAreaCost());
  // The smallest of wallet, debt and step wins, so neither the wallet nor the price is overrun:
  // with 3 owed the step of 5 becomes 3, and a wallet of 2 makes it 2.
  const int amount = std::min(m_SaveProgression->m_Money, std::min(owed, PaymentStep(owed)));
  m_SaveProgression->RemoveMoney(amount);
  spot.PaidMoney(amount);

  const glm::vec3 player = GetTransform().Position();
  The::Play3D(&Sounds::areaTakeCash, player);
  SceneObject* bundle = TakeBundle();
  // Without a bundle there is no landing to wait for, so the coins arrive immediately.
  if (!bundle) {
    Arrive(spot, amount);
    m_SpawnTime = 0;
    return;
  }
  Transform& t = bundle->GetTransform();
  // A reused bundle may still carry the 0.25 scale its last flight ended with, so tweens and scale
  // are reset before it is shown.
  Tweens::Kill(t);
  t.SetLocalScale(glm::vec3(1));
  t.SetPosition(player);
  bundle->SetActive(true);
  t.SetEulerAngles({0, Random::Range(0.0f, 360.0f), 0});

  // Drawn in a braced list, which runs left to right on every compiler (parentheses leave the
  // order to the compiler).
  const glm::vec3 hop{player.x + Random::Range(-1.5f, 1.5f), 0.1f, player.z + Random::Range(-1.5f, 1.5f)};
  const glm::vec3 into = spot.GetTransform().Position();
  // The callbacks run after this call has returned, so they hold Refs, which are tested before
  // use, and their own copy of the amount.
  Ref<UnclokArea> self = this;
  Ref<PurchareArea> target = &spot;
  Ref<SceneObject> flying = bundle;
  const float flight = duration;
  Tweens::Jump(t, hop, Random::Range(2.0f, 3.0f), 1, jumpTime)
      ->SetEase(Ease::Linear)
      ->SetDelay(Random::Range(0.025f, 0.05f))
      ->OnComplete([self, target, flying, into, flight, amount] {
        if (!flying) return;
        Transform& ft = flying->GetTransform();
        Tweens::Scale(ft, glm::vec3(0.25f), flight)->SetEase(Ease::InSine);
        Tweens::Move(ft, into, flight)->SetEase(Ease::InSine)->OnComplete([self, target, flying, amount] {
          if (self && target) self->Arrive(*target, amount);
          if (self && flying) self->ReleaseBundle(*flying);
        });
      });
  m_SpawnTime = 0;
}

// The unlocked state is read before and after UnlockArea, so the save, the event and the count
// happen on the change from locked to unlocked and not for each bundle.
void UnclokArea::Arrive(PurchareArea& spot, int amount) {
  const bool wasUnlocked = spot.IsUnlcokedArea();
  spot.UnlockText(static_cast<float>(amount));
  spot.UnlockArea();
  // Only the bundle that completes the price finishes the purchase; later arrivals add nothing.
  if (wasUnlocked || !spot.IsUnlcokedArea()) return;
  // The player may have moved to another spot while the bundle flew; that spot must not be marked
  // as bought.
  if (m_PurchareArea == &spot) m_Activated = true;
  m_SpendingMoney = false;
  if (m_SavingWrapper && spot.m_SaveableEntity) m_SavingWrapper->SaveOne(*spot.m_SaveableEntity);
  SendUnlockEvent(spot);
  if (spot.m_CountsAsLevel) m_IncreaseHowMuchObjectCountUnlocked.Invoke();
}

// The context is JSON put together by hand. cashAmount is the full price, not the last step, and
// totalCash is what the wallet holds after paying.
void UnclokArea::SendUnlockEvent(PurchareArea& spot) {
  const bool group = spot.IsUnlockPurchareNotEmpty();
  const std::string wallet = m_SaveProgression ? std::to_string(m_SaveProgression->m_Money) : "0";
  const std::string context = std::string(group ? "{\"itemBuilded\":" : "{\"areaUnlocked\":") +
                              TextFormat::Float(static_cast<float>(Time::GameTime())) +
                              ", \"cashAmount\":" + std::to_string(spot.ReturnPurchareCost()) +
                              ", \"totalCash\":" + wallet + "}";
  Orvale::SendEvent(group ? "Item Builded" : "Area Unlocked", context);
}

// Falls back to a bundle of its own when there is no pool or the pool hands out nothing; returns
// null without an engine or a scene.
SceneObject* UnclokArea::TakeBundle() {
  if (MoneyObjectPool* pool = m_MoneyObjectPool.Get())
    if (Money* money = pool->SpawnMoney()) {
      money->TakedMoney();
      return &money->Object();
    }
  Engine* engine = Engine::Current();
  Scene* scene = Object().GetScene();
  if (!engine || !scene) return nullptr;
  SceneObject& bundle = m_MoneyTemplate ? m_MoneyTemplate(*scene, nullptr) : scene->CreateObject("PaidMoney");
  engine->Place(bundle);
  return &bundle;
}

// The Money component decides the way back, not the pool pointer: a bundle with one is released
// for reuse, one without is destroyed.
void UnclokArea::ReleaseBundle(SceneObject& bundle) {
  if (Money* money = bundle.GetComponent<Money>()) {
    money->ReleaseMoney();
    Tweens::Kill(bundle.GetTransform());
    return;
  }
  Tweens::Kill(bundle.GetTransform());
  if (Engine::Current()) Engine::Current()->Destroy(bundle);
}

/*
 * Collects the money bundles the player touches; enter and stay events share the one path through
 * Touch. Collect announces the value through OnCollected, hands it to the flying icons or straight
 * to the wallet, releases the bundle, and then uses two counters to decide on a speech pop-up and
 * an interstitial.
 */
#include "economy/CollectMoney.h"

#include "core/GameManager.h"
#include "core/SaveProgression.h"
#include "economy/CameraFlights.h"
#include "economy/Money.h"
#include "economy/MoneyUISpawner.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "publisher/Orvale.h"
#include "publisher/OrvaleConfig.h"

void CollectMoney::Touch(Collider& other) {
  if (!other.CompareTag("Money") || !other.IsEnabled()) return;
  if (Money* money = other.AttachedObject().GetComponent<Money>()) Collect(*money);
}

void CollectMoney::Collect(Money& money) {
  money.TakedMoney();
  OnCollected.Invoke(money.ReturnMoneyValue());
  if (MoneyUISpawner* ui = m_MoneyUISpawner.Get()) {
    ui->SpawnMoneyUI(money.GetTransform(), money.ReturnMoneyValue(), false, 0, true);
  } else if (Engine* e = Engine::Current()) {
    // A scene without the flying icons still credits what the player picked up.
    if (auto* wallet = e->FindObjectOfType<SaveProgression>()) wallet->AddMoney(money.ReturnMoneyValue());
  }
  money.ReleaseMoney();
  // Checked before the increment: with 50, the pop-up comes at pickup 51 and then every 50
  // pickups, at 101 and 151.
  if (SpawnPopUpIndex >= m_NeedToSpawnPopUpIndex) {
    m_SpeechPopUpHolder->ActivateMoneyPickUPPOpUp();
    SpawnPopUpIndex = 0;
  }
  ++SpawnPopUpIndex;
  ++m_InterstitialSpawnIndex;
  if (m_InterstitialSpawnIndex > kInterstitialAfter && GameManager::MayOfferInterstitial())
    CameraFlights::OfferInterstitial(OrvaleConfig::AD_INTERSTITIAL_COLLECT_MONEY);
}

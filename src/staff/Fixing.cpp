/*
 * Repairs a FixingArea while this object stays inside its trigger: each stay callback adds work,
 * and the one that finds the work complete finishes the repair. Leaving early only clears the
 * player flag, animation and wrench; the progress stays with the spot.
 */
#include "staff/Fixing.h"

#include "core/GameManager.h"
#include "economy/CameraFlights.h"
#include "platform/anim/Animator.h"
#include "platform/anim/Tweens.h"
#include "platform/physics/Collider.h"
#include "publisher/Orvale.h"
#include "staff/FixingArea.h"
#include "staff/FixingWrenchActivation.h"
#include "publisher/OrvaleConfig.h"

namespace {
FixingArea* SpotOf(Collider& c) {
  return c.CompareTag("FixingArea") ? c.AttachedObject().GetComponent<FixingArea>() : nullptr;
}
}  // namespace

void Fixing::OnTriggerEnter(Collider& other) {
  if (FixingArea* spot = SpotOf(other)) m_FixingArea = spot;
}

void Fixing::OnTriggerStay(Collider& other) {
  FixingArea* spot = SpotOf(other);
  if (!spot) return;
  m_FixingArea = spot;
  // Set before Fix, which completes a fully worked spot by itself when no player is fixing.
  spot->IsPlayerFixing(true);
  Wrench(true);
  SetFixingAnimation(m_Mover->IsStandingStill());
  if (!spot->IsFixed()) {
    spot->Fix(m_FixingSpeed);
    return;
  }
  // Fixed switches the spot's object off, so the clean-up is done here without waiting for
  // OnTriggerExit.
  spot->Fixed();
  SetFixingAnimation(false);
  spot->IsPlayerFixing(false);
  Wrench(false);
  if (GameManager::MayOfferInterstitial())
    Tweens::DelayedCall(kInterstitialDelay, [] { CameraFlights::OfferInterstitial(OrvaleConfig::AD_INTERSTITIAL_ENVIRONMENT_REPAIR); }, true);
}

void Fixing::OnTriggerExit(Collider& other) {
  FixingArea* spot = SpotOf(other);
  if (!spot) return;
  SetFixingAnimation(false);
  spot->IsPlayerFixing(false);
  Wrench(false);
}

void Fixing::Wrench(bool shown) {
  if (shown)
    m_FixingWrenchActivation->ActivateWrench();
  else
    m_FixingWrenchActivation->DisableWrench();
}

void Fixing::SetFixingAnimation(bool on) {
  m_Animator->SetBool("StartFixing", on);
}

#include "economy/CameraFlights.h"

#include <utility>

#include "core/GameManager.h"
#include "core/ProcessState.h"
#include "platform/anim/Tweens.h"
#include "publisher/Orvale.h"

namespace {
int s_Flights = 0;
std::string s_Waiting;  // the placement of the interstitial that waits for the landing; "" for none

void Offer(const std::string& placement) {
  if (GameManager::MayOfferInterstitial()) Orvale::ShowInterstitial(placement);
}

const ProcessState::Resetter kReset("CameraFlights", [] {
  s_Flights = 0;
  s_Waiting.clear();
});
}  // namespace

void CameraFlights::Begin() { ++s_Flights; }

void CameraFlights::Land() {
  if (s_Flights == 0) return;
  if (--s_Flights > 0 || s_Waiting.empty()) return;
  // Shown on the next frame, once the flight's own last actions (the controls, the rig) are done.
  const std::string placement = std::exchange(s_Waiting, std::string());
  if (Tweens::Current())
    Tweens::DelayedCall(0, [placement] {
      if (!InProgress()) Offer(placement);
    });
  else
    Offer(placement);
}

bool CameraFlights::InProgress() { return s_Flights > 0; }

void CameraFlights::OfferInterstitial(const std::string& placement) {
  if (!InProgress()) {
    Offer(placement);
    return;
  }
  s_Waiting = placement;
}

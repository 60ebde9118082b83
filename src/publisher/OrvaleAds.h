#pragma once
// OrvaleAds: the advertisement layer as far as this build has it: it starts on the persistent
// "[Ads]" object, settles advertising consent (asking with the consent popup when the
// configuration turns consent handling on) and keeps the banner request. No advertisement is ever
// loaded yet, so none is available and none is shown.
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

class OrvaleAds : public Component {
 public:
  static void Init();
  static bool ShowInterstitial(const std::string& placement, std::function<void()> onClose);
  static bool RewardedAvailable(const std::string& placement);
  static void ShowRewarded(const std::string& placement, std::function<void(bool)> onResult);
  static void ShowBanner();
  static void HideBanner();
  // Revenue of a shown advertisement, forwarded to the attribution service.
  static void SendAdInfoAdjust(const std::string& networkName, const std::string& placement, double revenue);

  static inline OrvaleAds* adsInstance = nullptr;
  static inline bool gdprDone = false;
  static inline bool sdkInitialized = false;
  static inline bool shouldShowBanner = false;
  static inline bool bannerInitialized = false;
  static inline bool skipGDPR = false;
  // The ad SDK stand-in was told that the player consented.
  static inline bool sdkConsentGiven = false;
  static void Reset();

 protected:
  void OnDestroyed() override;

 private:
  static Routine StartUpRoutine();
};

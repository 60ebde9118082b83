#pragma once
// AdSdk: the ad mediation SDK of this build, a simulated network. It answers the calls the game's
// advertisement layer makes (key, initialisation, consent, load / show / is-ready of interstitials
// and rewarded videos, the banner) and raises the SDK's notices. Notices are never raised from inside
// a call: they are queued with the time they are due and delivered by Update(), which the engine
// integration calls once per frame on the main thread.
//
// It behaves like a network: each load walks a waterfall of mediated networks, each of which fills
// with its own seeded chance after its own latency; the first that fills wins and its revenue (or -1
// when the network does not tell) is paid when the ad is displayed. Non-personalised ads (no
// consent) earn less. A full-screen ad stays on screen until the player closes it (Close) or it is
// played to its end and closed (Watch); a rewarded video grants its reward only once it has played
// for its whole length.
//
// Like a phone's mediation SDK, it remembers the player's consent from one launch to the next once
// it has been told (in a small file of the data folder the session names), so the game hands it
// the answer once, when the player gives it.
#include <deque>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/ads/AdNetworkSettings.h"
#include "platform/ads/AdTypes.h"
#include "platform/core/Event.h"

class AdSdk {
 public:
  // The notices of one full-screen format.
  struct FullScreenNotices {
    Event<const std::string&, const AdInfo&> loaded;
    Event<const std::string&, const AdErrorInfo&> loadFailed;
    Event<const AdErrorInfo&, const AdInfo&> displayFailed;
    Event<const AdInfo&> displayed;
    Event<const AdInfo&> hidden;
    Event<const AdInfo&> revenuePaid;
    Event<const AdInfo&> receivedReward;  // rewarded videos only
  };
  struct BannerNotices {
    Event<const AdInfo&> revenuePaid;
    Event<const std::string&, const AdErrorInfo&> loadFailed;
  };
  // The full-screen ad on screen.
  struct Showing {
    AdFormat format = AdFormat::Interstitial;
    AdInfo info;
    double shownAt = 0, length = 0, closableAt = 0;
    bool rewardGranted = false;
  };

  // The process's SDK.
  static AdSdk& Get();
  // Back to a fresh, uninitialised SDK with the given settings (tests, every new game session).
  static void ResetForNewProcess(const AdNetworkSettings& settings = {});

  AdNetworkSettings& Settings() { return m_Settings; }
  // A new seed for the network's chances from now on (the sim's own seed).
  void Reseed(uint64_t seed) { m_Random.seed(seed); }
  bool SetBehaviour(const std::string& name) { return m_Settings.ApplyBehaviour(name); }

  void SetSdkKey(const std::string& key) { m_Settings.sdkKey = key; }
  // Starts initialisation; `initialised` follows on the next Update when the key is well formed.
  void InitializeSdk();
  bool IsInitialized() const { return m_Initialized; }
  // Initialisation was accepted (a well-formed key) and is under way or done.
  bool IsInitializing() const { return m_InitRequested; }
  // The player's answer; kept for later launches where a consent file is named.
  void SetHasUserConsent(bool consent);
  bool HasUserConsent() const { return m_HasConsent; }
  // Where the SDK keeps the consent it was told ("" keeps it in memory only); reads what an
  // earlier launch left there. A copy of the game that does not hold the data folder reads the
  // file but leaves writing it to the one that does (`writable` false).
  void KeepConsentIn(const std::string& file, bool writable = true);
  std::vector<MediatedNetworkInfo> GetAvailableMediatedNetworks() const;

  void LoadInterstitial(const std::string& adUnit) { Load(AdFormat::Interstitial, adUnit); }
  bool IsInterstitialReady(const std::string& adUnit) const { return IsReady(AdFormat::Interstitial, adUnit); }
  void ShowInterstitial(const std::string& adUnit, const std::string& placement) {
    Show(AdFormat::Interstitial, adUnit, placement);
  }
  void LoadRewardedAd(const std::string& adUnit) { Load(AdFormat::Rewarded, adUnit); }
  bool IsRewardedAdReady(const std::string& adUnit) const { return IsReady(AdFormat::Rewarded, adUnit); }
  void ShowRewardedAd(const std::string& adUnit, const std::string& placement) {
    Show(AdFormat::Rewarded, adUnit, placement);
  }

  // The banner: created at the bottom centre, then shown and hidden; it pays on each fill.
  void CreateBanner(const std::string& adUnit);
  void SetBannerBackgroundColor(const std::string& adUnit, unsigned rgba);
  void ShowBanner(const std::string& adUnit);
  void HideBanner(const std::string& adUnit);
  bool IsBannerVisible() const { return m_BannerVisible; }
  bool IsBannerFilled() const { return m_BannerVisible && m_BannerFilled; }
  unsigned BannerBackgroundColor() const { return m_BannerColour; }
  // The advertisement the banner shows now: its last fill (its creative is what is drawn).
  const AdInfo& BannerAd() const { return m_BannerAd; }

  // The engine integration: the current real time in seconds; delivers every notice now due.
  void Update(double now);
  double Now() const { return m_Now; }

  // The player's side of a full-screen ad.
  const Showing* CurrentShow() const { return m_Showing.empty() ? nullptr : &m_Showing.front(); }
  double SecondsLeft() const;
  bool CanClose() const;
  // Plays the ad to its end and closes it (the reward of a rewarded video comes first). Like every
  // notice, the reward and the close are delivered by the next Update.
  void Watch();
  // Closes the ad now; a rewarded video closed before its end grants nothing. Refused (false) while
  // the close button is not there yet.
  bool Close();
  // The player tapped an ad's call to action: the network counts the click, and that is all (this
  // simulated network has no store page to open).
  void RecordClick() { ++m_Stats.clicks; }

  Event<ConsentDialogState> initialised;
  FullScreenNotices interstitial, rewarded;
  BannerNotices banner;

  // What the network did, for dumps and the sim.
  struct Counters {
    int loads = 0, fills = 0, noFills = 0, displays = 0, displayFailures = 0, rewards = 0, bannerFills = 0;
    int consentCalls = 0;  // times the game told the SDK the player's consent
    int clicks = 0;        // taps on an ad's call to action
    double revenue = 0;  // known revenue paid
  };
  const Counters& Stats() const { return m_Stats; }

 private:
  struct Pending {
    double due;
    long order;
    std::function<void()> deliver;
  };
  struct Slot {
    bool loading = false;
    bool ready = false;
    AdInfo ad;
  };
  void Load(AdFormat format, const std::string& adUnit);
  bool IsReady(AdFormat format, const std::string& adUnit) const;
  void Show(AdFormat format, const std::string& adUnit, const std::string& placement);
  // Walks the waterfall: true with `ad` filled in, false with `error`; `latency` in ms.
  bool RunWaterfall(AdFormat format, const std::string& adUnit, AdInfo& ad, AdErrorInfo& error);
  void Post(double delay, std::function<void()> deliver);
  void PayRevenue(FullScreenNotices& notices, const AdInfo& ad);
  void PayBanner();
  void GrantReward(Showing& s);
  FullScreenNotices& NoticesOf(AdFormat format) { return format == AdFormat::Rewarded ? rewarded : interstitial; }
  Slot& SlotOf(AdFormat format, const std::string& adUnit) { return m_Slots[{static_cast<int>(format), adUnit}]; }

  AdNetworkSettings m_Settings;
  std::mt19937_64 m_Random;
  double m_Now = 0;
  long m_Order = 0;
  long m_Creative = 0;
  bool m_InitRequested = false, m_Initialized = false, m_HasConsent = false;
  std::map<std::pair<int, std::string>, Slot> m_Slots;
  std::vector<Pending> m_Pending;
  std::deque<Showing> m_Showing;
  std::string m_ConsentFile;
  bool m_ConsentFileWritable = false;
  std::string m_BannerUnit;
  bool m_BannerCreated = false, m_BannerVisible = false, m_BannerFilled = false;
  AdInfo m_BannerAd;
  double m_NextBannerFill = 0;
  unsigned m_BannerColour = 0xffffffff;
  Counters m_Stats;
};

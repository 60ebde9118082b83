/*
 * Plays the part of an ad network on its own clock, m_Now, which moves only in Update. Calls
 * change the state at once, while the notices about them go through Post into m_Pending and are
 * handed out by Update when due. A full-screen ad passes from Load, where RunWaterfall draws the
 * outcome, into a ready Slot, then through Show into m_Showing, and leaves by Close or Watch. The
 * banner has its own state and is refilled straight from Update. Load and CreateBanner are ignored
 * until the queued initialisation has been delivered.
 */
#include "platform/ads/AdSdk.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/data/AtomicFile.h"
#include "platform/data/DataPaths.h"
#include "platform/core/RandomMapping.h"

namespace {
const char* FormatName(AdFormat f) {
  switch (f) {
    case AdFormat::Banner: return "Banner";
    case AdFormat::Interstitial: return "Interstitial";
    case AdFormat::Rewarded: return "Rewarded";
  }
  return "";
}
}  // namespace

AdSdk& AdSdk::Get() {
  static AdSdk sdk;
  return sdk;
}

// Queued notices are dropped undelivered and the random sequence starts again from the seed. The
// event members are left alone, so handlers subscribed before the reset stay subscribed.
void AdSdk::ResetForNewProcess(const AdNetworkSettings& settings) {
  AdSdk& sdk = Get();
  sdk.m_Settings = settings;
  sdk.m_Random.seed(settings.seed);
  sdk.m_Now = 0;
  sdk.m_Order = sdk.m_Creative = 0;
  sdk.m_InitRequested = sdk.m_Initialized = sdk.m_HasConsent = false;
  sdk.m_ConsentFile.clear();
  sdk.m_ConsentFileWritable = false;
  sdk.m_Slots.clear();
  sdk.m_Pending.clear();
  sdk.m_Showing.clear();
  sdk.m_BannerUnit.clear();
  sdk.m_BannerCreated = sdk.m_BannerVisible = sdk.m_BannerFilled = false;
  sdk.m_BannerAd = {};
  sdk.m_NextBannerFill = 0;
  sdk.m_BannerColour = 0xffffffff;
  sdk.m_Stats = {};
}

void AdSdk::KeepConsentIn(const std::string& file, bool writable) {
  m_ConsentFile = file;
  m_ConsentFileWritable = writable;
  if (file.empty()) return;
  // Consent is read as given only when the file holds exactly "1". A file that cannot be read
  // leaves the current value as it is.
  if (auto text = DataPaths::ReadTextFile(file)) m_HasConsent = *text == "1";
}

void AdSdk::SetHasUserConsent(bool consent) {
  ++m_Stats.consentCalls;
  const bool changed = consent != m_HasConsent;
  m_HasConsent = consent;
  // Only a change is written. A first answer of "no" therefore leaves no file, which reads back
  // the same because m_HasConsent starts out false.
  if (!changed || m_ConsentFile.empty() || !m_ConsentFileWritable) return;
  if (auto error = AtomicFile::Write(m_ConsentFile, consent ? "1" : "0", 0600))
    Log::Warning("Ad SDK: the consent could not be kept for the next launch: " + *error);
}

// The delay counts from the last Update, and a negative one counts as 0. m_Order numbers the
// notices so that those due at the same moment go out in the order they were posted.
void AdSdk::Post(double delay, std::function<void()> deliver) {
  m_Pending.push_back({m_Now + std::max(0.0, delay), m_Order++, std::move(deliver)});
}

void AdSdk::InitializeSdk() {
  if (m_InitRequested) return;
  // A refused key leaves m_InitRequested false, so a later call can succeed once a well-formed key
  // has been set.
  if (!AdNetworkSettings::IsWellFormedKey(m_Settings.sdkKey)) {
    // The key itself is a secret: only its length goes to the log.
    Log::Error("Ad SDK: the SDK key is missing or malformed (" + std::to_string(m_Settings.sdkKey.size()) +
               " characters; 86 letters, digits, '-' or '_' expected); advertisements stay off.");
    return;
  }
  // Set before the notice is delivered, so a second call in the meantime does not queue a second
  // initialisation.
  m_InitRequested = true;
  Post(0, [this] {
    // Set before the notice is raised, so a handler of `initialised` can already load ads.
    m_Initialized = true;
    initialised.Invoke(m_Settings.consentDialog);
  });
}

std::vector<MediatedNetworkInfo> AdSdk::GetAvailableMediatedNetworks() const {
  std::vector<MediatedNetworkInfo> list;
  for (const auto& n : m_Settings.networks) list.push_back(n.info);
  return list;
}

// Networks are asked in list order and their latencies add up: one that fails after 400 ms and one
// that fills after 700 ms make 1100 ms. Networks behind the winner are listed but draw no random
// numbers, so the results of one load shift the sequence that later loads see.
bool AdSdk::RunWaterfall(AdFormat format, const std::string& adUnit, AdInfo& ad, AdErrorInfo& error) {
  AdWaterfallInfo waterfall;
  waterfall.name = std::string(FormatName(format)) + " waterfall";
  const SimulatedNetwork* winner = nullptr;
  for (const auto& net : m_Settings.networks) {
    AdNetworkResponse r;
    r.networkName = net.info.name;
    if (winner) {
      r.adLoadState = "AdLoadNotAttempted";
      waterfall.networkResponses.push_back(r);
      continue;
    }
    r.latencyMillis = long(RandomMapping::Between(m_Random, int64_t(m_Settings.latencyMinMillis), int64_t(m_Settings.latencyMaxMillis)));
    waterfall.latencyMillis += r.latencyMillis;
    // A fill rate of 0.5 with a fill scale of 0.5 fills when the draw is below 0.25.
    if (RandomMapping::Unit(m_Random) < net.fillRate * m_Settings.fillScale) {
      r.adLoadState = "AdLoaded";
      winner = &net;
    } else {
      r.adLoadState = "FailedToLoad";
      r.hasError = true;
      r.errorCode = "NoFill";
      r.errorMessage = "No ad to show for this request";
    }
    waterfall.networkResponses.push_back(r);
  }
  if (!winner) {
    error.code = "NoFill";
    error.message = "No network of the waterfall had an ad";
    error.waterfallInfo = waterfall;
    return false;
  }
  ad = AdInfo{};
  ad.adUnitIdentifier = adUnit;
  ad.networkName = winner->info.name;
  ad.networkPlacement = winner->info.name + "-" + FormatName(format);
  ad.creativeIdentifier = "cr-" + std::to_string(++m_Creative);
  // Where the consent dialog does not apply, ads may be personalised without asking.
  ad.personalised = m_HasConsent || m_Settings.consentDialog == ConsentDialogState::DoesNotApply;
  // A negative revenue stays the marker -1 and is not scaled. Otherwise 0.01 without
  // personalisation at a share of 0.4 becomes 0.004.
  ad.revenue = winner->revenue < 0 ? -1 : (ad.personalised ? winner->revenue : winner->revenue * m_Settings.nonPersonalisedShare);
  ad.waterfallInfo = waterfall;
  return true;
}

// The outcome is drawn here and now; only its effect on the slot and the notice wait for the
// waterfall's latency, converted from milliseconds to seconds.
void AdSdk::Load(AdFormat format, const std::string& adUnit) {
  if (!m_Initialized) return;
  Slot& slot = SlotOf(format, adUnit);
  // One load at a time and one stored ad per format and unit; a surplus call is dropped without a
  // notice.
  if (slot.loading || slot.ready) return;
  slot.loading = true;
  ++m_Stats.loads;
  AdInfo ad;
  AdErrorInfo error;
  const bool filled = RunWaterfall(format, adUnit, ad, error);
  const double after = static_cast<double>(filled ? ad.waterfallInfo.latencyMillis : error.waterfallInfo.latencyMillis) / 1000.0;
  Post(after, [this, format, adUnit, filled, ad, error] {
    Slot& s = SlotOf(format, adUnit);
    // The slot is brought up to date before the notice is raised, so a `loaded` handler can show
    // the ad and a `loadFailed` handler can load again at once.
    s.loading = false;
    if (filled) {
      ++m_Stats.fills;
      s.ready = true;
      s.ad = ad;
      NoticesOf(format).loaded.Invoke(adUnit, ad);
    } else {
      ++m_Stats.noFills;
      NoticesOf(format).loadFailed.Invoke(adUnit, error);
    }
  });
}

bool AdSdk::IsReady(AdFormat format, const std::string& adUnit) const {
  // Looks the slot up with find because this method is const and SlotOf would insert an empty slot
  // for an unknown unit.
  auto it = m_Slots.find({static_cast<int>(format), adUnit});
  return m_Initialized && it != m_Slots.end() && it->second.ready;
}

void AdSdk::Show(AdFormat format, const std::string& adUnit, const std::string& placement) {
  Slot& slot = SlotOf(format, adUnit);
  // Works on a copy, so the placement belongs to this display and not to the slot.
  AdInfo ad = slot.ad;
  ad.adUnitIdentifier = adUnit;
  ad.placement = placement;
  AdErrorInfo error;
  error.waterfallInfo = ad.waterfallInfo;
  if (!m_Initialized || !slot.ready || !m_Showing.empty() || m_Settings.displayFails) {
    error.code = "DisplayFailed";
    error.message = !slot.ready ? "No loaded ad for this ad unit"
                    : !m_Showing.empty() ? "Another full-screen ad is on screen"
                                         : "The ad could not be displayed";
    // A failed display uses up the loaded ad.
    slot.ready = false;
    ++m_Stats.displayFailures;
    Post(0, [this, format, error, ad] { NoticesOf(format).displayFailed.Invoke(error, ad); });
    return;
  }
  // The ad is spent as soon as it goes on screen, so the next one for this unit can be loaded
  // while it plays.
  slot.ready = false;
  Showing show;
  show.format = format;
  show.info = ad;
  show.shownAt = m_Now;
  show.length = format == AdFormat::Rewarded ? m_Settings.rewardedSeconds : m_Settings.interstitialSeconds;
  // The close button comes after a few seconds; a rewarded video closed before its end forfeits
  // the reward.
  show.closableAt = m_Now + m_Settings.interstitialCloseAfter;
  // Show refuses while m_Showing holds an entry, so there is at most one.
  m_Showing.push_back(show);
  ++m_Stats.displays;
  Post(0, [this, format, ad] {
    NoticesOf(format).displayed.Invoke(ad);
    PayRevenue(NoticesOf(format), ad);
  });
}

void AdSdk::PayRevenue(FullScreenNotices& notices, const AdInfo& ad) {
  // An unknown revenue (-1) is kept out of the total, but the notice is still raised with it.
  if (ad.revenue > 0) m_Stats.revenue += ad.revenue;
  notices.revenuePaid.Invoke(ad);
}

double AdSdk::SecondsLeft() const {
  const Showing* s = CurrentShow();
  return s ? std::max(0.0, s->shownAt + s->length - m_Now) : 0;
}

bool AdSdk::CanClose() const {
  const Showing* s = CurrentShow();
  return s && m_Now >= s->closableAt;
}

// The flag in the Showing makes the reward a one-time matter, whichever of Update, Watch or Close
// gets here first.
void AdSdk::GrantReward(Showing& s) {
  if (s.format != AdFormat::Rewarded || s.rewardGranted) return;
  s.rewardGranted = true;
  ++m_Stats.rewards;
  const AdInfo ad = s.info;
  Post(0, [this, ad] { rewarded.receivedReward.Invoke(ad); });
}

void AdSdk::Watch() {
  if (m_Showing.empty()) return;
  // Played to its end: the reward comes first, then the player closes the ad.
  GrantReward(m_Showing.front());
  // Moves the close button to now, since Close would otherwise refuse an ad watched before its
  // closing time.
  m_Showing.front().closableAt = m_Now;
  Close();
}

bool AdSdk::Close() {
  if (m_Showing.empty() || !CanClose()) return false;
  Showing show = m_Showing.front();
  // The copy carries rewardGranted along, so a reward already granted by Update or Watch is not
  // granted again.
  if (m_Now >= show.shownAt + show.length) GrantReward(show);
  // Removed before the `hidden` notice goes out, so a handler of it can show the next ad.
  m_Showing.pop_front();
  Post(0, [this, show] { NoticesOf(show.format).hidden.Invoke(show.info); });
  return true;
}

void AdSdk::CreateBanner(const std::string& adUnit) {
  if (!m_Initialized) return;
  m_BannerUnit = adUnit;
  m_BannerCreated = true;
  m_BannerFilled = false;
}

void AdSdk::SetBannerBackgroundColor(const std::string&, unsigned rgba) { m_BannerColour = rgba; }

void AdSdk::ShowBanner(const std::string& adUnit) {
  if (!m_BannerCreated || adUnit != m_BannerUnit || m_BannerVisible) return;
  m_BannerVisible = true;
  // Makes the fill due at once: the next Update runs the waterfall instead of waiting for the
  // refresh time.
  m_NextBannerFill = m_Now;
}

void AdSdk::HideBanner(const std::string& adUnit) {
  if (adUnit != m_BannerUnit) return;
  m_BannerVisible = false;
}

// Runs inside Update and raises its notices directly, without waiting for the waterfall's latency.
// After a failed refill m_BannerAd still holds the previous ad, and m_BannerFilled tells that it
// is not filled.
void AdSdk::PayBanner() {
  AdInfo ad;
  AdErrorInfo error;
  ++m_Stats.loads;
  if (RunWaterfall(AdFormat::Banner, m_BannerUnit, ad, error)) {
    ++m_Stats.fills;
    ++m_Stats.bannerFills;
    m_BannerFilled = true;
    m_BannerAd = ad;
    if (ad.revenue > 0) m_Stats.revenue += ad.revenue;
    banner.revenuePaid.Invoke(ad);
  } else {
    ++m_Stats.noFills;
    m_BannerFilled = false;
    banner.loadFailed.Invoke(m_BannerUnit, error);
  }
}

void AdSdk::Update(double now) {
  // The clock never runs backwards, even when an earlier time is passed in.
  m_Now = std::max(m_Now, now);
  // A rewarded video that has played its whole length grants its reward, once.
  if (!m_Showing.empty() && m_Now >= m_Showing.front().shownAt + m_Showing.front().length)
    GrantReward(m_Showing.front());
  if (m_BannerVisible && m_Now >= m_NextBannerFill) {
    // Counted from now and not from the missed time: with a refresh of 30, a fill due at 60 but
    // reached at 200 happens once and the next is due at 230.
    m_NextBannerFill = m_Now + m_Settings.bannerRefreshSeconds;
    PayBanner();
  }
  // Deliver in due order; a notice may post further notices, which wait for their own time.
  for (;;) {
    auto due = std::min_element(m_Pending.begin(), m_Pending.end(), [](const Pending& a, const Pending& b) {
      return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    if (due == m_Pending.end() || due->due > m_Now) break;
    // Moved out and erased before the call, because the notice may post others and growing
    // m_Pending would invalidate the iterator.
    std::function<void()> deliver = std::move(due->deliver);
    m_Pending.erase(due);
    deliver();
  }
}

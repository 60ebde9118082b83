/*
 * Carries the game's calls to the publisher services and runs the start-up, the frame-rate pings,
 * the offline clock and the settings file behind them. Init loads the saved record and starts
 * StartUpRoutine, which sets `initialized` once configuration, consent and the services are
 * through; the attribution and conversion routines wait on that flag. Events end in
 * OrvalePlatformManager::SendEvent, with level and stage taken from the saved record unless the
 * caller names them. That record is the shared state: methods change it and then call
 * SaveSettings, whose outcome ReportFileWrites picks up later.
 */
#include "publisher/Orvale.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/attribution/AttributionSdk.h"
#include "platform/bridge/OrvaleJava.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/DataPaths.h"
#include "platform/device/Device.h"
#include "publisher/GdprPopup.h"
#include "publisher/OrvaleAds.h"
#include "publisher/OrvaleAdjust.h"
#include "publisher/OrvaleConfig.h"
#include "publisher/OrvaleDebug.h"
#include "publisher/OrvaleFileWriter.h"
#include "publisher/OrvalePlatformManager.h"
#include "publisher/OrvaleRemoteConfig.h"
#include "publisher/OrvaleServerManager.h"

const char* Orvale::StateName(State s) {
  switch (s) {
    case State::NotStarted: return "not started";
    case State::WaitingForAdvertisingId: return "waiting for advertising identifier";
    case State::WaitingForConfiguration: return "waiting for configuration";
    case State::WaitingForConsent: return "waiting for consent";
    case State::Initialised: return "initialised";
  }
  // Reached only by a value outside the enumeration; leaving out a default case lets the compiler
  // warn when a new state has no name.
  return "?";
}

int64_t Orvale::WallClockNow() {
  // A clock put in by a test wins over the system's.
  if (wallClock) return wallClock();
  using namespace std::chrono;
  // Rounds to the nearest second rather than down, so 10.6 s reads as 11.
  return static_cast<int64_t>(std::llround(duration<double>(system_clock::now().time_since_epoch()).count()));
}

// ---- Start-up -------------------------------------------------------------------------------------

void Orvale::Init() {
  if (initStarted) return;
  // Set before any work, so a second call returns even while StartUpRoutine is still under way;
  // `initialized` comes much later.
  initStarted = true;
  const std::string dataDir = DataPaths::PersistentDataPath();
  orvaleSavePath = dataDir + "/OrvaleSettings.json";
  Engine* engine = Engine::Current();
  // Without an engine `instance` stays null: settings and identity are still loaded below, but no
  // routine starts and `initialized` stays false.
  if (engine) {
    SceneObject& o = engine->PersistentScene().CreateObject("[Orvale]");
    instance = &o.AddComponent<Orvale>();
    engine->Place(o);
  }
  // LoadSettings leaves the record as it is when the file is absent or unreadable, so the defaults
  // must be in place first.
  orvaleSavedSettings = OrvaleSavedSettings{};
  LoadSettings();
  source = orvaleSavedSettings.source;
  campaign = orvaleSavedSettings.campaign;
  creative = orvaleSavedSettings.creative;
  tracker = orvaleSavedSettings.tracker;
  externalDeviceId = orvaleSavedSettings.externalDeviceId;
  sourceAppId = orvaleSavedSettings.sourceAppId;
  offlineTime = orvaleSavedSettings.offlineTime;
  noads = orvaleSavedSettings.noads;
  appVersion = Device::AppVersion();
  device = Device::Model();
  // The identifier is asked for once and saved at once, so later launches read the same one from
  // the file. An empty one also follows when an unreadable file was moved aside, which is how the
  // fresh record gets written straight away.
  if (orvaleSavedSettings.deviceId.empty()) {
    orvaleSavedSettings.deviceId = Device::UniqueIdentifier(dataDir);
    SaveSettings();
  }
  deviceId = orvaleSavedSettings.deviceId;
  deviceOS = Device::OperatingSystem();
  if (instance) instance->StartRoutine(StartUpRoutine());
}

// Runs the start-up steps strictly in turn, setting `state` before each wait so that a stalled
// start shows where it stands.
Routine Orvale::StartUpRoutine() {
  state = State::WaitingForAdvertisingId;
  co_await AdvertisingIdRoutine();
  state = State::WaitingForConfiguration;
  // The configuration loads in a routine of its own while this one looks at its flag every 0.1 s.
  // The loop has no limit, so RemoteConfigRoutine has to set the flag on failure too, or start-up
  // stays here.
  instance->StartRoutine(OrvaleRemoteConfig::RemoteConfigRoutine());
  while (!OrvaleRemoteConfig::initialized) co_await Wait{0.1};
  // A version named by the configuration replaces the one Init read from the device.
  if (!OrvaleRemoteConfig::version.empty()) appVersion = OrvaleRemoteConfig::version;
  OrvalePlatformManager::Init(appToken, OrvaleConfig::gameId);
  // True when test advertisements are off; with them on, OrvaleAds::Init is not called from here.
  const bool adsStarted = !OrvaleRemoteConfig::adsConfig.test_ads;
  if (adsStarted) OrvaleAds::Init();
  if (OrvaleRemoteConfig::gameInternalSettings.gdpr_enabled) {
    if (adsStarted) {
      state = State::WaitingForConsent;
      // The two start-ups wait on each other in turn: this one for gdprDone, then the one in
      // OrvaleAds for `initialized`. OrvaleAds must therefore set gdprDone before it waits for the
      // facade, and it does so as well when its SDK refuses to start.
      co_await WaitUntil{[] { return OrvaleAds::gdprDone; }};
    } else {
      // Consent is settled by the advertisement layer; with test advertisements it never starts,
      // and there is nothing to consent to.
      Log::Info("Consent handling is on but test advertisements keep the advertisement layer off.");
    }
  }
  const auto& services = OrvaleRemoteConfig::gameSettings;
  // An empty identifier in the service settings means that service is not used, so each is started
  // only when its own is filled in.
  if (!services.adjust_id.empty()) OrvaleAdjust::Init();
  if (!services.facebook_id.empty()) OrvaleJava::initializeFB();
  if (!services.ga_key.empty()) OrvaleJava::initializeGameAnalytics(services.ga_key, services.ga_secret, Device::AppVersion());
  // Must come before "app_start", which would otherwise be dropped like other early events. It
  // also releases the routines waiting on the flag: attribution, conversion data and the
  // advertisement start-up.
  initialized = true;
  state = State::Initialised;
  Log::Info("The publisher services are running.");
  SendEvent("app_start", orvaleVersion);
  if (instance) instance->StartRoutine(PingRoutine());
}

// Asks the platform once, then looks for the answer once a frame until it comes or the limit runs
// out. On a timeout deviceIDFA stays empty and start-up continues.
Routine Orvale::AdvertisingIdRoutine() {
  OrvaleJava::determineAdvertisingInfo();
  const double started = Time::RealtimeSinceStartup();
  while (true) {
    co_await NextFrame{};
    // A true result means the lookup is still running; the identifier is read only once it turns
    // false.
    if (!OrvaleJava::CheckIdfa()) {
      deviceIDFA = OrvaleJava::IDFA();
      co_return;
    }
    // A platform service that never answers must not keep the game out of its start-up.
    if (Time::RealtimeSinceStartup() - started >= kAdvertisingLookupLimit) {
      Log::Warning("The advertising identifier did not arrive in time; events go without it.");
      co_return;
    }
  }
}

// Takes one frame-rate sample a second and sends them together as a "ping" every 20 ticks, or
// sooner when a level starts or ends. The first batch holds 19 samples: the 20th tick sends before
// it adds its own, which opens the next batch.
Routine Orvale::PingRoutine() {
  double previousTick = Time::RealtimeSinceStartup();
  float secondsSinceSend = 0;
  bool previousLevel = _level_started;
  std::vector<int> samples;
  // Frames counted before this routine began would inflate the first sample.
  framesCountFPS = 0;
  while (true) {
    co_await WaitRealtime{1};
    // Write outcomes are collected on every tick, so a failed save is reported even if no other
    // save follows it.
    ReportFileWrites();
    const double now = Time::RealtimeSinceStartup();
    OfflineTimeTracker(offStartTime, static_cast<float>(now), offlineWaitForSeconds);
    secondsSinceSend += 1;
    const double elapsed = now - previousTick;
    // Divides by the time that really passed, as a tick can run late: 90 frames in 1.5 s are 60
    // per second, not 90.
    const double fps = elapsed > 0 ? framesCountFPS / elapsed : 0;
    previousTick = now;
    framesCountFPS = 0;
    // Only the flag at each tick is compared, so a level that ends and starts again within one
    // second counts as no change.
    const bool same = previousLevel == _level_started;
    if (!same || secondsSinceSend >= 20) {
      std::string text = "[";
      for (size_t i = 0; i < samples.size(); ++i) text += (i ? "," : "") + std::to_string(samples[i]);
      text += "]";
      // The samples were taken before the change, so they go out under the earlier state: the
      // saved level while one was being played, 0 otherwise. A ping caused by LevelComplete still
      // names the finished level, because the record keeps it.
      const int32_t level = previousLevel ? orvaleSavedSettings.level : 0;
      const int32_t stage = previousLevel ? orvaleSavedSettings.stage : 0;
      SendFPSEvent("ping", level, stage, text);
      samples.clear();
      secondsSinceSend = 0;
    }
    // The second in which a level started or ended is partly one and partly the other, so its
    // sample is left out.
    if (same) samples.push_back(static_cast<int>(fps));
    previousLevel = _level_started;
  }
}

// ---- The component on "[Orvale]" -----------------------------------------------------------------

void Orvale::OnEnabled() {
  // Both subscriptions are kept in members so that OnDisabled can release them.
  m_ExceptionReports = Log::OnException.Subscribe([](const std::string& message, const std::string& trace) {
    OrvaleDebug::LogCallback(message, trace, LogEntryType::Exception);
  });
  m_TrackingMessages = OrvaleJava::TrackingPopupCallback.Subscribe([](const std::string& s) { TrackingPopupCallback(s); });
}

void Orvale::OnDisabled() {
  m_ExceptionReports.Reset();
  m_TrackingMessages.Reset();
}

// PingRoutine turns this count into a rate and sets it back to zero every second.
void Orvale::OnFrame() { ++framesCountFPS; }

void Orvale::OnPause(bool paused) {
  // Only notes when the game was left; the return is handled in OnFocus.
  if (paused) timePause = WallClockNow();
}

void Orvale::OnFocus(bool hasFocus) {
  if (!hasFocus) {
    timePause = WallClockNow();
    return;
  }
  // An absence of 120 s or more counts as a new session: left at 1000, a return at 1119 does
  // nothing, one at 1120 opens the platform manager again and sends another "app_start". A
  // timePause of 0 means the game has not been left yet.
  if (timePause >= 1 && WallClockNow() - timePause >= 120) {
    OrvalePlatformManager::Init(appToken, OrvaleConfig::gameId);
    SendEvent("app_start", "");
  }
}

void Orvale::OnDestroyed() {
  // The comparison matters after ResetForNewProcess: an old component destroyed late must not
  // clear the pointer to its successor. Once null, the checks on `instance` keep new routines from
  // starting.
  if (instance == this) instance = nullptr;
}

void Orvale::TrackingPopupCallback(const std::string& status) { trackingPopupStatus = status; }

// ---- Offline time ---------------------------------------------------------------------------------

void Orvale::OfflineTimeTracker(float startTime, float endTime, float waitForSecounds) {
  // PingRoutine calls this every second. An offStartTime of 0 means no offline stretch is open;
  // stretches are summed in the saved record and sent as one event when the backend answers again.
  if (!OrvaleRemoteConfig::gameInternalSettings.offline_time_enabled) return;
  // The backend's verdict from the query that ran beside the last second of play (none yet: the
  // first query is still on its way, and the run is not counted as offline for it).
  const auto answer = OrvaleServerManager::Poll();
  if (!answer) return;
  // -1 is a query that failed, taken here as being offline.
  if (*answer == -1) {
    // Opens a stretch at the current time. The end time was read slightly earlier, so the checks
    // below return and counting starts with later ticks.
    if (startTime == 0) {
      startTime = static_cast<float>(Time::RealtimeSinceStartup());
      offStartTime = startTime;
    }
    if (startTime == endTime) return;
    // Time is added in steps of at least the wait, which also keeps the file from being written
    // every second. With a start of 100 and a wait of 10, ticks up to 109 add nothing; the one at
    // 110 adds 10 and moves the start to 110.
    if (endTime - startTime < waitForSecounds) return;
    // Kept in the record and saved, so offline time survives the end of the game and can be
    // reported by a later launch.
    orvaleSavedSettings.offlineTime += endTime - startTime;
    offStartTime = endTime;
    SaveSettings();
    return;
  }
  if (orvaleSavedSettings.offlineTime == 0) return;
  // Goes out before the total is cleared below, rounded to whole seconds: 42.6 is sent as "43".
  SendEvent("offline_time", std::to_string(static_cast<long long>(std::nearbyint(orvaleSavedSettings.offlineTime))));
  offStartTime = 0;
  orvaleSavedSettings.offlineTime = 0;
  SaveSettings();
}

// ---- Settings file --------------------------------------------------------------------------------

void Orvale::LoadSettings() {
  // With an error code, a missing folder makes the directory loop below empty instead of throwing.
  std::error_code ec;
  // A write cut short by a crash leaves its temporary file; the file itself is whole either way.
  // Only the copy that holds the data folder writes there, so what it finds at its start is left
  // over; a copy that does not hold it leaves the holder's files alone, a write under way included.
  const std::filesystem::path path(orvaleSavePath);
  // Names that begin with this prefix are removed. "OrvaleSettings.json.tmp-7" matches, while
  // "OrvaleSettings.json.invalid-1700000000" does not, so files moved aside stay.
  const std::string tempPrefix = path.filename().string() + ".tmp-";
  if (filesKept)
    for (auto& e : std::filesystem::directory_iterator(path.parent_path(), ec))
      if (e.path().filename().string().rfind(tempPrefix, 0) == 0) std::filesystem::remove(e.path(), ec);
  // No file is the normal first launch: the defaults stand and nothing is logged.
  if (!std::filesystem::exists(orvaleSavePath, ec)) return;
  auto text = DataPaths::ReadTextFile(orvaleSavePath);
  std::string why = "it cannot be read";
  std::optional<OrvaleSavedSettings> parsed;
  // Stays empty both when the file cannot be read and when its text does not parse; in the second
  // case FromJson can put its own reason in place of the default one.
  if (text) parsed = OrvaleSavedSettings::FromJson(*text, &why);
  if (!parsed) {
    Log::Error("Orvale save file was invalid!");
    if (filesKept) MoveAsideUnreadableSettings(why);  // the holder's file is the holder's to move
    return;
  }
  // The record is replaced only after the whole text has parsed, so a bad file never leaves it
  // half filled.
  orvaleSavedSettings = *parsed;
}

void Orvale::MoveAsideUnreadableSettings(const std::string& why) {
  // Kept for a look, never deleted; the fresh record written in its place starts over.
  const std::string aside = orvaleSavePath + ".invalid-" + std::to_string(WallClockNow());
  if (std::rename(orvaleSavePath.c_str(), aside.c_str()) == 0)
    Log::Warning("The publisher settings file (" + why + ") was moved aside to " + aside + "; a fresh record starts.");
  else
    Log::Warning("The publisher settings file (" + why + ") could not be moved aside: " + std::strerror(errno));
}

void Orvale::SaveSettings() {
  // An empty path means Init has not run since the process or session began, so there is nowhere
  // to write; such a call is not counted as a failed save.
  if (orvaleSavePath.empty()) return;
  ReportFileWrites();
  if (!filesKept) {
    // A copy that does not hold the data folder still changes its record in memory; each save it
    // would have made is counted here.
    ++unkeptSettingsSaves;
    return;
  }
  // Hands over the whole record each time. Success or failure is not known here and shows up in a
  // later ReportFileWrites.
  OrvaleFileWriter::Write(orvaleSavePath, orvaleSavedSettings.ToJson(), 0600);
}

void Orvale::FlushFiles() {
  // The flush has to come first: outcomes taken before it would miss the writes still under way.
  OrvaleFileWriter::Flush();
  ReportFileWrites();
}

void Orvale::ReportFileWrites() {
  for (const auto& outcome : OrvaleFileWriter::TakeOutcomes()) {
    // Outcomes of the publisher's other files share this queue; their errors are logged each time
    // and do not touch the settings counters.
    if (outcome.path != orvaleSavePath) {
      if (outcome.error) Log::Error("Save exception: " + *outcome.error);
      continue;
    }
    if (outcome.error) {
      // Said once; a full disk would otherwise repeat the same line at every purchase.
      ++unkeptSettingsSaves;
      // The exchange sets the flag and gives back its former value, so only the first failure of a
      // row is logged. Three failed saves and then a good one give one error line and, from a
      // count of zero, a warning that names 3.
      if (std::exchange(settingsSaveFailing, true)) continue;
      Log::Error("Setting save exception: " + *outcome.error +
                 ". The game goes on and tries again at every save; until one works, the settings are not kept.");
    } else if (std::exchange(settingsSaveFailing, false)) {
      Log::Warning("The publisher settings file is written again after " + std::to_string(unkeptSettingsSaves) +
                   " failed saves.");
    }
  }
}

// ---- Levels, stages, currency ---------------------------------------------------------------------

void Orvale::LevelStart(int32_t level, const std::string& context) {
  // The level is passed on explicitly because the record still holds the previous one. It is saved
  // afterwards so that advertisement events and others without a level of their own carry it;
  // level events use stage 0.
  SendEvent("level_start", level, 0, context);
  orvaleSavedSettings.level = level;
  SaveSettings();
  _level_started = true;
}

void Orvale::LevelComplete(int32_t level, const std::string& context) {
  SendEvent("level_complete", level, 0, context);
  // The record's level is left alone, since the closing ping and later events still refer to it.
  _level_started = false;
  OrvaleAdjust::LevelEnd(level);
}

void Orvale::LevelFail(int32_t level, const std::string& context) {
  SendEvent("level_fail", level, 0, context);
  _level_started = false;
}

void Orvale::StageStart(int32_t level, int32_t stage, const std::string& context) {
  SendEvent("stage_start", level, stage, context);
  // Only the stage is stored; the level given here goes into the event, while the record keeps the
  // one from LevelStart.
  orvaleSavedSettings.stage = stage;
  SaveSettings();
  _stage_started = true;
}

void Orvale::StageComplete(int32_t level, int32_t stage, const std::string& context) {
  SendEvent("stage_complete", level, stage, context);
  _stage_started = false;
}

void Orvale::StageFail(int32_t level, int32_t stage, const std::string& context) {
  SendEvent("stage_fail", level, stage, context);
  _stage_started = false;
}

// Builds the context by hand: 50, 200 and the place Shop "A" become
// {"amount":50,"total":200,"place":"Shop \"A\""}. The replace handler swaps bytes that are not
// valid UTF-8 for a substitute character, where the default would throw.
void Orvale::CurrencyEvent(const char* eventName, int32_t amount, int32_t total, const std::string& place) {
  // The place is written as a JSON string (escaped), so any place name keeps the context valid JSON.
  const std::string context = "{\"amount\":" + std::to_string(amount) + ",\"total\":" + std::to_string(total) +
                              ",\"place\":" + nlohmann::json(place).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "}";
  SendEvent(eventName, context);
}

// The direction lies in the event name alone; amounts are passed on as given, without a change of
// sign.
void Orvale::SoftIncome(int32_t amount, int32_t total, const std::string& place) { CurrencyEvent("soft_income", amount, total, place); }
void Orvale::SoftOutcome(int32_t amount, int32_t total, const std::string& place) { CurrencyEvent("soft_outcome", amount, total, place); }
void Orvale::HardIncome(int32_t amount, int32_t total, const std::string& place) { CurrencyEvent("hard_income", amount, total, place); }
void Orvale::HardOutcome(int32_t amount, int32_t total, const std::string& place) { CurrencyEvent("hard_outcome", amount, total, place); }

// ---- Events ---------------------------------------------------------------------------------------

void Orvale::SendEvent(const std::string& eventName, const std::string& context) {
  // The empty strings after the context are the frame-rate text, placement, network name and
  // network placement, in that order; the zero is the revenue. The other senders fill in the same
  // list.
  OrvalePlatformManager::SendEvent(eventName, orvaleSavedSettings.level, orvaleSavedSettings.stage, context, "", "",
                                   "", "", 0, true);
}

void Orvale::SendEvent(const std::string& eventName, int32_t level, int32_t stage, const std::string& context) {
  OrvalePlatformManager::SendEvent(eventName, level, stage, context, "", "", "", "", 0, true);
}

void Orvale::SendFPSEvent(const std::string& eventName, int32_t level, int32_t stage, const std::string& fps) {
  // The samples travel in the slot after the context, which stays empty for pings.
  OrvalePlatformManager::SendEvent(eventName, level, stage, "", fps, "", "", "", 0, true);
}

void Orvale::SendAdEvent(const std::string& eventName, const std::string& placement, const std::string& context,
                         bool batchMode) {
  OrvalePlatformManager::SendEvent(eventName, orvaleSavedSettings.level, orvaleSavedSettings.stage, context, "",
                                   placement, "", "", 0, batchMode);
}

void Orvale::SendAdEvent(const std::string& eventName, const std::string& placement, const std::string& networkName,
                         const std::string& networkPlacementID, double revenue, const std::string& context,
                         bool batchMode) {
  OrvalePlatformManager::SendEvent(eventName, orvaleSavedSettings.level, orvaleSavedSettings.stage, context, "",
                                   placement, networkName, networkPlacementID, revenue, batchMode);
}

// ---- Advertisements and the rest ------------------------------------------------------------------

bool Orvale::ShowInterstitial(const std::string& placement) { return ShowInterstitial(placement, nullptr); }

// Counts every request, refused ones included. On false, for instance before consent or too soon
// after the last advertisement, onClosed is dropped without being called, so the caller must go on
// by itself.
bool Orvale::ShowInterstitial(const std::string& placement, std::function<void()> onClosed) {
  ++interstitialRequests;
  return OrvaleAds::ShowInterstitial(placement, std::move(onClosed));
}

bool Orvale::RewardedAvailable(const std::string& placement) { return OrvaleAds::RewardedAvailable(placement); }

void Orvale::RewardedButtonActive(const std::string& placement) {
  // The check is more than a question: with no video ready it may also start loading one, so
  // "rew_nofill" can be followed by a fill later on.
  SendAdEvent(RewardedAvailable(placement) ? "rew_pre" : "rew_nofill", placement, placement, true);
}

void Orvale::ShowRewarded(const std::string& placement, std::function<void(bool)> onResult) {
  OrvaleAds::ShowRewarded(placement, std::move(onResult));
}

void Orvale::ShowBanner() { OrvaleAds::ShowBanner(); }
void Orvale::HideBanner() { OrvaleAds::HideBanner(); }

void Orvale::NoAds() {
  // Set before the banner is hidden, because OrvaleAds reads this flag: later requests are
  // ignored, and a banner still in its delay does not appear. The record's copy restores the
  // choice at the next launch.
  noads = true;
  orvaleSavedSettings.noads = true;
  SaveSettings();
  HideBanner();
}

int32_t Orvale::GetServerTime() { return OrvaleServerManager::GetServerTime(); }

void Orvale::showRatePopup() {
  ++ratePopupRequests;
  OrvaleJava::showRatePopup();
}

// True while no source has been stored, that is, while attribution is still to be learned.
bool Orvale::CheckSource() { return orvaleSavedSettings.source.empty(); }

void Orvale::SendAttribution(const std::string& s, const std::string& c, const std::string& cr, const std::string& t,
                             const std::string& e, const std::string& a) {
  // With no component to run the routine, the attribution is dropped.
  if (instance) instance->StartRoutine(AttributionRoutine(s, c, cr, t, e, a));
}

// The parameters are taken by value because the routine outlives the call: references to the
// caller's strings could dangle after the first wait.
Routine Orvale::AttributionRoutine(std::string s, std::string c, std::string cr, std::string t, std::string e,
                                   std::string a) {
  // The wait is tested from the next frame on, also when the layer is running already: what is
  // sent in the meantime (the bridge's "conversion_data" right after this call) still carries the
  // attribution the events had until now.
  co_await NextFrame{};
  co_await WaitUntil{[] { return initialized; }};
  // All six values are replaced together, so an empty argument clears what was known before. The
  // record gets the same values, which Init reads back at the next launch.
  source = s;
  campaign = c;
  creative = cr;
  tracker = t;
  externalDeviceId = e;
  sourceAppId = a;
  orvaleSavedSettings.source = source;
  orvaleSavedSettings.campaign = campaign;
  orvaleSavedSettings.creative = creative;
  orvaleSavedSettings.tracker = tracker;
  orvaleSavedSettings.externalDeviceId = externalDeviceId;
  orvaleSavedSettings.sourceAppId = sourceAppId;
  SaveSettings();
}

void Orvale::SendConversionData(const std::map<std::string, std::string>& data, const std::string& text) {
  if (instance) instance->StartRoutine(ConversionDataRoutine(data, text));
}

Routine Orvale::ConversionDataRoutine(std::map<std::string, std::string> data, std::string text) {
  co_await NextFrame{};
  co_await WaitUntil{[] { return initialized; }};
  // Sent before the values below change, so the event itself goes out under the earlier
  // attribution.
  SendEvent("conversion_data", text);
  // "media_source" wins over "af_status", and with neither the source stays as it was. Data
  // holding only af_status = Organic sets the source to "Organic" and keeps the campaign.
  if (auto it = data.find("media_source"); it != data.end())
    source = it->second;
  else if (auto st = data.find("af_status"); st != data.end())
    source = st->second;
  if (auto it = data.find("campaign"); it != data.end()) campaign = it->second;
  orvaleSavedSettings.source = source;
  orvaleSavedSettings.campaign = campaign;
  SaveSettings();
}

// A new class-wide field needs its line here too, or its value carries over into the next session.
void Orvale::ResetForNewProcess() {
  // What the last process handed to the writer reaches its file before anything starts over.
  FlushFiles();
  filesKept = true;
  // Cleared after the flush, which may itself still count a failed save.
  unkeptSettingsSaves = 0;
  settingsSaveFailing = false;
  instance = nullptr;
  orvaleSavedSettings = OrvaleSavedSettings{};
  // Clearing initStarted is what lets Init run again.
  initialized = initStarted = false;
  trackingPopupStatus.clear();
  remoteConfig = RemoteGameConfig{};
  framesCountFPS = 0;
  timePause = 0;
  appVersion.clear();
  device.clear();
  deviceId.clear();
  deviceIDFA.clear();
  deviceOS.clear();
  // Must stay behind the flush: ReportFileWrites recognises settings outcomes by this path. While
  // it is empty, SaveSettings does nothing.
  orvaleSavePath.clear();
  _level_started = _stage_started = false;
  source.clear();
  campaign.clear();
  creative.clear();
  tracker.clear();
  externalDeviceId.clear();
  sourceAppId.clear();
  offlineTime = 0;
  offStartTime = 0;
  offlineWaitForSeconds = 10.0f;
  noads = false;
  appToken.clear();
  state = State::NotStarted;
  // A test that wants its own clock has to set it after this call.
  wallClock = nullptr;
  droppedEvents = ratePopupRequests = interstitialRequests = 0;
  lastDroppedEvent.clear();
  OrvaleConfig::Reset();
  OrvaleJava::Detach();
  OrvaleJava::advertisingLookupHangs = false;
  AttributionSdk::Reset();
  Log::ClearSecrets();
  OrvalePlatformManager::Reset();
  OrvaleServerManager::Reset();
  OrvaleDebug::Reset();
  OrvaleAds::Reset();
  OrvaleAdjust::Reset();
  GdprPopup::Reset();
}

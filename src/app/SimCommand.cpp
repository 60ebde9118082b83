// pumped sim: the autopilot plays headless for a number of minutes of game time and says how the
// gym did.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <map>
#include <unordered_map>

#include "app/AffordableWaits.h"
#include "app/Autopilot.h"
#include "app/AutopilotJobs.h"
#include "economy/Reward.h"
#include "economy/RewardPanel.h"
#include "platform/ads/AdNetworkSettings.h"
#include "platform/ads/AdSdk.h"
#include "publisher/OrvaleAds.h"
#include "app/Commands.h"
#include "app/GameSession.h"
#include "app/PublisherDump.h"
#include "app/SvgChart.h"
#include "app/TuningOverrides.h"
#include "content/GameScenes.h"
#include "content/GymLevels.h"
#include "content/LevelFile.h"
#include "core/GameManager.h"
#include "core/SaveProgression.h"
#include "customers/AiCharacterSpawner.h"
#include "customers/AiController.h"
#include "customers/EnvironmentType.h"
#include "customers/InteractiveEnvironment.h"
#include "customers/InteractiveObjectEnum.h"
#include "economy/GymEarnings.h"
#include "economy/PurchareArea.h"
#include "core/LevelLoader.h"
#include "economy/Reward.h"
#include "publisher/Orvale.h"
#include "player/TutorialManager.h"
#include "staff/WorkerUpgrade.h"
#include <fstream>
#include <filesystem>
#include "platform/anim/Animator.h"
#include "platform/anim/Tweens.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/data/AtomicFile.h"
#include "platform/data/DataPaths.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Counts what happened by watching the customers' states and the machines' broken flags change.
// The lists of customers and machines are looked up once a second (pools only grow).
struct Tally {
  int customersServed = 0, trainingsCompleted = 0, showersTaken = 0, repairs = 0;
  int64_t coinsCollected = 0;
  // Each customer's state as last seen (a pooled customer keeps its entry) and each machine's
  // broken flag, beside the lists that are walked every frame.
  std::unordered_map<const AiController*, AiControllerStates> states;
  std::vector<char> broken;
  struct Watched {
    Ref<AiController> customer;
    AiControllerStates* state;
  };
  std::vector<Watched> customers;
  Ref<AiCharacterSpawner> spawner;
  std::vector<Ref<InteractiveEnvironment>> machines;
  Ref<SaveProgression> wallet;
  int32_t lastMoney = 0;
  int frames = 0;
  // Growth: when each spot was bought, and the longest stretch with nothing affordable on offer
  // (neither a spot nor a worker's next step).
  struct Unlock {
    std::string spot;
    double second;
    int cost;
  };
  std::vector<Ref<PurchareArea>> spots;
  std::map<const PurchareArea*, bool> bought;
  std::vector<Unlock> timeline;
  // The gyms played, each from the moment the player walked in: its purchases, its longest stretch
  // with nothing affordable, what it credited for the time it was left. The first gym's figures are
  // also the summary's own (as they were before there was a second gym).
  struct Gym {
    int level;
    double arrived;
    std::vector<Unlock> timeline;
    AffordableWaits waits;
    int spots = 0;
    int32_t credited = 0;
  };
  std::vector<Gym> gyms;
  Gym* gym = nullptr;
  Ref<LevelLoader> loader;
  // The doors to another gym: bought like spots, but no spot of the gym's growth.
  std::vector<Ref<PurchareArea>> doors;
  bool doorOffered = false;
  double start = 0;
  AffordableWaits waits;
  struct Sample {
    double second;
    int32_t money, level;
  };
  std::vector<Sample> samples;
  std::vector<Sample> byMinute;  // at (or just after) each whole minute, from minute 0
  // Staff: each step bought (hire or upgrade), and the coins collected per second of game time.
  struct Hire {
    std::string worker;
    int level;
    double second;
    int cost;
  };
  std::vector<Ref<WorkerUpgrade>> rows;
  std::map<const WorkerUpgrade*, int> rowLevels;
  std::map<const WorkerUpgrade*, int> lastCost;  // the price the next step of a row had
  std::vector<Hire> hires;
  std::vector<int64_t> coinsBySecond;

  void WatchStaff(double now) {
    for (auto& ref : rows) {
      WorkerUpgrade* r = ref.Get();
      if (!r) continue;
      const int level = r->ReturnButtonLvl();
      auto it = rowLevels.find(r);
      if (it != rowLevels.end() && level > it->second) {
        std::string name = r->Object().Name();
        name = name.substr(0, name.rfind("Row"));
        hires.push_back({name, level, now - start, lastCost[r]});
      }
      rowLevels[r] = level;
      lastCost[r] = r->ReturnButtonCost();
    }
    const size_t second = static_cast<size_t>(now - start);
    if (coinsBySecond.size() <= second) coinsBySecond.resize(second + 1, coinsCollected);
    coinsBySecond[second] = coinsCollected;
  }

  // Seconds after a step until the income gained over the minutes before it has paid its price;
  // none when the income did not grow within the run.
  Json PaidBack(const Hire& h) const {
    const size_t at = static_cast<size_t>(h.second), window = 300;
    if (at < 60 || at >= coinsBySecond.size()) return nullptr;
    const size_t from = at > window ? at - window : 0;
    const double before = double(coinsBySecond[at] - coinsBySecond[from]) / double(at - from);
    for (size_t t = at + 30; t < coinsBySecond.size(); t += 10) {
      const double gained = double(coinsBySecond[t] - coinsBySecond[at]) - before * double(t - at);
      if (gained >= h.cost) return double(t - at);
    }
    return nullptr;
  }

  // A new gym (the first, or one a portal led to): its own objects are looked up afresh.
  void WatchGym(Engine& engine, double now) {
    if (loader) return;
    loader = engine.FindObjectOfType<LevelLoader>(true);
    const int level = loader ? loader->ReturnLevel() : 0;
    spawner = nullptr;
    wallet = nullptr;
    machines.clear();
    broken.clear();
    spots.clear();
    doors.clear();
    rows.clear();
    rowLevels.clear();
    lastCost.clear();
    states.clear();
    customers.clear();
    gyms.push_back({level, now - start, {}, AffordableWaits(now), 0, 0});
    gym = &gyms.back();
    if (GymEarnings* earnings = engine.FindObjectOfType<GymEarnings>(true)) pendingCredit = earnings;
  }
  Ref<GymEarnings> pendingCredit;

  void WatchGrowth(double now) {
    const int32_t money = wallet ? wallet->ReturnMoney() : 0;
    bool affordable = false, allBought = !spots.empty();
    for (auto& ref : spots) {
      PurchareArea* p = ref.Get();
      if (!p) continue;
      if (p->IsUnlcokedArea()) {
        if (!bought[p]) {
          if (gyms.size() == 1) timeline.push_back({p->Object().Name(), now - start, p->ReturnPurchareCost()});
          if (gym) gym->timeline.push_back({p->Object().Name(), now - start - gym->arrived, p->ReturnPurchareCost()});
        }
        bought[p] = true;
        continue;
      }
      allBought = false;
      if (p->IsPurchareObjectActive() && money >= p->ReturnUnlcokAreaCost()) affordable = true;
    }
    // A door on offer is something to buy; once it is, the gym is done with.
    for (auto& ref : doors) {
      PurchareArea* p = ref.Get();
      if (!p || p->IsUnlcokedArea() || !p->IsPurchareObjectActive()) continue;
      doorOffered = true;
      allBought = false;
      if (money >= p->ReturnUnlcokAreaCost()) affordable = true;
    }
    // A worker's next step from the office is a purchase as much as a spot is. A step is bought at
    // the press of a button, so the coins for it may have come and gone between two looks: a step
    // bought since the last look ends a stretch that look still counted as one with nothing
    // affordable, there (the nearest look to the purchase).
    bool stepBought = false;
    for (auto& ref : rows) {
      WorkerUpgrade* r = ref.Get();
      if (!r) continue;
      if (auto was = rowLevels.find(r); was != rowLevels.end() && r->ReturnButtonLvl() > was->second) stepBought = true;
      if (r->ReturnButtonLvl() >= WorkerUpgrade::kSteps) continue;
      allBought = false;
      if (money >= r->ReturnButtonCost()) affordable = true;
    }
    waits.Look(now, affordable || allBought, stepBought);
    if (gym) gym->waits.Look(now, affordable || allBought, stepBought);
  }

  void Watch(Engine& engine) {
    if (frames++ % 60 == 0) {
      WatchGym(engine, Time::GameTime());
      if (GymEarnings* e = pendingCredit.Get(); e && gym && e->ReturnCredited() > 0) {
        gym->credited = e->ReturnCredited();
        pendingCredit = nullptr;
      }
      // Customers are the spawner's, made as the gym needs more of them.
      if (!spawner) spawner = engine.FindObjectOfType<AiCharacterSpawner>(true);
      std::vector<Ref<AiController>> found;
      if (AiCharacterSpawner* s = spawner.Get())
        found = s->ReturnCharacters();
      else
        for (AiController* c : engine.FindObjectsOfType<AiController>(true)) found.emplace_back(c);
      customers.clear();
      for (auto& ref : found) {
        AiControllerStates* state = nullptr;
        if (AiController* c = ref.Get()) state = &states.try_emplace(c, AiControllerStates::EnterGym).first->second;
        customers.push_back({ref, state});
      }
      // The machines and spots are the level's own, there from the start: looked up once.
      if (machines.empty()) {
        for (InteractiveEnvironment* e : engine.FindObjectsOfType<InteractiveEnvironment>(true)) machines.emplace_back(e);
        broken.assign(machines.size(), 0);
      }
      if (!wallet) wallet = engine.FindObjectOfType<SaveProgression>();
      if (spots.empty() && doors.empty()) {
        for (PurchareArea* p : engine.FindObjectsOfType<PurchareArea>(true))
          (p->m_CountsAsLevel ? spots : doors).emplace_back(p);
        if (gym) gym->spots = static_cast<int>(spots.size());
      }
      if (rows.empty())
        for (WorkerUpgrade* r : engine.FindObjectsOfType<WorkerUpgrade>(true)) rows.emplace_back(r);
      const double now = Time::GameTime();
      WatchGrowth(now);
      WatchStaff(now);
      if (frames % 300 == 1) samples.push_back({now - start, wallet ? wallet->ReturnMoney() : 0, GameManager::m_HowMuchObjectUnlocked});
    }
    for (auto& [ref, state] : customers) {
      AiController* c = ref.Get();
      if (!c) continue;
      const AiControllerStates now = c->ReturnState();
      const AiControllerStates before = *state;
      if (before == AiControllerStates::EnterGym && now == AiControllerStates::StartActivitie) ++customersServed;
      if (before == AiControllerStates::LoopActivitie && now == AiControllerStates::EndActivitie) {
        const InteractiveEnvironment* e = c->ReturnInteractiveActivitie();
        if (e && e->ReturnObjectTypeName() == InteractiveObjectEnum::Shower)
          ++showersTaken;
        else
          ++trainingsCompleted;
      }
      *state = now;
    }
    for (size_t i = 0; i < machines.size(); ++i) {
      InteractiveEnvironment* e = machines[i].Get();
      if (!e) continue;
      const bool now = e->IsItemUnusuable();
      if (broken[i] && !now) ++repairs;
      broken[i] = now;
    }
    if (wallet) {
      const int32_t money = wallet->ReturnMoney();
      if (money > lastMoney) coinsCollected += money - lastMoney;
      lastMoney = money;
    }
    const double elapsed = Time::GameTime() - start;
    while (elapsed + 1e-6 >= 60.0 * static_cast<double>(byMinute.size()))
      byMinute.push_back({60.0 * static_cast<double>(byMinute.size()), wallet ? wallet->ReturnMoney() : 0,
                          GameManager::m_HowMuchObjectUnlocked});
  }
};

void ProgressBar(double done, double total) {
  const int width = 40;
  const int filled = static_cast<int>(width * done / total);
  std::fprintf(stderr, "\r[%.*s%*s] %3d%%", filled, "########################################", width - filled, "",
               static_cast<int>(100 * done / total));
  std::fflush(stderr);
}

// Coins and level over time as a designer's chart: a marker for each purchase and staff step (its
// hover title names it and its cost), the stretches with nothing affordable shaded.
bool WritePlot(const std::string& path, const Tally& t, double seconds, uint64_t seed) {
  std::ofstream out(path);
  if (!out) return false;
  int32_t maxMoney = 1, maxLevel = 1;
  std::vector<SvgChart::Point> coins, level;
  for (auto& s : t.samples) {
    maxMoney = std::max(maxMoney, s.money);
    maxLevel = std::max(maxLevel, s.level);
    coins.push_back({s.second, double(s.money)});
    level.push_back({s.second, double(s.level)});
  }
  char title[128];
  std::snprintf(title, sizeof title, "Seed %llu: coins and level over %g minutes", static_cast<unsigned long long>(seed), seconds / 60);
  SvgChart chart(title, seconds, maxMoney, maxLevel);
  for (auto& w : t.waits.Noted())
    chart.Shade(w.ended - w.seconds, w.ended,
                "Nothing affordable for " + std::to_string(std::lround(w.seconds)) + " s, until " + SvgChart::Clock(w.ended));
  chart.Line(SvgChart::Axis::Coins, coins, "#2a9d8f", "coins in the wallet");
  chart.Line(SvgChart::Axis::Level, level, "#6a4c93", "level");
  // The level a purchase brought, for the marker's height: the count of spots bought by then.
  int bought = 1;
  for (auto& u : t.timeline)
    chart.Marker(SvgChart::Axis::Level, u.second, ++bought, "#f2b134", SvgChart::Shape::Circle,
                 u.spot + ": " + std::to_string(u.cost) + " coins at " + SvgChart::Clock(u.second));
  for (auto& h : t.hires) {
    double at = 1;
    for (auto& s : t.samples)
      if (s.second <= h.second) at = s.level;
    chart.Marker(SvgChart::Axis::Level, h.second, at, "#e63946", SvgChart::Shape::Diamond,
                 h.worker + (h.level == 1 ? " hired" : " to level " + std::to_string(h.level)) + ": " + std::to_string(h.cost) +
                     " coins at " + SvgChart::Clock(h.second));
  }
  chart.Legend("#f2b134", "spot bought", SvgChart::Shape::Circle);
  chart.Legend("#e63946", "staff hired or raised", SvgChart::Shape::Diamond);
  chart.LegendShade("over 30 s with nothing affordable");
  out << chart.Render();
  return static_cast<bool>(out);
}

}  // namespace

int Commands::Sim(const CommandLine& cl) {
  const uint64_t seed = cl.seed.value_or(1);
  Random::Seed(seed);
  std::string level = cl.level;
  if (level.empty())
    level = std::filesystem::exists(GameScenes::DefaultLevelList()) ? GameScenes::DefaultLevelList() : GameScenes::DefaultLevelFile();
  TuningOverrides overrides;
  if (auto error = TuningOverrides::Parse(cl.sets, overrides)) {
    std::cerr << "pumped sim: " << *error << '\n';
    return 2;
  }
  // A sim on another network than the one asked for would report the wrong game.
  if (std::string adsError; AdNetworkSettings::FromEnvironment(adsError), !adsError.empty()) {
    std::cerr << "pumped sim: " << adsError << '\n';
    return 2;
  }
  // A level with changed values is played from a copy of the file.
  std::string variantDir;
  struct RemoveVariant {
    std::string& dir;
    ~RemoveVariant() {
      if (!dir.empty()) std::filesystem::remove_all(dir);
    }
  } removeVariant{variantDir};
  try {
    if (overrides.TouchesLevel()) {
      // A level's own number is tried on the first gym, played alone.
      if (GymLevels::IsLevelList(LevelFile::ReadFile(level))) level = GymLevels::EntriesOf(level).front().file;
      Json document = LevelFile::ReadFile(level);
      if (auto error = overrides.ApplyToLevel(document)) {
        std::cerr << "pumped sim: " << *error << '\n';
        return 2;
      }
      char pattern[] = "/tmp/pumped-level-XXXXXX";
      if (!mkdtemp(pattern)) return 1;
      variantDir = pattern;
      level = variantDir + "/" + std::filesystem::path(level).filename().string();
      std::ofstream(level) << document.dump(1);
    }
    GameScenes::CheckLevelFile(level);
  } catch (const LevelError& e) {
    std::cerr << "pumped sim: the level is refused: " << e.what() << '\n';
    return 2;
  }
  Log::SetConsoleThreshold(LogLevel::Error);
  // Nobody sees a sim: its characters keep their states and events but strike no poses, its
  // effects make no particles and its decorations (arrows that spin, glows that breathe) stand still.
  struct PosesBack {
    bool shown = Animator::PosesShown(), particles = ParticleEmitter::ParticlesShown(), cosmetic = Tweens::CosmeticShown();
    ~PosesBack() {
      Animator::SetPosesShown(shown);
      ParticleEmitter::SetParticlesShown(particles);
      Tweens::SetCosmeticShown(cosmetic);
    }
  } posesBack;
  Animator::SetPosesShown(false);
  ParticleEmitter::SetParticlesShown(false);
  Tweens::SetCosmeticShown(false);
  int interstitialsAsked = 0;
  // A sim plays a fresh gym: its own data folder unless one is named.
  std::string dataDir = cl.dataDir;
  std::string scratch;
  if (dataDir.empty()) {
    char pattern[] = "/tmp/pumped-sim-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    scratch = dataDir = pattern;
  }
  // The scratch folder goes when the sim ends: its files need not wait for the disk.
  struct FlushBack {
    bool flush = AtomicFile::FlushToDisk();
    ~FlushBack() { AtomicFile::SetFlushToDisk(flush); }
  } flushBack;
  if (!scratch.empty()) AtomicFile::SetFlushToDisk(false);
  const bool bar = !cl.json && isatty(STDERR_FILENO);
  Tally tally;
  struct {
    int bagsOffered = 0, bagsTaken = 0, coinsFromRewards = 0;
    // Game seconds from the start to the first interstitial on screen and to the end of the
    // tutorial; negative while it has not happened.
    double firstInterstitial = -1, tutorialPassed = -1;
  } adTally;
  OrvaleAdsTally ads;
  double wallSeconds = 0;
  int32_t money = 0, levelReached = 1;
  Json workers = Json::object();
  Json notKept;  // what the data folder could not keep, when it could not
  // The console shows errors only. A failed save is one; the warning that saving works again
  // ends it, and is shown too (also when it comes with the last try as the store closes), or the
  // sim's output would leave the failure standing.
  const PreferenceStore* watched = nullptr;
  bool saveFailing = false;
  Subscription savingAgain = Log::OnMessage.Subscribe([&](LogLevel at, const std::string& text) {
    if (!watched) return;
    if (at == LogLevel::Error && watched->IsFailing()) {
      saveFailing = true;
    } else if (at == LogLevel::Warning && saveFailing && !watched->IsFailing()) {
      saveFailing = false;
      std::fprintf(stderr, "[%s] %s\n", std::string(Log::LevelName(at)).c_str(), text.c_str());
    }
  });
  {
    GameSession session(dataDir, level, GameSession::Audio::Unmixed);
    watched = &session.Store();
    Engine& engine = session.GetEngine();
    // The changed tuning values are in force from the first frame.
    overrides.ApplyToConfig(Orvale::remoteConfig);
    const int interstitialsBefore = Orvale::interstitialRequests;
    session.Start();
    for (int i = 0; i < 60 * 30 && !session.InGameScene(); ++i) engine.Step(kFrame);
    AutopilotJobs::RegisterAll();
    Autopilot pilot(engine);
    // The ad network's chances follow the sim's seed too.
    AdSdk::Get().Reseed(seed);
    auto bagOffered = Reward::OnBagColide.Subscribe([&] { ++adTally.bagsOffered; });
    auto bagPaid = RewardPanel::OnRewardPaid.Subscribe([&](int coins) {
      ++adTally.bagsTaken;
      adTally.coinsFromRewards += coins;
    });
    const double total = cl.minutes * 60;
    const double start = Time::GameTime();
    tally.start = start;
    tally.waits = AffordableWaits(start);
    const auto wallStart = std::chrono::steady_clock::now();
    int frame = 0;
    Ref<TutorialManager> tutorial = engine.FindObjectOfType<TutorialManager>(true);
    while (Time::GameTime() - start < total) {
      pilot.Frame(kFrame);
      engine.Step(kFrame);
      if (adTally.tutorialPassed < 0 && (!tutorial || tutorial->IsFirstPlay))
        adTally.tutorialPassed = Time::GameTime() - start;
      // The player watches every ad that comes up to its end.
      if (const AdSdk::Showing* show = AdSdk::Get().CurrentShow()) {
        if (show->format == AdFormat::Interstitial && adTally.firstInterstitial < 0)
          adTally.firstInterstitial = Time::GameTime() - start;
        AdSdk::Get().Watch();
      }
      tally.Watch(engine);
      if (bar && ++frame % 600 == 0) ProgressBar(Time::GameTime() - start, total);
    }
    wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    interstitialsAsked = Orvale::interstitialRequests - interstitialsBefore;
    if (bar) {
      ProgressBar(total, total);
      std::fputc('\n', stderr);
    }
    if (auto* wallet = engine.FindObjectOfType<SaveProgression>()) money = wallet->ReturnMoney();
    levelReached = GameManager::m_HowMuchObjectUnlocked;
    ads = OrvaleAds::tally;
    for (WorkerUpgrade* row : engine.FindObjectsOfType<WorkerUpgrade>(true))
      workers[row->Object().Name().substr(0, row->Object().Name().rfind("Row"))] = row->ReturnButtonLvl();
    const PreferenceStore& store = session.Store();
    if (store.UnkeptSaves() > 0 || !store.NotKeptReason().empty()) {
      notKept = Json::object();
      notKept["savesNotKept"] = store.UnkeptSaves();
      notKept["reason"] = store.NotKeptReason().empty() ? store.SaveError() : store.NotKeptReason();
      // Saves that failed for a while and then worked again have caught up: the end is on disk.
      notKept["endIsSaved"] = store.IsPersistent() && !store.IsFailing();
    }
  }
  watched = nullptr;  // the session and its store are gone
  if (!scratch.empty()) std::filesystem::remove_all(scratch);
  tally.WatchGrowth(tally.start + cl.minutes * 60);

  Json summary = Json::object();
  summary["seed"] = seed;
  summary["minutes"] = cl.minutes;
  summary["level"] = levelReached;
  summary["money"] = money;
  summary["customersServed"] = tally.customersServed;
  summary["trainingsCompleted"] = tally.trainingsCompleted;
  summary["showersTaken"] = tally.showersTaken;
  summary["coinsCollected"] = tally.coinsCollected;
  summary["repairs"] = tally.repairs;
  summary["workers"] = workers;
  Json staff = Json::array();
  for (auto& h : tally.hires)
    staff.push_back({{"worker", h.worker}, {"level", h.level}, {"second", std::round(h.second)}, {"cost", h.cost},
                     {"paidForItselfAfterSeconds", tally.PaidBack(h)}});
  summary["staffTimeline"] = staff;
  summary["unlocked"] = static_cast<int>(tally.timeline.size());
  summary["spots"] = tally.gyms.empty() ? static_cast<int>(tally.spots.size()) : tally.gyms.front().spots;
  summary["firstUnlockSeconds"] = tally.timeline.empty() ? Json(nullptr) : Json(std::round(tally.timeline[0].second));
  summary["longestWaitForSomethingAffordableSeconds"] = std::round(tally.waits.Longest());
  std::vector<AffordableWaits::Wait> longest = tally.waits.Noted();
  // Longest first, equal ones earliest first: a total order, so every standard library lists them alike.
  std::sort(longest.begin(), longest.end(), [](auto& a, auto& b) {
    return a.seconds != b.seconds ? a.seconds > b.seconds : a.ended < b.ended;
  });
  Json waits = Json::array();
  for (size_t i = 0; i < longest.size() && i < 5; ++i)
    waits.push_back({{"endedAtSecond", std::round(longest[i].ended)}, {"seconds", std::round(longest[i].seconds)}});
  summary["longestWaits"] = waits;
  Json timeline = Json::array();
  for (auto& u : tally.timeline) timeline.push_back({{"spot", u.spot}, {"second", std::round(u.second)}, {"cost", u.cost}});
  summary["unlockTimeline"] = timeline;
  // For sweeps: the wallet and the level at each whole minute, the money bags taken, and the
  // interstitials the game asked for and those shown (none while this build has no advertisements).
  Json byMinute = {{"money", Json::array()}, {"level", Json::array()}};
  for (auto& m : tally.byMinute) {
    byMinute["money"].push_back(m.money);
    byMinute["level"].push_back(m.level);
  }
  summary["byMinute"] = byMinute;
  // Each gym on its own, once a door to another has come into the game (or in a run that began
  // beyond the first gym): when the player walked in,
  // its first purchase and its last spot (seconds after walking in; the last only once every spot
  // there is bought), its longest stretch with nothing affordable, what it credited on arrival for
  // the time it was left.
  if (tally.doorOffered || tally.gyms.size() > 1 || (!tally.gyms.empty() && tally.gyms.front().level > 0)) {
    Json gyms = Json::array();
    for (auto& g : tally.gyms) {
      const bool all = g.spots > 0 && static_cast<int>(g.timeline.size()) >= g.spots;
      Json spots = Json::array();
      for (auto& u : g.timeline) spots.push_back({{"spot", u.spot}, {"second", std::round(u.second)}, {"cost", u.cost}});
      gyms.push_back({{"gym", g.level + 1},
                      {"arrivedSecond", std::round(g.arrived)},
                      {"firstUnlockSeconds", g.timeline.empty() ? Json(nullptr) : Json(std::round(g.timeline.front().second))},
                      {"lastSpotSeconds", all ? Json(std::round(g.timeline.back().second)) : Json(nullptr)},
                      {"longestWaitForSomethingAffordableSeconds", std::round(g.waits.Longest())},
                      {"unlocked", static_cast<int>(g.timeline.size())},
                      {"spots", g.spots},
                      {"creditedOnArrival", g.credited},
                      {"unlockTimeline", spots}});
    }
    summary["gyms"] = gyms;
  }
  summary["interstitialsAsked"] = interstitialsAsked;
  // When the first game's walk-through was passed (0 for a gym whose tutorial was passed before).
  summary["tutorialPassedSeconds"] =
      adTally.tutorialPassed < 0 ? Json(nullptr) : Json(std::round(adTally.tutorialPassed * 10) / 10);
  if (!overrides.Empty()) {
    Json settings = Json::array();
    for (auto& setting : overrides.Settings()) settings.push_back(setting.text);
    summary["settings"] = settings;
  }
  summary["events"] = PublisherDump::EventCounts();
  if (!cl.plot.empty() && !WritePlot(cl.plot, tally, cl.minutes * 60, seed)) {
    std::cerr << "pumped sim: the plot cannot be written to " << cl.plot << '\n';
    return 1;
  }
  // The advertisements of the run: interstitials and the closest two came, the money bags offered,
  // the rewarded videos watched and paid, the coins they brought and the revenue of all ads.
  summary["ads"] = {{"interstitialsShown", ads.interstitialsShown},
                    {"firstInterstitialSeconds", adTally.firstInterstitial < 0
                                                     ? Json(nullptr)
                                                     : Json(std::round(adTally.firstInterstitial * 10) / 10)},
                    {"shortestInterstitialGapSeconds",
                     ads.shortestInterstitialGap < 0 ? Json(nullptr) : Json(std::round(ads.shortestInterstitialGap * 10) / 10)},
                    {"rewardedOffered", adTally.bagsOffered},
                    {"rewardedWatched", ads.rewardedStarted},
                    {"rewardedPaid", ads.rewardedPaid},
                    {"bagsTaken", adTally.bagsTaken},
                    {"coinsFromRewards", adTally.coinsFromRewards},
                    {"revenue", std::round(ads.revenueForwarded * 10000) / 10000}};
  if (!notKept.is_null()) summary["progressNotKept"] = notKept;
  summary["simSecondsPerWallSecond"] = wallSeconds > 0 ? cl.minutes * 60 / wallSeconds : 0.0;
  if (cl.json) {
    std::cout << summary.dump() << '\n';
  } else {
    for (auto& [key, value] : summary.items()) {
      if (key == "staffTimeline") {
        std::cout << "staffTimeline:\n";
        for (auto& h : value)
          std::cout << "  " << h["second"].dump() << " s  " << h["worker"].get<std::string>() << " level " << h["level"].dump()
                    << " (" << h["cost"].dump() << "), paid for itself after " << h["paidForItselfAfterSeconds"].dump() << " s\n";
        continue;
      }
      if (key == "byMinute") continue;  // a list for sweeps and plots; --json has it
      if (key == "gyms") {
        std::cout << "gyms:\n";
        for (auto& g : value)
          std::cout << "  gym " << g["gym"].dump() << ": walked in at " << g["arrivedSecond"].dump() << " s, first purchase after "
                    << g["firstUnlockSeconds"].dump() << " s, last spot "
                    << (g["lastSpotSeconds"].is_null() ? std::string("not yet") : "after " + g["lastSpotSeconds"].dump() + " s")
                    << ", "
                    << g["unlocked"].dump() << "/" << g["spots"].dump() << " spots, longest wait with nothing affordable "
                    << g["longestWaitForSomethingAffordableSeconds"].dump() << " s, credited " << g["creditedOnArrival"].dump()
                    << " coins on arrival\n";
        continue;
      }
      if (key == "unlockTimeline") {
        std::cout << "unlockTimeline:\n";
        for (auto& u : value)
          std::cout << "  " << u["second"].dump() << " s  " << u["spot"].get<std::string>() << " (" << u["cost"].dump() << ")\n";
        continue;
      }
      std::cout << key << ": " << value.dump() << '\n';
    }
  }
  // A run whose progress did not all reach the disk did not do what was asked of it.
  return !notKept.is_null() && !notKept["endIsSaved"].get<bool>() ? 1 : 0;
}

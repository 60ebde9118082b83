// How long one save takes, against the whole-file rewrite a plain key-value file store would do.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "core/SaveProgression.h"
#include "core/SaveableEntity.h"
#include "core/SavingSystem.h"
#include "core/SavingWrapper.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Json.h"
#include "platform/data/PreferenceStore.h"

namespace fs = std::filesystem;

namespace {

std::string MakeTempDir() {
  std::string pattern = (fs::temp_directory_path() / "pumped-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) std::abort();
  return pattern;
}

// A record the size of a purchase spot's or a worker's.
std::string TypicalRecord(int i) {
  return R"({"PurchareArea":{"IsPurchare":"False","MoneyPaid":")" + std::to_string(i * 37) +
         R"("},"UnlockPurchares":{"IsUnlocked":"True"}})";
}

// A saveable with the game manager's seven keys.
class BenchSaveable : public Component, public ISaveable {
 public:
  StateMap CaptureState() override {
    StateMap s;
    s.SetBool("ShowAds", false);
    s.SetBool("ProjectTimeIncrease", false);
    s.SetBool("interstitialAdEnable", false);
    s.SetInt("HowMuchObjectUnlocked", 12);
    s.SetBool("IsSoundOn", true);
    s.SetBool("IsMusicOn", true);
    s.SetBool("IsHapticOn", true);
    return s;
  }
  void RestoreState(const StateMap&) override {}
};

struct GameWorld {
  explicit GameWorld(int otherEntities) : dir(MakeTempDir()) {
    Log::SetConsoleOff();
    store.Open(dir + "/preferences.db");
    PreferenceStore::SetCurrent(&store);
    engine.RegisterScene("Bench", [&](Scene& s) {
      SceneObject& sys = s.CreateObject("SaveSystem");
      sys.AddComponent<SavingSystem>();
      wrapper = &sys.AddComponent<SavingWrapper>();
      SceneObject& w = s.CreateObject("Wallet");
      auto& entity = w.AddComponent<SaveableEntity>();
      entity.SetUniqueIdentifier("Wallet");
      wallet = &w.AddComponent<SaveProgression>();
      wallet->m_SavingWrapper = wrapper;
      wallet->m_SaveableEntity = &entity;
      for (int i = 0; i < otherEntities; ++i) {
        SceneObject& o = s.CreateObject("E" + std::to_string(i));
        o.AddComponent<SaveableEntity>().SetUniqueIdentifier("Entity" + std::to_string(i));
        o.AddComponent<BenchSaveable>();
      }
    });
    engine.LoadSceneNow("Bench");
  }
  ~GameWorld() {
    PreferenceStore::SetCurrent(nullptr);
    store.Close();
    fs::remove_all(dir);
  }
  std::string dir;
  PreferenceStore store;
  Engine engine;
  SavingWrapper* wrapper = nullptr;
  SaveProgression* wallet = nullptr;
};

// One coin picked up: the wallet's record saved into a store that holds 100 records.
void BM_SaveOne(benchmark::State& state) {
  GameWorld world(0);
  for (int i = 0; i < 99; ++i) world.store.SetString("Record" + std::to_string(i), TypicalRecord(i));
  world.store.Save();
  for (auto _ : state) world.wallet->AddMoney(1);
  state.SetLabel("100 records, one flush per save");
}
BENCHMARK(BM_SaveOne)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same save as a whole-file store makes it: every record serialised, written to a temporary
// file and renamed over the old one (durable against a crash of the game, as ours is).
void BM_SaveOneFileRewrite(benchmark::State& state) {
  const std::string dir = MakeTempDir();
  const std::string path = dir + "/preferences.json";
  Json records = Json::object();
  for (int i = 0; i < 99; ++i) records["Record" + std::to_string(i)] = TypicalRecord(i);
  int money = 0;
  for (auto _ : state) {
    Json wallet;
    wallet["SaveProgression"]["MoneyCount"] = std::to_string(++money);
    records["Wallet"] = wallet.dump();
    const std::string text = records.dump();
    {
      std::FILE* f = std::fopen((path + ".tmp").c_str(), "wb");
      std::fwrite(text.data(), 1, text.size(), f);
      std::fclose(f);
    }
    std::rename((path + ".tmp").c_str(), path.c_str());
  }
  fs::remove_all(dir);
  state.SetLabel("100 records, whole file rewritten per save");
}
BENCHMARK(BM_SaveOneFileRewrite)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The save around a scene change: 100 entities captured, stored and flushed once.
void BM_SaveAll(benchmark::State& state) {
  GameWorld world(99);
  for (auto _ : state) world.wrapper->SaveAll();
  state.SetLabel("100 entities, one flush");
}
BENCHMARK(BM_SaveAll)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

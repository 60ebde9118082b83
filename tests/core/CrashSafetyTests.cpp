// A game killed at any moment keeps every save that had returned: a child process saves the wallet
// over and over, telling the parent each amount once its save has returned; the parent kills it
// with SIGKILL at a random moment and checks what is on disk.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "core/GameFixture.h"
#include "platform/data/DataPaths.h"
#include "platform/data/Json.h"
#include "publisher/Orvale.h"
#include "support/TempDir.h"

namespace {

class CrashSafetyTest : public GameFixture {
 protected:
  // Coins arriving inside frames: three a frame, told to the parent once the frame is over.
  struct CoinsArrive : Component {
    SaveProgression* wallet = nullptr;
    void OnFrame() override {
      for (int i = 0; i < 3; ++i) wallet->AddMoney(1);
    }
  };

  [[noreturn]] void RunChild(int reportFd) {
    PreferenceStore childStore;
    childStore.Open(dir / "preferences.db");
    PreferenceStore::SetCurrent(&childStore);
    SaveProgression* wallet = nullptr;
    SavingWrapper* wrapper = nullptr;
    engine.RegisterScene("Child", [&](Scene& s) {
      SceneObject& sys = s.CreateObject("SaveSystem");
      sys.AddComponent<SavingSystem>();
      wrapper = &sys.AddComponent<SavingWrapper>();
      SceneObject& o = s.CreateObject("Wallet");
      o.AddComponent<SaveableEntity>().SetUniqueIdentifier("Wallet");
      wallet = &Wallet(o, wrapper);
    });
    engine.LoadSceneNow("Child");  // restores the amount the last child reached
    if (m_InFrames) {
      wallet->Object().AddComponent<CoinsArrive>().wallet = wallet;
      for (;;) {
        engine.Step(1.0f / 60.0f);
        const int32_t value = wallet->ReturnMoney();
        if (write(reportFd, &value, sizeof value) != sizeof value) _exit(3);
      }
    }
    for (;;) {
      wallet->AddMoney(1);
      const int32_t value = wallet->ReturnMoney();
      if (write(reportFd, &value, sizeof value) != sizeof value) _exit(3);
    }
  }
  bool m_InFrames = false;

  static int32_t StoredAmount(const std::string& path, bool& intact) {
    PreferenceStore reopened;
    intact = reopened.Open(path);
    auto text = reopened.Get("Wallet");
    if (!text) return 0;
    return TextFormat::ParseInt(Json::parse(*text)["SaveProgression"]["MoneyCount"].get<std::string>());
  }


  // Runs children that each save between `fewest` and `most` times before the kill.
  void KillRuns(int runs, int fewest, int most, uint32_t seed) {
    store.reset();  // the parent keeps no connection open while the children write
    PreferenceStore::SetCurrent(nullptr);
    std::mt19937 random(seed);
    int32_t lastSeen = 0;
    for (int run = 0; run < runs; ++run) {
      int fds[2];
      ASSERT_EQ(pipe(fds), 0);
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        close(fds[0]);
        RunChild(fds[1]);
      }
      close(fds[1]);
      // Let it save a random number of times, then kill it wherever it happens to be.
      const int before = std::uniform_int_distribution<int>(fewest, most)(random);
      int32_t reported = lastSeen, value = 0;
      for (int i = 0; i < before && read(fds[0], &value, sizeof value) == sizeof value; ++i) reported = value;
      kill(child, SIGKILL);
      int status = 0;
      waitpid(child, &status, 0);
      while (read(fds[0], &value, sizeof value) == sizeof value) reported = value;
      close(fds[0]);
      ASSERT_TRUE(WIFSIGNALED(status)) << "run " << run << ": the child ended on its own";

      bool intact = false;
      const int32_t stored = StoredAmount(dir / "preferences.db", intact);
      ASSERT_TRUE(intact) << "run " << run << ": the database did not open cleanly";
      // The save in flight when the kill came may or may not have landed; nothing reported is lost.
      const int32_t step = m_InFrames ? 3 : 1;
      EXPECT_TRUE(stored == reported || stored == reported + step)
          << "run " << run << ": stored " << stored << ", last reported " << reported;
      EXPECT_GT(stored, lastSeen) << "each child goes on from where the last one stopped";
      lastSeen = stored;
    }
  }
};

TEST_F(CrashSafetyTest, EveryReturnedSaveSurvivesAKill) { KillRuns(40, 1, 400, 20261223); }

// Long runs fill the write-ahead log past the length where the game folds it into the database
// itself after a save: a kill during that fold, or just after the log starts over, loses nothing.
TEST_F(CrashSafetyTest, EveryReturnedSaveSurvivesAKillWhileTheLogIsFoldedIn) { KillRuns(16, 400, 4000, 20261225); }

// Saves made inside a frame are committed together at its end: every frame that was over (and so
// could have been shown) survives the kill.
TEST_F(CrashSafetyTest, EveryFinishedFrameSurvivesAKill) {
  m_InFrames = true;
  KillRuns(24, 1, 1500, 20261226);
}

// The publisher's settings file, written whole on every level start: a kill at any instant leaves
// a record written whole, always readable, never a mix, and never older than one already on disk.
TEST(SettingsCrashSafety, AKillLeavesTheLastRecordOrTheNextNeverAMix) {
  TempDir dir;
  const std::string path = dir / "OrvaleSettings.json";
  std::mt19937 random(20261225);
  int32_t lastSeen = 0;
  for (int run = 0; run < 40; ++run) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      Log::SetConsoleOff();
      Orvale::orvaleSavePath = path;
      auto previous = DataPaths::ReadTextFile(path);
      if (previous) Orvale::orvaleSavedSettings = OrvaleSavedSettings::FromJson(*previous).value_or(OrvaleSavedSettings{});
      // A long identity makes every write span more than one disk block.
      Orvale::orvaleSavedSettings.deviceId = std::string(6000, 'd');
      for (int32_t level = Orvale::orvaleSavedSettings.level + 1;; ++level) {
        Orvale::LevelStart(level, "");
        if (write(fds[1], &level, sizeof level) != sizeof level) _exit(3);
      }
    }
    close(fds[1]);
    const int before = std::uniform_int_distribution<int>(1, 200)(random);
    int32_t reported = lastSeen, value = 0;
    for (int i = 0; i < before && read(fds[0], &value, sizeof value) == sizeof value; ++i) reported = value;
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    while (read(fds[0], &value, sizeof value) == sizeof value) reported = value;
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "run " << run;
    // The file is written beside the frame loop: a kill may come before the newest record is on
    // disk, so the file holds a record no newer than the last one asked for and no older than
    // what the run before left, whole.
    auto text = DataPaths::ReadTextFile(path);
    if (!text) {
      EXPECT_EQ(lastSeen, 0) << "run " << run << ": the settings file went away";
      continue;
    }
    auto record = OrvaleSavedSettings::FromJson(*text);
    ASSERT_TRUE(record) << "run " << run << ": unreadable settings file: " << text->substr(0, 80);
    EXPECT_GE(record->level, lastSeen) << "run " << run << ": an older record came back";
    EXPECT_LE(record->level, reported + 1) << "run " << run << ": stored " << record->level << ", last reported " << reported;
    lastSeen = record->level;
  }
}

}  // namespace

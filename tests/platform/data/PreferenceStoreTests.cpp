#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include <sqlite3.h>

#include "platform/data/PreferenceStore.h"
#include "support/EngineFixture.h"
#include "support/FaultyVfs.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

class PreferenceStoreTest : public ::testing::Test {
 protected:
  // dir must stay declared before path, which is built from it; members are initialised in this
  // order.
  TempDir dir;
  LogCapture log;
  std::string path = dir / "preferences.db";
};

TEST_F(PreferenceStoreTest, SavedValuesComeBackAfterReopening) {
  {
    PreferenceStore store;
    ASSERT_TRUE(store.Open(path));
    store.SetString("Wallet", R"({"SaveProgression":{"MoneyCount":"250"}})");
    store.SetString("Other", "x");
    store.SetString("Other", "y");
    ASSERT_TRUE(store.Save());
    store.SetString("Unsaved", "lost on purpose");
  }
  PreferenceStore again;
  ASSERT_TRUE(again.Open(path));
  EXPECT_EQ(again.GetString("Wallet"), R"({"SaveProgression":{"MoneyCount":"250"}})");
  EXPECT_EQ(again.GetString("Other"), "y");
  EXPECT_FALSE(again.HasKey("Unsaved")) << "only a Save() makes a change durable";
}

TEST_F(PreferenceStoreTest, DeletionsAreSavedToo) {
  {
    PreferenceStore store;
    store.Open(path);
    store.SetString("a", "1");
    store.SetString("b", "2");
    store.SetString("c", "3");
    store.Save();
    store.DeleteKey("a");
    store.Save();
  }
  {
    PreferenceStore store;
    store.Open(path);
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"b", "c"}));
    // The clearing and the new key go out in one Save, so d must survive a DeleteAll that has not
    // been written yet.
    store.DeleteAll();
    store.SetString("d", "4");
    store.Save();
  }
  PreferenceStore store;
  store.Open(path);
  EXPECT_EQ(store.Keys(), (std::vector<std::string>{"d"}));
}

TEST_F(PreferenceStoreTest, KeysAndValuesAreStoredAsGivenWhateverTheyHold) {
  // Put unescaped into a statement, this text would end the quoted value and drop the table; it
  // only comes back whole if it is treated as plain data.
  const std::string awkward = "'; DROP TABLE preferences; --";
  {
    PreferenceStore store;
    store.Open(path);
    store.SetString(awkward, awkward);
    store.SetString("", "empty key");
    store.SetString("unicode", "Ünïcødé ✓");
    store.Save();
  }
  PreferenceStore store;
  store.Open(path);
  EXPECT_EQ(store.GetString(awkward), awkward);
  EXPECT_EQ(store.GetString(""), "empty key");
  EXPECT_EQ(store.GetString("unicode"), "Ünïcødé ✓");
}

TEST_F(PreferenceStoreTest, AnUnreadableFileIsMovedAsideNeverDeleted) {
  // A SQLite database starts with a fixed header, which this run of one letter lacks, so the file
  // cannot be taken for one.
  const std::string garbage(4096, 'G');
  std::ofstream(path, std::ios::binary) << garbage;
  PreferenceStore store;
  EXPECT_FALSE(store.Open(path));
  EXPECT_TRUE(store.IsPersistent()) << "a fresh database replaces it";
  EXPECT_EQ(store.Count(), 0u);
  ASSERT_FALSE(store.MovedAsidePath().empty());
  // rfind with position 0 can match only at the very start, so this is a prefix test; what follows
  // the prefix is left open.
  EXPECT_EQ(store.MovedAsidePath().rfind(path + ".corrupt-", 0), 0u);
  std::ifstream moved(store.MovedAsidePath(), std::ios::binary);
  std::string content((std::istreambuf_iterator<char>(moved)), {});
  EXPECT_EQ(content, garbage) << "the old bytes are kept as they were";
  EXPECT_TRUE(log.Contains("moved to", LogLevel::Error));
  store.SetString("k", "v");
  EXPECT_TRUE(store.Save());
}

TEST_F(PreferenceStoreTest, ASecondBadFileDoesNotOverwriteTheFirstMovedAside) {
  std::ofstream(path, std::ios::binary) << "first bad file";
  PreferenceStore a;
  a.Open(path);
  // The fresh database that replaced the first bad file must be let go before the path is
  // overwritten with the second one.
  a.Close();
  std::ofstream(path, std::ios::binary | std::ios::trunc) << "second bad file";
  PreferenceStore b;
  b.Open(path);
  EXPECT_NE(a.MovedAsidePath(), b.MovedAsidePath());
  EXPECT_TRUE(fs::exists(a.MovedAsidePath()));
  EXPECT_TRUE(fs::exists(b.MovedAsidePath()));
}

TEST_F(PreferenceStoreTest, ADirectoryInThePlaceOfTheFileIsMovedAsideToo) {
  fs::create_directories(path);
  PreferenceStore store;
  EXPECT_FALSE(store.Open(path));
  EXPECT_TRUE(fs::is_directory(store.MovedAsidePath()));
  EXPECT_TRUE(store.IsPersistent());
}

// What is on the disk, read by SQLite itself with no store in between.
std::map<std::string, std::string> OnDisk(const std::string& path) {
  std::map<std::string, std::string> rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* all = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM preferences", -1, &all, nullptr) == SQLITE_OK)
      while (sqlite3_step(all) == SQLITE_ROW)
        rows[reinterpret_cast<const char*>(sqlite3_column_text(all, 0))] =
            reinterpret_cast<const char*>(sqlite3_column_text(all, 1));
    sqlite3_finalize(all);
  }
  // SQLite wants the handle closed even when opening failed, and closing a null handle does
  // nothing.
  sqlite3_close(db);
  return rows;
}

// A store that cannot be used for anything but being a broken file keeps its place: a full disk,
// a file the game may not read or write, a failing disk. The game plays on in memory, says so
// once, and the progress in the file is there, record by record, when the trouble is gone.
struct OpenFault {
  const char* name;
  FaultyVfs::Fault fault;
  bool readable;  // the records can still be read, so the game plays on them
};

class OpenFaultTest : public PreferenceStoreTest, public ::testing::WithParamInterface<OpenFault> {};

TEST_P(OpenFaultTest, KeepsTheFileAndPlaysInMemory) {
  // Declared before the stores, so it is destroyed after them. The first store below saves with no
  // fault set, which gives the file real progress to lose.
  FaultyVfs::Scope faults;
  const std::map<std::string, std::string> saved = {{"Wallet", R"({"SaveProgression":{"MoneyCount":"900"}})"},
                                                    {"Core", R"({"GameManager":{"HowMuchObjectUnlocked":"28"}})"}};
  {
    PreferenceStore store;
    ASSERT_TRUE(store.Open(path));
    for (auto& [k, v] : saved) store.SetString(k, v);
    ASSERT_TRUE(store.Save());
  }
  FaultyVfs::Set(GetParam().fault);
  {
    PreferenceStore store;
    EXPECT_FALSE(store.Open(path));
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_TRUE(store.MovedAsidePath().empty());
    EXPECT_FALSE(store.NotKeptReason().empty());
    // A file that can be read but not written still shows the saved 900; otherwise the key is
    // missing and reads as an empty string.
    EXPECT_EQ(store.GetString("Wallet"), GetParam().readable ? saved.at("Wallet") : "");
    store.SetString("Wallet", R"({"SaveProgression":{"MoneyCount":"0"}})");
    store.Save();
    // Nothing changed since the Save before, so this one has nothing to lose and must not raise
    // the count to 2.
    store.Save();
    EXPECT_EQ(store.UnkeptSaves(), 1) << "one save had something to keep";
  }
  {
    PreferenceStore again;  // a second start on the same trouble adds nothing beside the file
    again.Open(path);
  }
  FaultyVfs::Set(FaultyVfs::Fault::None);
  // The fault is cleared first so SQLite can read the file. It must still hold 900, not the 0 that
  // was set in memory only.
  EXPECT_EQ(OnDisk(path), saved);
  for (auto& entry : fs::directory_iterator(dir.Path()))
    EXPECT_EQ(entry.path().string().find(".corrupt-"), std::string::npos) << entry.path();
  int said = 0;
  for (auto& l : log.lines) said += l.text.find("in memory only") != std::string::npos;
  // Two stores were opened under the fault, and neither the changes nor the repeated saves may add
  // another line.
  EXPECT_EQ(said, 2) << "once per start";
}

INSTANTIATE_TEST_SUITE_P(
    Faults, OpenFaultTest,
    ::testing::Values(OpenFault{"DiskFull", FaultyVfs::Fault::DiskFull, true},
                      OpenFault{"CannotOpen", FaultyVfs::Fault::CannotOpen, false},
                      OpenFault{"ReadOnly", FaultyVfs::Fault::ReadOnly, true},
                      OpenFault{"ReadError", FaultyVfs::Fault::ReadError, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A full disk at start: SQLite cannot make the log's shared index an ordinary read needs, and
// says "disk I/O error". The store names the cause and plays the saved gym from the file as it
// stands, never an empty one.
TEST_F(PreferenceStoreTest, AFullDiskAtStartIsSaidAsSuchAndThePlayerKeepsTheGym) {
  FaultyVfs::Scope faults;
  {
    PreferenceStore store;
    ASSERT_TRUE(store.Open(path));
    store.SetString("Wallet", "900");
    ASSERT_TRUE(store.Save());
  }
  FaultyVfs::Set(FaultyVfs::Fault::DiskFull);
  PreferenceStore store;
  EXPECT_FALSE(store.Open(path));
  EXPECT_EQ(store.NotKeptReason(), "disk full");
  EXPECT_TRUE(store.WasRead());
  EXPECT_EQ(store.GetString("Wallet"), "900");
  EXPECT_TRUE(log.Contains("(disk full)", LogLevel::Error));
  EXPECT_FALSE(log.Contains("disk I/O error", LogLevel::Error));

  // A look from outside on the same disk, beside the log files a game left there, reads it too.
  std::ofstream(path + "-shm").put('\0');
  std::ofstream(path + "-wal");
  std::string error;
  const auto records = PreferenceStore::ReadRecords(path, error);
  ASSERT_TRUE(records) << error;
  EXPECT_EQ(records->at("Wallet"), "900");
}

// Something in the lock file's place would leave the folder unguarded, two copies saving over each
// other; the store refuses to save there, says why, and leaves the progress as it is.
TEST_F(PreferenceStoreTest, AFolderWhereTheLockBelongsIsNamedAndNothingIsSaved) {
  {
    PreferenceStore store;
    ASSERT_TRUE(store.Open(path));
    store.SetString("Wallet", "40");
    ASSERT_TRUE(store.Save());
  }
  fs::remove(path + ".lock");
  fs::create_directory(path + ".lock");
  PreferenceStore store;
  EXPECT_FALSE(store.Open(path));
  EXPECT_FALSE(store.IsPersistent());
  EXPECT_NE(store.NotKeptReason().find("preferences.db.lock is not a file"), std::string::npos) << store.NotKeptReason();
  EXPECT_EQ(store.GetString("Wallet"), "40") << "the saved gym is played in memory";
  store.SetString("Wallet", "0");
  store.Save();
  EXPECT_EQ(OnDisk(path).at("Wallet"), "40");
  EXPECT_TRUE(fs::is_directory(path + ".lock")) << "the folder is not the store's to remove";
}

// A look at the file from outside reads every record and leaves nothing behind: no log, no index,
// no lock, and for a missing folder or file, no folder or file.
TEST_F(PreferenceStoreTest, ReadingRecordsFromOutsideCreatesNothing) {
  {
    PreferenceStore store;
    ASSERT_TRUE(store.Open(path));
    store.SetString("a", "1");
    store.SetString("b", "2");
    ASSERT_TRUE(store.Save());
  }
  fs::remove(path + ".lock");
  std::string error;
  const auto records = PreferenceStore::ReadRecords(path, error);
  ASSERT_TRUE(records) << error;
  EXPECT_EQ(*records, (std::map<std::string, std::string>{{"a", "1"}, {"b", "2"}}));
  std::vector<std::string> left;
  for (auto& e : fs::directory_iterator(dir.Path())) left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"preferences.db"});

  // While a game has it open, its latest saves (still in the write-ahead log) show too.
  PreferenceStore game;
  ASSERT_TRUE(game.Open(path));
  game.SetString("a", "3");
  ASSERT_TRUE(game.Save());
  const auto live = PreferenceStore::ReadRecords(path, error);
  ASSERT_TRUE(live) << error;
  EXPECT_EQ(live->at("a"), "3");

  struct Case {
    std::string path;
    const char* says;
  } cases[] = {{dir / "nowhere/preferences.db", "there is no data folder"},
               {dir / "other.db", "there is no saved progress at"},
               {dir.Path(), "is not a file"}};
  for (auto& c : cases) {
    EXPECT_FALSE(PreferenceStore::ReadRecords(c.path, error)) << c.path;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
  EXPECT_FALSE(fs::exists(dir / "nowhere"));
  EXPECT_FALSE(fs::exists(dir / "other.db"));
}

TEST_F(PreferenceStoreTest, AFullDiskIsSaidOnceCountedAndCaughtUpWhenItClears) {
  FaultyVfs::Scope faults;
  PreferenceStore store;
  ASSERT_TRUE(store.Open(path));
  store.SetString("Wallet", "1");
  ASSERT_TRUE(store.Save());
  FaultyVfs::Set(FaultyVfs::Fault::DiskFull);
  // The values 2 to 50 make 49 saves, each with a new value to write, so each one fails and is
  // counted.
  for (int coins = 2; coins <= 50; ++coins) {
    store.SetString("Wallet", std::to_string(coins));
    EXPECT_FALSE(store.Save());
  }
  EXPECT_EQ(store.UnkeptSaves(), 49);
  EXPECT_EQ(log.Count(LogLevel::Error), 1) << "said once, then counted";
  EXPECT_TRUE(log.Contains("is full", LogLevel::Error));
  FaultyVfs::Set(FaultyVfs::Fault::None);
  EXPECT_EQ(OnDisk(path), (std::map<std::string, std::string>{{"Wallet", "1"}})) << "the last good save stands";
  // Only Other is set here, yet Wallet must arrive as 50: a failed Save keeps its changes pending,
  // and only the latest value per key matters.
  store.SetString("Other", "x");
  EXPECT_TRUE(store.Save()) << "the pending changes go with the next save that works";
  EXPECT_EQ(OnDisk(path), (std::map<std::string, std::string>{{"Other", "x"}, {"Wallet", "50"}}));
  EXPECT_TRUE(log.Contains("works again after 49 failed saves", LogLevel::Warning));
}

TEST_F(PreferenceStoreTest, ASecondCopyOnTheSameFolderPlaysInMemoryAndWritesNothing) {
  PreferenceStore first;
  ASSERT_TRUE(first.Open(path));
  first.SetString("Wallet", "100");
  ASSERT_TRUE(first.Save());
  // first is still open and holds the file, so second gets only a view of it.
  PreferenceStore second;
  EXPECT_FALSE(second.Open(path));
  EXPECT_TRUE(second.InUseElsewhere());
  EXPECT_FALSE(second.IsPersistent());
  EXPECT_TRUE(log.Contains("in use by another running copy", LogLevel::Error));
  EXPECT_EQ(second.GetString("Wallet"), "100") << "it shows the progress as it was";
  second.SetString("Wallet", "5");
  second.Save();
  first.SetString("Wallet", "101");
  // If second's 5 had reached the file, or blocked this save, the disk would not show 101.
  ASSERT_TRUE(first.Save());
  EXPECT_EQ(OnDisk(path), (std::map<std::string, std::string>{{"Wallet", "101"}}));
  second.Close();
  first.Close();
  PreferenceStore later;  // once both are gone, the folder is free again
  EXPECT_TRUE(later.Open(path));
  EXPECT_EQ(later.GetString("Wallet"), "101");
}

// Saves that never pause (a sim plays hours in minutes) still let the log start over: it stays
// within a bound instead of growing with every save.
TEST_F(PreferenceStoreTest, TheLogStaysBoundedUnderSteadySaving) {
  PreferenceStore store;
  ASSERT_TRUE(store.Open(path));
  uint64_t largest = 0;
  for (int coins = 0; coins < 20000; ++coins) {
    store.SetString("Wallet", R"({"SaveProgression":{"MoneyCount":")" + std::to_string(coins) + R"("}})");
    ASSERT_TRUE(store.Save());
    // Measured after every save, because a look at the end alone would miss a peak in between.
    largest = std::max(largest, store.LogBytes());
  }
  // 3u << 20 is 3145728 bytes, or 3 MiB, for 20000 saves.
  EXPECT_LT(largest, 3u << 20) << "bytes in the write-ahead log at its longest";
  store.Close();
  EXPECT_EQ(OnDisk(path).at("Wallet"), R"({"SaveProgression":{"MoneyCount":"19999"}})");
}

TEST_F(PreferenceStoreTest, AnUnusableFolderRunsInMemoryAndSaysSo) {
  PreferenceStore store;
  // Linux lets nobody create folders under /proc, so there is no place for a database or for a
  // file moved aside.
  EXPECT_FALSE(store.Open("/proc/pumped-cannot-write-here/preferences.db"));
  EXPECT_FALSE(store.IsPersistent());
  store.SetString("k", "v");
  // Without a file Save still returns true; IsPersistent is what tells whether values outlast the
  // store.
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(store.GetString("k"), "v");
  EXPECT_TRUE(log.Contains("in memory only", LogLevel::Error));
}

}  // namespace

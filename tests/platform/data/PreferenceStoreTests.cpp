#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/data/PreferenceStore.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

class PreferenceStoreTest : public ::testing::Test {
 protected:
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
    store.DeleteAll();
    store.SetString("d", "4");
    store.Save();
  }
  PreferenceStore store;
  store.Open(path);
  EXPECT_EQ(store.Keys(), (std::vector<std::string>{"d"}));
}

TEST_F(PreferenceStoreTest, KeysAndValuesAreStoredAsGivenWhateverTheyHold) {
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
  const std::string garbage(4096, 'G');
  std::ofstream(path, std::ios::binary) << garbage;
  PreferenceStore store;
  EXPECT_FALSE(store.Open(path));
  EXPECT_TRUE(store.IsPersistent()) << "a fresh database replaces it";
  EXPECT_EQ(store.Count(), 0u);
  ASSERT_FALSE(store.MovedAsidePath().empty());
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

TEST_F(PreferenceStoreTest, AnUnusableFolderRunsInMemoryAndSaysSo) {
  PreferenceStore store;
  EXPECT_FALSE(store.Open("/proc/pumped-cannot-write-here/preferences.db"));
  EXPECT_FALSE(store.IsPersistent());
  store.SetString("k", "v");
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(store.GetString("k"), "v");
  EXPECT_TRUE(log.Contains("in memory only", LogLevel::Error));
}

}  // namespace

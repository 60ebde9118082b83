/*
 * Checks where a game's configuration is loaded from, which copy wins, how a bad one is refused,
 * how a new one is saved and how the request for it is formed. The loading tests arrange JSON
 * files in two temporary folders, one for saved and one for built-in copies, load, and then read
 * the static state of OrvaleRemoteConfig and Orvale. That state outlives a test, so the fixture
 * resets it on both sides, and a test that plays a second launch resets it again itself. The last
 * two tests need no fixture, since they look at return values alone.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "platform/data/DataPaths.h"
#include "publisher/Orvale.h"
#include "publisher/OrvaleGameIdentity.h"
#include "publisher/OrvaleRemoteConfig.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {
// Thirty-two lowercase hex digits, the form the id check accepts; a malformed id would make the
// loads and saves below refuse before they touched a file.
const std::string kGame = "0123456789abcdef0123456789abcdef";

// A data folder and a folder of built-in copies of their own, and the publisher state of a fresh
// process.
class RemoteConfigTest : public ::testing::Test {
 protected:
  RemoteConfigTest() {
    OrvaleRemoteConfig::ResetForNewProcess();
    Orvale::ResetForNewProcess();
    // EmbedConfig is given no version, so a test that reads its file back through SavedPath()
    // relies on this matching the helpers' default of 1.2.0.
    OrvaleGameIdentity::SetApplicationVersion("1.2.0");
    DataPaths::SetPersistentDataPath(data.Path());
    setenv("PUMPED_CONFIG_DIR", builtIn.Path().c_str(), 1);
  }
  // The body runs before the members are destroyed, so the variable is unset while the folder it
  // names still exists.
  ~RemoteConfigTest() override {
    unsetenv("PUMPED_CONFIG_DIR");
    OrvaleGameIdentity::SetApplicationVersion("");
    OrvaleRemoteConfig::ResetForNewProcess();
    Orvale::ResetForNewProcess();
  }
  // The temporary stream closes at the end of the statement, so the file is complete on return;
  // binary mode keeps the bytes as given, which the byte-for-byte comparisons need.
  static void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  std::string SavedPath(const std::string& version = "1.2.0") const {
    return data / OrvaleRemoteConfig::ConfigName(kGame, version);
  }
  void WriteBuiltIn(const std::string& text, const std::string& version = "1.2.0") {
    Write(builtIn / OrvaleRemoteConfig::ConfigName(kGame, version), text);
  }
  void Load(const std::string& version = "1.2.0") { OrvaleRemoteConfig::LoadLocalGameConfig(kGame, version); }
  // The order of directory entries is unspecified, so callers check the count, and index the list
  // only once they know it holds one name.
  std::vector<std::string> FilesInData() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(data.Path())) names.push_back(e.path().filename().string());
    return names;
  }

  LogCapture log;
  TempDir data, builtIn;
};
}  // namespace

TEST_F(RemoteConfigTest, WithNoCopyAtAllEveryValueIsTheDefault) {
  Load();
  EXPECT_EQ(OrvaleRemoteConfig::source, OrvaleRemoteConfig::Source::Defaults);
  EXPECT_EQ(Orvale::remoteConfig.InterstitialFromLevel, 1);
  EXPECT_EQ(Orvale::remoteConfig.RatePopUpAtLevel, 6);
  EXPECT_FLOAT_EQ(Orvale::remoteConfig.VideoRewardRequiringDuration, 60);
  EXPECT_TRUE(OrvaleRemoteConfig::gameInternalSettings.banner_enabled);
  EXPECT_TRUE(OrvaleRemoteConfig::gameInternalSettings.interstitial_enabled);
  EXPECT_TRUE(OrvaleRemoteConfig::gameInternalSettings.rewarded_enabled);
  EXPECT_FALSE(OrvaleRemoteConfig::gameInternalSettings.gdpr_enabled);
  EXPECT_FALSE(OrvaleRemoteConfig::gameInternalSettings.offline_time_enabled);
  // Having no copy is an ordinary first start, not a failure.
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(RemoteConfigTest, TheBuiltInCopyAppliesWhenNothingIsSavedAndWritesNoSavedCopy) {
  WriteBuiltIn(R"({"game_config": {"RatePopUpAtLevel": 9}, "version": "7"})");
  Load();
  EXPECT_EQ(OrvaleRemoteConfig::source, OrvaleRemoteConfig::Source::BuiltInCopy);
  EXPECT_EQ(Orvale::remoteConfig.RatePopUpAtLevel, 9);
  EXPECT_EQ(OrvaleRemoteConfig::version, "7");
  // A saved copy takes precedence, so one written here would hide a later change to the built-in
  // copy.
  EXPECT_TRUE(FilesInData().empty());
}

// Each copy has its own number, so the value read tells which one applied: 4 is saved, 9 is built
// in for 1.2.0 and 11 for 1.3.0. The version is part of the file name, so loading 1.3.0 does not
// find the copy saved for 1.2.0.
TEST_F(RemoteConfigTest, TheSavedCopyWinsOverTheBuiltInOneAndANewVersionIgnoresIt) {
  WriteBuiltIn(R"({"game_config": {"RatePopUpAtLevel": 9}})");
  WriteBuiltIn(R"({"game_config": {"RatePopUpAtLevel": 11}})", "1.3.0");
  Write(SavedPath(), R"({"game_config": {"RatePopUpAtLevel": 4}})");
  Load();
  EXPECT_EQ(OrvaleRemoteConfig::source, OrvaleRemoteConfig::Source::SavedCopy);
  EXPECT_EQ(Orvale::remoteConfig.RatePopUpAtLevel, 4);

  OrvaleRemoteConfig::ResetForNewProcess();
  Orvale::ResetForNewProcess();
  Load("1.3.0");
  EXPECT_EQ(Orvale::remoteConfig.RatePopUpAtLevel, 11) << "an update uses its own built-in copy";
  EXPECT_TRUE(fs::exists(SavedPath())) << "the older version's copy stays on disk";
}

TEST_F(RemoteConfigTest, ACorruptSavedCopyIsMovedAsideAndTheBuiltInCopyApplies) {
  WriteBuiltIn(R"({"game_config": {"RatePopUpAtLevel": 9}})");
  // This is valid JSON; a string where a number belongs is enough to make the whole copy count as
  // corrupt.
  const std::string broken = R"({"game_config": {"RatePopUpAtLevel": "soon"}})";
  Write(SavedPath(), broken);
  Load();
  EXPECT_EQ(Orvale::remoteConfig.RatePopUpAtLevel, 9);
  EXPECT_EQ(OrvaleRemoteConfig::source, OrvaleRemoteConfig::Source::BuiltInCopy);
  EXPECT_TRUE(log.Contains("LoadLocalGameConfig Resources exception: game_config.RatePopUpAtLevel", LogLevel::Error));
  EXPECT_FALSE(fs::exists(SavedPath()));
  const std::vector<std::string> files = FilesInData();
  ASSERT_EQ(files.size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this tests the prefix and
  // leaves the ending of the name open.
  EXPECT_EQ(files[0].rfind(OrvaleRemoteConfig::ConfigName(kGame, "1.2.0") + ".corrupt-", 0), 0u) << files[0];
  std::ifstream aside(data / files[0]);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), broken) << "kept as it was";
}

TEST_F(RemoteConfigTest, ARefusedDocumentChangesNoValueInUse) {
  WriteBuiltIn(R"({"game_config": {"RatePopUpAtLevel": 9, "VideoRewardMaxPrice": 500},
                   "internals": {"banner_enabled": false}, "version": "good"})");
  Load();
  ASSERT_EQ(Orvale::remoteConfig.RatePopUpAtLevel, 9);
  // Good members beside a bad one: none of them applies.
  WriteBuiltIn(R"({"game_config": {"RatePopUpAtLevel": 2, "VideoRewardMaxPrice": true},
                   "internals": {"banner_enabled": true}, "version": "bad"})");
  // There is no reset between the loads, so the first document's values are still in use. Applying
  // members as they were read could have turned 9 into 2 before the bad price was met.
  Load();
  EXPECT_EQ(Orvale::remoteConfig.RatePopUpAtLevel, 9);
  EXPECT_EQ(Orvale::remoteConfig.VideoRewardMaxPrice, 500);
  EXPECT_FALSE(OrvaleRemoteConfig::gameInternalSettings.banner_enabled);
  EXPECT_EQ(OrvaleRemoteConfig::version, "good");
  EXPECT_TRUE(log.Contains("game_config.VideoRewardMaxPrice", LogLevel::Error));
}

TEST_F(RemoteConfigTest, ApplyingReplacesWholeRecordsAndKeepsTheOnesLeftOut) {
  OrvaleRemoteJSONConfig first;
  first.game_config = RemoteGameConfig{};
  first.game_config->VideoRewardMaxPrice = 10;
  first.game_config->RatePopUpAtLevel = 3;
  first.ad_internals = OrvaleAdsInternals{"b", "i", "r"};
  OrvaleRemoteConfig::Apply(first);
  // Only the price is set here, so the new record brings defaults for the rest: the price goes
  // from 10 to 20 and the level from 3 back to 6.
  OrvaleRemoteJSONConfig second;
  second.game_config = RemoteGameConfig{};
  second.game_config->VideoRewardMaxPrice = 20;
  OrvaleRemoteConfig::Apply(second);
  EXPECT_EQ(Orvale::remoteConfig.VideoRewardMaxPrice, 20);
  EXPECT_EQ(Orvale::remoteConfig.RatePopUpAtLevel, 6) << "the record is replaced, not merged";
  EXPECT_EQ(OrvaleRemoteConfig::adsInternalSettings.rewarded_id, "r") << "a record left out is kept";
}

TEST_F(RemoteConfigTest, TheSavedCopyIsWrittenWholeForThisUserOnly) {
  // An older file that others can read is put in place first; overwriting it in place would keep
  // mode 0644, so 0600 below proves that the save sets the mode.
  Write(SavedPath(), "old");
  ::chmod(SavedPath().c_str(), 0644);
  const std::string body = R"({"version": "x"})";
  OrvaleRemoteConfig::EmbedConfig(body, kGame);
  // The file and its mode can be checked only after the flush, because the write is handed to a
  // file writer.
  Orvale::FlushFiles();
  std::ifstream in(SavedPath(), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), body);
  struct stat st {};
  ASSERT_EQ(::stat(SavedPath().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(FilesInData().size(), 1u) << "no temporary file is left behind";
}

TEST_F(RemoteConfigTest, AWriteThatFailsIsLoggedAndChangesNothingInUse) {
  // The folder is never created, so the write has nowhere to go. The 8 differs from the default 6,
  // so a fall back to defaults would show too.
  DataPaths::SetPersistentDataPath(data / "missing-folder");
  Orvale::remoteConfig.RatePopUpAtLevel = 8;
  OrvaleRemoteConfig::EmbedConfig("{}", kGame);
  Orvale::FlushFiles();
  EXPECT_TRUE(log.Contains("Save exception: ", LogLevel::Error));
  EXPECT_EQ(Orvale::remoteConfig.RatePopUpAtLevel, 8);
}

TEST_F(RemoteConfigTest, AGameIdOrVersionOfTheWrongFormReadsAndWritesNothing) {
  // A file carrying the bad id in its name holds 4, so reading it would show against the default
  // 6. Two refused loads and one refused save make the three errors.
  Write(data / "GameConfig_..__1.2.0", R"({"game_config": {"RatePopUpAtLevel": 4}})");
  OrvaleRemoteConfig::LoadLocalGameConfig("..", "1.2.0");
  OrvaleRemoteConfig::LoadLocalGameConfig(kGame, "../../etc");
  EXPECT_EQ(Orvale::remoteConfig.RatePopUpAtLevel, 6);
  OrvaleRemoteConfig::EmbedConfig("{}", "../x");
  EXPECT_EQ(log.Count(LogLevel::Error), 3);
}

TEST(OrvaleConfigForm, GameIdsAndVersions) {
  EXPECT_TRUE(OrvaleGameIdentity::IsGameIdWellFormed("a3c973b1ad9d16f50881b9bc4859ebd6"));
  for (const char* bad : {"", "A3480D7EBE9714B737F7AC5E5AB2ACD9", "a3c973b1ad9d16f50881b9bc4859ebd", "../../../../../../../../etc/passwd",
                          "a3c973b1ad9d16f50881b9bc4859ebdg"})
    EXPECT_FALSE(OrvaleGameIdentity::IsGameIdWellFormed(bad)) << bad;
  for (const char* good : {"0.1.0", "2.4.1-beta_3", "10"}) EXPECT_TRUE(OrvaleGameIdentity::IsVersionWellFormed(good)) << good;
  // The version becomes part of a file name and of the request path, so a leading dot, a slash, a
  // space and the URL characters are refused, while dots inside it are fine.
  for (const char* bad : {"", "..", ".hidden", "1.0/2", "1 0", "1.0?x=y", "1.0%2F"})
    EXPECT_FALSE(OrvaleGameIdentity::IsVersionWellFormed(bad)) << bad;
  EXPECT_TRUE(OrvaleGameIdentity::IsGameIdWellFormed(OrvaleGameIdentity::gameId())) << "the build's own id";
}

TEST(RemoteConfigRequest, TheQueryValuesArePercentEncodedAndTheRequestIdHasNineDigits) {
  // The second value holds only characters that need no escaping and must pass unchanged; the
  // third mixes in reserved ones, so a space becomes %20 and & becomes %26 instead of starting
  // another parameter.
  const std::string target = OrvaleRemoteConfig::RequestTarget(kGame, "1.2.0", 123456789, "ab-CD_1.~", "x y&z=w/?#");
  EXPECT_EQ(target, "/mobile/configs/" + kGame + "/1.2.0?request_id=123456789&device_idfa=ab-CD_1.~&device_id=x%20y%26z%3Dw%2F%3F%23");
  std::set<uint32_t> seen;
  for (int i = 0; i < 200; ++i) {
    const uint32_t id = OrvaleRemoteConfig::NewRequestId();
    EXPECT_GE(id, 100000000u);
    EXPECT_LT(id, 900000000u);
    seen.insert(id);
  }
  // Ids are not promised to be unique, so up to nine repeats in 200 pass; a generator stuck on a
  // few values fails.
  EXPECT_GT(seen.size(), 190u);
}

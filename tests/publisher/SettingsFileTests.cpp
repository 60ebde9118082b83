// The settings file: what the reader takes and refuses, and what happens to a file it refuses.
#include <filesystem>

#include "publisher/PublisherFixture.h"

namespace {

TEST(SettingsRecord, ReaderTakesPresentMembersAndKeepsFreshValuesForTheRest) {
  // The rows probe the edges of the members' types. `level` refuses a string, a fraction and
  // 4294967296, which is 2 to the 32nd and too big for 32 bits, while `offlineTime` takes a whole
  // number but refuses 1e300, far above the largest float. An unknown member is passed over, but
  // null for a known one refuses the whole record.
  struct Case {
    const char* text;
    bool ok;
  } cases[] = {
      {"{}", true},
      {"{\"level\":5,\"offlineTime\":0}", true},
      {"{\"offlineTime\":0.0,\"noads\":true}", true},
      {"{\"offlineTime\":12.5,\"unknownMember\":[1,2]}", true},
      {"", false},
      {"[]", false},
      {"{\"level\":\"5\"}", false},
      {"{\"level\":1.5}", false},
      {"{\"level\":4294967296}", false},
      {"{\"noads\":1}", false},
      {"{\"deviceId\":null}", false},
      {"{\"offlineTime\":1e300}", false},
      {"{\"deviceId\":\"abc\"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(OrvaleSavedSettings::FromJson(c.text).has_value(), c.ok) << c.text;
  auto s = OrvaleSavedSettings::FromJson("{\"level\":5,\"noads\":true}").value();
  EXPECT_EQ(s.level, 5);
  EXPECT_TRUE(s.noads);
  EXPECT_EQ(s.stage, 0);
  EXPECT_EQ(s.deviceId, "");
}

TEST(SettingsRecord, WrittenRecordReadsBackTheSame) {
  OrvaleSavedSettings s;
  // The quote here and the backslash below have to be escaped by the writer, or the reader would
  // refuse the text or change it.
  s.deviceId = "id \"quoted\"";
  s.source = "Net\\work";
  s.offlineTime = 0.1f;
  s.level = -3;
  s.noads = true;
  const auto back = OrvaleSavedSettings::FromJson(s.ToJson()).value();
  EXPECT_EQ(back.ToJson(), s.ToJson());
  // 0.1f has no exact binary form, so exact equality holds only if the writer puts out enough
  // digits.
  EXPECT_EQ(back.offlineTime, 0.1f);
}

class SettingsFile : public PublisherFixture {};

TEST_F(SettingsFile, AnUnreadableFileIsMovedAsideAndAFreshRecordStarts) {
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // layer starts and reads it.
  std::ofstream(dir / "OrvaleSettings.json") << "{\"level\":7, broken";
  StartLayer();
  EXPECT_TRUE(log.Contains("Orvale save file was invalid!", LogLevel::Error));
  EXPECT_TRUE(log.Contains("moved aside", LogLevel::Warning));
  EXPECT_EQ(Orvale::orvaleSavedSettings.level, 0);
  EXPECT_FALSE(Orvale::deviceId.empty());
  int aside = 0;
  for (auto& e : std::filesystem::directory_iterator(dir.Path())) {
    // `rfind` with position 0 matches at the start of the name alone, so whatever follows the
    // prefix is left open.
    if (e.path().filename().string().rfind("OrvaleSettings.json.invalid-", 0) == 0) {
      ++aside;
      std::ifstream in(e.path());
      std::string kept((std::istreambuf_iterator<char>(in)), {});
      EXPECT_EQ(kept, "{\"level\":7, broken") << "the old file is kept as it was";
    }
  }
  EXPECT_EQ(aside, 1);
  EXPECT_TRUE(OrvaleSavedSettings::FromJson(ReadFile("OrvaleSettings.json")).has_value());
}

TEST_F(SettingsFile, AFailedWriteIsLoggedAndChangesNothingElse) {
  StartLayer();
  Orvale::orvaleSavePath = dir / "no-such-folder/OrvaleSettings.json";
  Orvale::LevelStart(9, "");
  Orvale::FlushFiles();
  EXPECT_TRUE(log.Contains("Setting save exception: ", LogLevel::Error));
  EXPECT_EQ(Orvale::orvaleSavedSettings.level, 9);
}

// A full disk under a run of purchases: one line says so, the rest are counted, and the first save
// that works again says how many did not.
TEST_F(SettingsFile, AFailingSaveIsSaidOnceThenCountedUntilOneWorks) {
  StartLayer();
  const std::string good = Orvale::orvaleSavePath;
  Orvale::orvaleSavePath = dir / "no-such-folder/OrvaleSettings.json";
  for (int level = 1; level <= 43; ++level) {
    Orvale::LevelStart(level, "");
    Orvale::FlushFiles();
  }
  int said = 0;
  for (const auto& line : log.lines) said += line.text.find("Setting save exception: ") != std::string::npos;
  EXPECT_EQ(said, 1);
  EXPECT_EQ(Orvale::unkeptSettingsSaves, 43);
  Orvale::orvaleSavePath = good;
  Orvale::LevelStart(44, "");
  EXPECT_EQ(OrvaleSavedSettings::FromJson(ReadFile("OrvaleSettings.json"))->level, 44);
  EXPECT_TRUE(log.Contains("written again after 43 failed saves", LogLevel::Warning));
}

// Two copies of the game on one data folder: the one that holds the folder's lock (the preference
// store's) keeps the publisher's files; the other plays on in memory and leaves them alone, a
// write of the holder's still under way included.
TEST_F(SettingsFile, ASecondCopyOnTheSameFolderLeavesTheHoldersFilesAsTheyAre) {
  PreferenceStore holder;
  ASSERT_TRUE(holder.Open(dir / "preferences.db"));
  PreferenceStore second;
  EXPECT_FALSE(second.Open(dir / "preferences.db"));
  ASSERT_TRUE(second.InUseElsewhere());
  OrvaleSavedSettings holders;
  holders.deviceId = "the-holders-device";
  holders.level = 44;
  std::ofstream(dir / "OrvaleSettings.json") << holders.ToJson();
  std::ofstream(dir / "OrvaleSettings.json.tmp-Ab12Cd") << "{\"deviceId\":\"the-holders-device\",\"level\":45";
  PreferenceStore::SetCurrent(&second);
  StartLayer();
  ASSERT_TRUE(Orvale::initialized);
  Orvale::LevelStart(80, "");
  Orvale::NoAds();
  EXPECT_EQ(Orvale::orvaleSavedSettings.level, 80) << "the second copy plays on in memory";
  EXPECT_EQ(ReadFile("OrvaleSettings.json"), holders.ToJson()) << "one consistent settings file: the holder's";
  EXPECT_TRUE(std::filesystem::exists(dir / "OrvaleSettings.json.tmp-Ab12Cd")) << "the holder's write is left alone";
  EXPECT_FALSE(std::filesystem::exists(dir / "events.jsonl")) << "no events beside the holder's";
  EXPECT_TRUE(log.Contains("in use by another running copy", LogLevel::Warning));
  PreferenceStore::SetCurrent(&store);
}

TEST_F(SettingsFile, TheCopyThatHoldsTheFolderClearsWhatAWriteCutShortLeftBehind) {
  PreferenceStore holder;
  ASSERT_TRUE(holder.Open(dir / "preferences.db"));
  PreferenceStore::SetCurrent(&holder);
  std::ofstream(dir / "OrvaleSettings.json.tmp-Xy34Zw") << "{\"lev";
  StartLayer();
  EXPECT_FALSE(std::filesystem::exists(dir / "OrvaleSettings.json.tmp-Xy34Zw"));
  EXPECT_TRUE(OrvaleSavedSettings::FromJson(ReadFile("OrvaleSettings.json")).has_value());
  PreferenceStore::SetCurrent(&store);
}

TEST_F(SettingsFile, TheFileIsReadableOnlyByItsOwner) {
  StartLayer();
  Orvale::FlushFiles();
  const auto perms = std::filesystem::status(dir / "OrvaleSettings.json").permissions();
  EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all), std::filesystem::perms::none);
}

}  // namespace

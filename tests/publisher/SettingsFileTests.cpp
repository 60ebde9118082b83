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
  // The path changes after the start, so the first save succeeds and the one made by `LevelStart`
  // meets a missing folder.
  Orvale::orvaleSavePath = dir / "no-such-folder/OrvaleSettings.json";
  Orvale::LevelStart(9, "");
  EXPECT_TRUE(log.Contains("Setting save exception: ", LogLevel::Error));
  EXPECT_EQ(Orvale::orvaleSavedSettings.level, 9);
}

TEST_F(SettingsFile, TheFileIsReadableOnlyByItsOwner) {
  StartLayer();
  const auto perms = std::filesystem::status(dir / "OrvaleSettings.json").permissions();
  EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all), std::filesystem::perms::none);
}

}  // namespace

#include <gtest/gtest.h>

#include <string>

#include "publisher/OrvaleConfigReader.h"

namespace {
bool Mentions(const OrvaleConfigReading& r, const std::string& part) {
  for (const std::string& line : r.refusals)
    if (line.find(part) != std::string::npos) return true;
  return false;
}
}  // namespace

TEST(ConfigReader, RefusesTheWholeDocumentNamingTheMemberAtFault) {
  struct Case {
    std::string document;
    const char* member;
  } cases[] = {
      {R"({"game_config": {"VideoRewardMaxPrice": "lots"}})", "game_config.VideoRewardMaxPrice"},
      {R"({"game_config": {"VideoRewardMaxPrice": -1}})", "game_config.VideoRewardMaxPrice"},
      {R"({"game_config": {"InterstitialFromLevel": 2.5}})", "game_config.InterstitialFromLevel"},
      {R"({"game_config": {"VideoRewardRequiringDuration": 0}})", "game_config.VideoRewardRequiringDuration"},
      {R"({"game_config": {"VideoRewardRequiringDuration": 1e999}})", "document: not JSON"},
      {R"({"game_config": {"CostumerShowerMinTips": 9, "CostumerShowerMaxTips": 2}})", "game_config.CostumerShowerMinTips"},
      {R"({"game_config": {"CostumerTrainingMaxMoneySpawnIndex": 5000}})", "CostumerTrainingMaxMoneySpawnIndex"},
      {R"({"game_config": {"RatePopUpAtLevel": 99999999999999999999}})", "game_config.RatePopUpAtLevel"},
      {R"({"internals": {"gdpr_enabled": 1}})", "internals.gdpr_enabled"},
      {R"({"ad_config": {"test_ads": "false"}})", "ad_config.test_ads"},
      {R"({"ad_internals": {"banner_id": 7}})", "ad_internals.banner_id"},
      {R"({"game_settings": {"adjust_level_end": "3"}})", "game_settings.adjust_level_end"},
      {R"({"game_settings": []})", "game_settings"},
      {R"({"localization": {"code": "a"}})", "localization"},
      {R"({"localization": [{"en": "no key"}]})", "localization[0].code"},
      {R"({"localization": [{"code": "a", "de": 5}]})", "localization[0].de"},
      {"{\"localization\": [{\"code\": \"a\", \"en\": \"\xC3\x28\"}]}", "document: not JSON"},
      {R"({"version": 3})", "version"},
      {R"([1, 2])", "document"},
      {R"({"game_config": )", "document: not JSON"},
      {"", "document: not JSON"},
      {std::string(40, '[') + std::string(40, ']'), "nests deeper"},
      {"{\"version\": \"" + std::string(OrvaleConfigReader::kMaxDocumentBytes, 'x') + "\"}", "bytes"},
  };
  for (const Case& c : cases) {
    const OrvaleConfigReading r = OrvaleConfigReader::Read(c.document);
    EXPECT_FALSE(r.Accepted()) << c.document.substr(0, 80);
    EXPECT_TRUE(Mentions(r, c.member)) << c.document.substr(0, 80) << " -> " << r.RefusalLine();
  }
}

TEST(ConfigReader, EveryFaultIsListedOnOneLine) {
  const OrvaleConfigReading r =
      OrvaleConfigReader::Read(R"({"game_config": {"VideoRewardMaxPrice": "x", "RatePopUpAtLevel": -4}, "version": 1})");
  ASSERT_EQ(r.refusals.size(), 3u);
  EXPECT_EQ(r.RefusalLine().find('\n'), std::string::npos);
  EXPECT_NE(r.RefusalLine().find("game_config.RatePopUpAtLevel"), std::string::npos);
}

TEST(ConfigReader, MembersPresentSetTheRecordAndAbsentOnesKeepItsDefaults) {
  const OrvaleConfigReading r = OrvaleConfigReader::Read(
      R"({"game_config": {"VideoRewardMaxPrice": 250, "VideoRewardPriceMultiplaier": 2.5},
          "internals": {"banner_enabled": false}, "version": "2.0-remote", "surprise": {"a": 1}})");
  ASSERT_TRUE(r.Accepted()) << r.RefusalLine();
  const OrvaleRemoteJSONConfig& d = *r.document;
  ASSERT_TRUE(d.game_config);
  EXPECT_EQ(d.game_config->VideoRewardMaxPrice, 250);
  EXPECT_FLOAT_EQ(d.game_config->VideoRewardPriceMultiplaier, 2.5f);
  EXPECT_EQ(d.game_config->RatePopUpAtLevel, 6) << "absent from the object: the default";
  ASSERT_TRUE(d.internals);
  EXPECT_FALSE(d.internals->banner_enabled);
  EXPECT_TRUE(d.internals->rewarded_enabled);
  EXPECT_FALSE(d.game_settings) << "a record the document leaves out stays out";
  EXPECT_FALSE(d.localization);
  EXPECT_EQ(d.version, "2.0-remote");
  ASSERT_EQ(r.ignored.size(), 1u);
  EXPECT_NE(r.ignored[0].find("surprise"), std::string::npos);
}

TEST(ConfigReader, LocalisationRowsKeepAMissingColumnApartFromAnEmptyOne) {
  const OrvaleConfigReading r =
      OrvaleConfigReader::Read(R"({"localization": [{"code": "k", "en": "Hello", "de": ""}, {"code": "k2"}]})");
  ASSERT_TRUE(r.Accepted()) << r.RefusalLine();
  const auto& rows = *r.document->localization;
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].en, "Hello");
  EXPECT_EQ(rows[0].de, "");
  EXPECT_FALSE(rows[0].fr.has_value());
}

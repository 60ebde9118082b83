/*
 * Checks the configuration that is installed with the game, as opposed to the reader that parses
 * it. BuiltIn finds the file by game id and version, has it read and passes the document to the
 * tests, which compare its records with the expected values, its texts across the languages, and
 * its characters with the interface fonts. The font test is skipped where those fonts are not
 * installed.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "platform/data/DataPaths.h"
#include "platform/ui/TextShaper.h"
#include "publisher/OrvaleGameIdentity.h"
#include "publisher/OrvaleConfigReader.h"
#include "publisher/OrvaleRemoteConfig.h"

namespace {
// A missing or refused file is recorded as a failure and an empty document returned, so the
// callers' ASSERT on the parts they need ends the test before an absent record is read. EXPECT is
// used because gtest's ASSERT cannot stand in a function that returns a value.
OrvaleRemoteJSONConfig BuiltIn() {
  const std::string name = OrvaleRemoteConfig::ConfigName(OrvaleGameIdentity::gameId(), OrvaleGameIdentity::ApplicationVersion());
  const auto text = DataPaths::ReadTextFile(OrvaleRemoteConfig::BuiltInConfigDir() + "/" + name);
  EXPECT_TRUE(text) << "the build installs " << name;
  const OrvaleConfigReading reading = OrvaleConfigReader::Read(text ? *text : "");
  EXPECT_TRUE(reading.Accepted()) << reading.RefusalLine();
  EXPECT_TRUE(reading.ignored.empty());
  return reading.document.value_or(OrvaleRemoteJSONConfig{});
}

// A set, so order and repetition do not matter: "{1} of {2}, {1}" gives {1} and {2}. A translation
// may move its placeholders but not drop or add one.
std::set<std::string> Placeholders(const std::string& text) {
  std::set<std::string> found;
  static const std::regex placeholder(R"(\{[1-5]\})");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator(); ++it)
    found.insert(it->str());
  return found;
}

// Turns a record into "name=value" texts, so that two records can be compared in one go and a
// mismatch prints the member's name. Numbers pass through std::to_string: a bool becomes 0 or 1,
// and a float is compared to six decimals.
template <class Record>
std::vector<std::string> Members(Record record) {
  std::vector<std::string> out;
  auto v = [&](const char* name, auto& value) {
    using T = std::decay_t<decltype(value)>;
    if constexpr (std::is_same_v<T, std::string>)
      out.push_back(std::string(name) + "=" + value);
    else
      out.push_back(std::string(name) + "=" + std::to_string(value));
  };
  record.Visit(v);
  return out;
}
}  // namespace

TEST(BuiltInConfig, CarriesTheValuesTheGameIsBalancedFor) {
  const OrvaleRemoteJSONConfig doc = BuiltIn();
  ASSERT_TRUE(doc.game_config && doc.game_settings && doc.internals && doc.ad_config && doc.ad_internals);
  // The money bag is tuned for the shipped gym: a bag every three minutes worth the cheapest spot on
  // offer (the dearest spot is below the cap) keeps the whole gym some 50 minutes away for a
  // player who takes every bag. Interstitials wait for the 11th object, which comes after the
  // tutorial and past the third minute. Everything else ships at its default.
  RemoteGameConfig shipped;
  shipped.VideoRewardRequiringDuration = 180;
  shipped.VideoRewardPriceMultiplaier = 1;
  shipped.VideoRewardMaxPrice = 500;
  shipped.InterstitialFromLevel = 11;
  EXPECT_EQ(Members(*doc.game_config), Members(shipped));
  EXPECT_EQ(Members(*doc.game_settings), Members(OrvaleGameSettings{}));
  EXPECT_EQ(Members(*doc.internals), Members(OrvaleGameInternals{}));
  EXPECT_EQ(Members(*doc.ad_config), Members(OrvaleAdsConfig{}));
  EXPECT_EQ(Members(*doc.ad_internals), Members(OrvaleAdsInternals{}));
  EXPECT_EQ(doc.version, "");
}

TEST(BuiltInConfig, EveryTextIsInAllThirteenColumnsWithTheSamePlaceholders) {
  const OrvaleRemoteJSONConfig doc = BuiltIn();
  ASSERT_TRUE(doc.localization);
  std::set<std::string> codes;
  for (LocalizationData row : *doc.localization) {
    EXPECT_TRUE(codes.insert(row.code).second) << "one row per key: " << row.code;
    ASSERT_TRUE(row.en) << row.code;
    const std::set<std::string> english = Placeholders(*row.en);
    // The ASSERT inside leaves just the lambda, so a missing column does not keep the row's other
    // columns from being checked.
    auto check = [&](const char* column, const std::optional<std::string>& text) {
      ASSERT_TRUE(text && !text->empty()) << row.code << " has no " << column << " text";
      EXPECT_EQ(Placeholders(*text), english) << row.code << " in " << column;
    };
    row.VisitColumns(check);
  }
}

TEST(BuiltInConfig, TheInterfaceFontsDrawEveryTextWithoutAMissingGlyph) {
  TextShaper shaper;
  const std::vector<TextShaper::FontFile> fonts = TextShaper::DefaultFonts();
  if (!shaper.Load(fonts) || shaper.Describe().find("NotoSansCJK") == std::string::npos)
    GTEST_SKIP() << "the interface fonts of deps/debian-packages.txt are not installed";
  const OrvaleRemoteJSONConfig doc = BuiltIn();
  ASSERT_TRUE(doc.localization);
  for (LocalizationData row : *doc.localization) {
    auto check = [&](const char* column, const std::optional<std::string>& text) {
      // The column is called jp, but the language code for Japanese is ja. The language matters
      // because Chinese and Japanese share characters that are drawn differently.
      shaper.SetLanguage(std::string(column) == "jp" ? "ja" : column);
      EXPECT_TRUE(shaper.CanDraw(*text)) << row.code << " in " << column << ": " << *text;
    };
    row.VisitColumns(check);
  }
}

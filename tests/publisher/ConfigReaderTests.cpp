/*
 * Feeds small JSON documents to the config reader and checks what comes back: either a document
 * with its records, or refusals that name the member at fault. One fault refuses the whole
 * document, whereas a member the game does not know is listed as ignored and does no harm. The
 * later tests cover repeated members, the escaping of quoted text and the way back from records to
 * JSON.
 */
#include <gtest/gtest.h>

#include <string>

#include "publisher/OrvaleConfigReader.h"

namespace {
// Looks for the part anywhere within a single refusal, so a test can give the member's path
// without the wording around it.
bool Mentions(const OrvaleConfigReading& r, const std::string& part) {
  for (const std::string& line : r.refusals)
    if (line.find(part) != std::string::npos) return true;
  return false;
}
}  // namespace

TEST(ConfigReader, RefusesTheWholeDocumentNamingTheMemberAtFault) {
  // The faults are caught at different stages. 1e999 is beyond the range of a double and fails as
  // not JSON, while 99999999999999999999, too big for 64 bits, is still read as a number and
  // refused under its member's name. The byte C3 opens a two-byte UTF-8 character that 28 cannot
  // complete. The last document exceeds the size limit by the 15 bytes around its x's.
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
    // Prints the first 80 characters at most, as one of the documents is longer than the reader's
    // size limit.
    EXPECT_FALSE(r.Accepted()) << c.document.substr(0, 80);
    EXPECT_TRUE(Mentions(r, c.member)) << c.document.substr(0, 80) << " -> " << r.RefusalLine();
  }
}

TEST(ConfigReader, EveryFaultIsListedOnOneLine) {
  const OrvaleConfigReading r =
      OrvaleConfigReader::Read(R"({"game_config": {"VideoRewardMaxPrice": "x", "RatePopUpAtLevel": -4}, "version": 1})");
  // The reader goes on after a fault: two wrong members in game_config and the numeric version
  // give three refusals, so a document can be put right in one pass.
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
  // Three outcomes are told apart here and below: a member given takes its value, a member left
  // out of a given record keeps the default, and a record left out as a whole stays empty instead
  // of being filled with defaults.
  EXPECT_EQ(d.game_config->RatePopUpAtLevel, 6) << "absent from the object: the default";
  ASSERT_TRUE(d.internals);
  EXPECT_FALSE(d.internals->banner_enabled);
  EXPECT_TRUE(d.internals->rewarded_enabled);
  EXPECT_FALSE(d.game_settings) << "a record the document leaves out stays out";
  EXPECT_FALSE(d.localization);
  EXPECT_EQ(d.version, "2.0-remote");
  // One entry for the unknown member as a whole; the "a" inside it adds none of its own.
  ASSERT_EQ(r.ignored.size(), 1u);
  EXPECT_NE(r.ignored[0].find("surprise"), std::string::npos);
}

TEST(ConfigReader, LocalisationRowsKeepAMissingColumnApartFromAnEmptyOne) {
  const OrvaleConfigReading r =
      OrvaleConfigReader::Read(R"({"localization": [{"code": "k", "en": "Hello", "de": ""}, {"code": "k2"}]})");
  // The second row has nothing but its code, which is enough for a row to be accepted.
  ASSERT_TRUE(r.Accepted()) << r.RefusalLine();
  const auto& rows = *r.document->localization;
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].en, "Hello");
  // An empty optional does not compare equal to "", so this holds just for a column that is
  // present and empty.
  EXPECT_EQ(rows[0].de, "");
  EXPECT_FALSE(rows[0].fr.has_value());
}

// A member named twice would let the last one win unseen: a second game_config could hide a first
// one the reader refuses. The refusal names the member.
TEST(ConfigReader, ADocumentThatNamesAMemberTwiceIsRefusedNamingIt) {
  // In the first case the second game_config is fine and the first is not, so a parser that keeps
  // the last one would let the document through. In the third, the repeat sits in the second row
  // of a list, so nested objects are covered too.
  struct Case {
    const char* document;
    const char* named;
  } cases[] = {
      {R"({"game_config": {"VideoRewardMaxPrice": "lots"}, "game_config": {"VideoRewardMaxPrice": 5}})",
       "\"game_config\" appears twice"},
      {R"({"internals": {"gdpr_enabled": true, "gdpr_enabled": false}})", "\"gdpr_enabled\" appears twice"},
      {R"({"localization": [{"code": "a", "en": "x"}, {"code": "b", "en": "y", "en": "z"}]})", "\"en\" appears twice"},
  };
  for (const Case& c : cases) {
    const OrvaleConfigReading r = OrvaleConfigReader::Read(c.document);
    EXPECT_FALSE(r.Accepted()) << c.document;
    EXPECT_TRUE(Mentions(r, c.named)) << c.document << " -> " << r.RefusalLine();
  }
  // The same key in two different objects is no repeat.
  EXPECT_TRUE(OrvaleConfigReader::Read(R"({"localization": [{"code": "a"}, {"code": "b"}]})").Accepted());
}

// What a message quotes from the document (a refused value, a member the game does not know) is
// escaped: no control character or raw non-ASCII byte of the document reaches the log.
TEST(ConfigReader, MessagesQuoteTheDocumentsBytesEscaped) {
  // The document holds an escape character and a bell as JSON escapes, and an accented letter as
  // the raw bytes C3 A9. The refused value and the unknown member's name each carry some of them,
  // so both kinds of message are tested.
  const OrvaleConfigReading r = OrvaleConfigReader::Read(
      "{\"game_config\": {\"VideoRewardMaxPrice\": \"\\u001b[31mred\xC3\xA9\"}, \"g\xC3\xA9\\u0007\": 1}");
  ASSERT_FALSE(r.Accepted());
  std::vector<std::string> lines = r.refusals;
  // The ignored members are collected even when the document is refused, so one refusal and one
  // ignored entry make the two lines expected.
  lines.insert(lines.end(), r.ignored.begin(), r.ignored.end());
  ASSERT_EQ(lines.size(), 2u);
  for (const std::string& line : lines)
    for (unsigned char c : line) EXPECT_TRUE(c >= 0x20 && c < 0x7f) << "a raw byte in: " << line;
  // The doubled backslashes stand for visible text: the message holds the four characters \x1b and
  // not the escape character itself.
  EXPECT_TRUE(Mentions(r, "\\x1b[31mred\\xc3\\xa9")) << r.RefusalLine();
  EXPECT_NE(r.ignored[0].find("\"g\\xc3\\xa9\\x07\""), std::string::npos) << r.ignored[0];
}

TEST(ConfigReader, AWrittenDocumentReadsBackToTheSameRecords) {
  const OrvaleConfigReading first = OrvaleConfigReader::Read(
      R"({"game_config": {"VideoRewardPriceMultiplaier": 0.1, "VideoRewardMaxPrice": 150},
          "internals": {"banner_enabled": false},
          "localization": [{"code": "k", "en": "Hello \"you\"", "de": ""}], "version": "2.0"})");
  ASSERT_TRUE(first.Accepted()) << first.RefusalLine();
  // Reading the written text again tests both directions at once: a quote that was not escaped in
  // "Hello \"you\"" would already fail as JSON.
  const std::string written = OrvaleConfigReader::Write(*first.document);
  const OrvaleConfigReading again = OrvaleConfigReader::Read(written);
  ASSERT_TRUE(again.Accepted()) << again.RefusalLine();
  // Describe gives the two documents as comparable text. The checks after it look directly at the
  // cases a description might not tell apart, such as a missing column and an empty one.
  EXPECT_EQ(OrvaleConfigReader::Describe(*again.document), OrvaleConfigReader::Describe(*first.document)) << written;
  // 0.1 has no exact binary form, so the comparison allows for the last digits of a float after
  // the trip through text.
  EXPECT_FLOAT_EQ(again.document->game_config->VideoRewardPriceMultiplaier, 0.1f);
  EXPECT_FALSE(again.document->game_settings) << "a record left out stays out";
  EXPECT_FALSE((*again.document->localization)[0].fr.has_value()) << "a missing column stays missing";
  EXPECT_EQ((*again.document->localization)[0].de, "");
}

// The event record, its line in the event file, the currency contexts and the secrets settings.
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "publisher/OrvaleSendEventJson.h"
#include "publisher/PublisherFixture.h"
#include "publisher/PublisherSettings.h"

namespace {

using nlohmann::json;

class Events : public PublisherFixture {};

TEST_F(Events, TheRecordHasItsMembersInOrderAndTheIdentityOfTheMoment) {
  StartLayer();
  Orvale::SendAdEvent("rew_paid", "ad_rewarded_cash_bag", "Net", "np-1", 0.0005, "ctx", false);
  const std::string& j = Last().json;
  const char* order[] = {"level", "stage", "context", "app_ver", "device", "device_id", "device_idfa", "device_os",
                         "source", "campaign", "creative", "tracker", "external_device_id", "source_app_id",
                         "placement", "ad_network", "network_placement_id", "revenue", "batch_mode"};
  size_t at = 0;
  for (const char* key : order) {
    const size_t found = j.find("\"" + std::string(key) + "\":", at);
    ASSERT_NE(found, std::string::npos) << key << " in " << j;
    at = found;
  }
  EXPECT_NE(j.find("\"revenue\":0.0005,\"batch_mode\":false}"), std::string::npos) << j;
  Orvale::SendAdEvent("int_paid", "p", "Net", "np", -1, "", true);
  EXPECT_NE(Last().json.find("\"revenue\":0,"), std::string::npos) << "-1 means no value";
}

TEST_F(Events, EachEventIsOneLineOfTheEventFileWithTheRecordAsItWasSent) {
  StartLayer();
  Orvale::SendEvent("Area Unlocked", "{\"area\":\"North \\\"Room\\\"\"}");
  const auto lines = EventLines();
  ASSERT_GE(lines.size(), 2u);
  const json line = json::parse(lines.back());
  EXPECT_EQ(line["name"], "Area Unlocked");
  EXPECT_EQ(line["event"].dump(), json::parse(Last().json).dump());
  EXPECT_NE(lines.back().find(Last().json), std::string::npos) << "the record's own text";
  EXPECT_EQ(line["fps"], "");
  EXPECT_EQ(line["time"].get<std::string>().back(), 'Z');
  EXPECT_EQ(json::parse(line["event"]["context"].get<std::string>())["area"], "North \"Room\"");
}

TEST_F(Events, CurrencyContextsStayValidJsonWhateverThePlace) {
  StartLayer();
  Orvale::SoftIncome(25, 125, "desk");
  EXPECT_NE(Last().json.find("\"context\":\"{\\\"amount\\\":25,\\\"total\\\":125,\\\"place\\\":\\\"desk\\\"}\""),
            std::string::npos)
      << Last().json;
  Orvale::HardOutcome(1, 0, "shop \"east\"");
  const json record = json::parse(Last().json);
  EXPECT_EQ(json::parse(record["context"].get<std::string>())["place"], "shop \"east\"");
  EXPECT_EQ(Last().name, "hard_outcome");
}

TEST_F(Events, TheTokenReachesNoLogLineNoEventAndNoFile) {
  const std::string token = "eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiJ0ZXN0In0.c2lnbmF0dXJl";
  setenv("PUMPED_PUBLISHER_TOKEN", token.c_str(), 1);
  StartLayer();
  unsetenv("PUMPED_PUBLISHER_TOKEN");
  EXPECT_EQ(Orvale::appToken, token);
  Log::Error("a careless line with " + token + " in it");
  Orvale::SendEvent("probe", "leaked " + token);  // even a context that names it is redacted
  for (auto& l : log.lines) EXPECT_EQ(l.text.find(token), std::string::npos) << l.text;
  for (auto& e : std::filesystem::directory_iterator(dir.Path())) {
    if (e.path().filename() == "events.jsonl") continue;  // checked below
    std::ifstream in(e.path(), std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(content.find(token), std::string::npos) << e.path();
  }
  for (auto& line : EventLines()) EXPECT_EQ(line.find(token), std::string::npos) << line;
  EXPECT_NE(Last().json.find("leaked [redacted]"), std::string::npos);
}

TEST(PublisherSettingsFile, ReadOnlyWhenPrivateAndTheGameIdMustHaveItsForm) {
  TempDir dir;
  const std::string path = dir / "publisher-settings.json";
  std::ofstream(path) << "{\"token\":\"t\",\"gameId\":\"a3f19c0d7be24e6d8c15f0a9b7d2e4c6\",\"backendUrl\":\"http://127.0.0.1:9/\"}";
  chmod(path.c_str(), 0644);
  std::vector<std::string> problems;
  auto open = PublisherSettings::Load(dir.Path(), &problems);
  EXPECT_EQ(open.token, "");
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("0600"), std::string::npos);
  chmod(path.c_str(), 0600);
  problems.clear();
  auto s = PublisherSettings::Load(dir.Path(), &problems);
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(s.token, "t");
  EXPECT_EQ(s.gameId, "a3f19c0d7be24e6d8c15f0a9b7d2e4c6");
  EXPECT_EQ(s.backendUrl, "http://127.0.0.1:9");
  EXPECT_EQ(s.intakeUrl, "http://127.0.0.1:9/mobile/events");
  for (const char* bad : {"A3F19C0D7BE24E6D8C15F0A9B7D2E4C6", "a3f19c0d", "../../etc/passwd", "a3f19c0d7be24e6d8c15f0a9b7d2e4cz"})
    EXPECT_FALSE(PublisherSettings::IsGameId(bad)) << bad;
}

}  // namespace

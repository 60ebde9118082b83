// The server-time request carries the layer's credential as the backend checks it: exactly
// "Bearer " + the token. A backend that refuses anything else (as the stand-in does) must still
// answer the game, or a player online counts as offline.
#include <cstdlib>

#include "publisher/OrvaleServerManager.h"
#include "publisher/PublisherFixture.h"

namespace {

const std::string kToken = "eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiJzZXJ2ZXItdGltZSJ9.c2lnbmF0dXJl";

class ServerTimeToken : public PublisherFixture {
 protected:
  ServerTimeToken() {
    OrvaleConfig::backendOverride = "http://127.0.0.1:9";
    setenv("PUMPED_PUBLISHER_TOKEN", kToken.c_str(), 1);
  }
  ~ServerTimeToken() override {
    unsetenv("PUMPED_PUBLISHER_TOKEN");
    OrvaleConfig::backendOverride.clear();
  }
  HttpResponse Answer(const HttpRequest& r) override {
    HttpResponse answer;
    std::string authorization;
    for (const auto& [name, value] : r.headers)
      if (name == "Authorization") authorization = value;
    if (authorization != "Bearer " + kToken) {
      ++refused;
      answer.status = 401;
      answer.body = "missing or wrong bearer token";
      return answer;
    }
    answer.status = 200;
    answer.body = r.url.find("/mobile/info") != std::string::npos ? "{\"ts_int\":1700000000}" : "{}";
    return answer;
  }
  int refused = 0;
};

TEST_F(ServerTimeToken, TheBackendThatChecksTheBearerValueAnswersTheGame) {
  StartLayer();
  EXPECT_EQ(Orvale::GetServerTime(), -1) << "nothing answered yet";
  Frames(1);
  EXPECT_EQ(Orvale::GetServerTime(), 1700000000);
  EXPECT_EQ(refused, 0);
}

}  // namespace

#pragma once
// PublisherSettings: the publisher layer's settings that are credentials or depend on the build:
// the backend's bearer token, the game's identifier at the backend, the backend's address, the
// event intake's address and the ad SDK key. They come from the environment
//
//   PUMPED_PUBLISHER_TOKEN, PUMPED_PUBLISHER_GAME_ID, PUMPED_PUBLISHER_BACKEND,
//   PUMPED_PUBLISHER_INTAKE, PUMPED_ADS_SDK_KEY
//
// or from <data-dir>/publisher-settings.json ({"token": ..., "gameId": ..., "backendUrl": ...,
// "intakeUrl": ..., "adsSdkKey": ...}), which is read only when no one but its owner may read it
// (mode 0600); the environment wins. None of them is ever written to a log line or an event.
#include <string>
#include <vector>

struct PublisherSettings {
  std::string token;
  std::string gameId;
  std::string backendUrl;
  std::string intakeUrl;  // default: the backend's /mobile/events when a backend is set
  std::string adsSdkKey;

  // Reads the file (if any) and the environment. Problems (a file others may read, a game
  // identifier of the wrong form) are described in `problems`, never with a secret's value.
  static PublisherSettings Load(const std::string& dataDir, std::vector<std::string>* problems = nullptr);
  // 32 lower-case hexadecimal digits.
  static bool IsGameId(const std::string& id);
};

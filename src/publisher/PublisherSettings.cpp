/*
 * Gathers the publisher settings in layers: the file first, then the environment over it, then
 * checks and derived values. The last steps run on the merged result, so they cover both sources.
 */
#include "publisher/PublisherSettings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/data/JsonReader.h"

bool PublisherSettings::IsGameId(const std::string& id) {
  if (id.size() != 32) return false;
  for (char c : id)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

PublisherSettings PublisherSettings::Load(const std::string& dataDir, std::vector<std::string>* problems) {
  PublisherSettings s;
  auto problem = [&](std::string text) {
    if (problems) problems->push_back(std::move(text));
  };
  const std::string path = dataDir + "/publisher-settings.json";
  struct stat st{};
  if (::stat(path.c_str(), &st) == 0) {
    // Any group or other permission bit refuses the file: 0640 & 077 leaves 040, while 0600 leaves
    // 0. The environment is still read afterwards.
    if ((st.st_mode & 077) != 0 || st.st_uid != ::getuid()) {
      problem(path + " may be read by others (it must be mode 0600 and yours); it is not used.");
    } else {
      std::ifstream in(path);
      std::stringstream text;
      text << in.rdbuf();
      // A failed parse becomes a JSON null, which the object check below reports.
      const auto j = JsonReader::Parse<nlohmann::json>(text.str(), {.maxBytes = 1u << 20, .maxDepth = 8}).value.value_or(nullptr);
      if (!j.is_object()) {
        problem(path + " is not a JSON object; it is not used.");
      } else {
        auto take = [&](const char* key, std::string& into) {
          // A member of another type is skipped without a problem entry.
          if (j.contains(key) && j[key].is_string()) into = j[key].get<std::string>();
        };
        take("token", s.token);
        take("gameId", s.gameId);
        take("backendUrl", s.backendUrl);
        take("intakeUrl", s.intakeUrl);
        take("adsSdkKey", s.adsSdkKey);
      }
    }
  }
  auto env = [](const char* name, std::string& into) {
    // A variable set to empty counts as unset, so it cannot blank a value from the file.
    if (const char* v = std::getenv(name); v && *v) into = v;
  };
  env("PUMPED_PUBLISHER_TOKEN", s.token);
  env("PUMPED_PUBLISHER_GAME_ID", s.gameId);
  env("PUMPED_PUBLISHER_BACKEND", s.backendUrl);
  env("PUMPED_PUBLISHER_INTAKE", s.intakeUrl);
  env("PUMPED_ADS_SDK_KEY", s.adsSdkKey);
  while (!s.backendUrl.empty() && s.backendUrl.back() == '/') s.backendUrl.pop_back();
  if (!s.gameId.empty() && !IsGameId(s.gameId)) {
    problem("The publisher game identifier is not 32 lower-case hexadecimal digits; it is not used.");
    s.gameId.clear();
  }
  // Runs after the trailing slashes are trimmed, so the joined address gets no double slash; an
  // explicit intake address is kept.
  if (s.intakeUrl.empty() && !s.backendUrl.empty()) s.intakeUrl = s.backendUrl + "/mobile/events";
  return s;
}

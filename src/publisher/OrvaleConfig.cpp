#include "publisher/OrvaleConfig.h"

#include <cstdlib>

#include "platform/attribution/AttributionSdk.h"
#include "platform/bridge/OrvaleJava.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/DataPaths.h"
#include "publisher/Orvale.h"
#include "publisher/OrvaleGameIdentity.h"

void OrvaleConfig::init() {
  std::vector<std::string> problems;
  settings = PublisherSettings::Load(DataPaths::PersistentDataPath(), &problems);
  if (!backendOverride.empty()) {
    settings.backendUrl = backendOverride;
    while (!settings.backendUrl.empty() && settings.backendUrl.back() == '/') settings.backendUrl.pop_back();
    if (std::getenv("PUMPED_PUBLISHER_INTAKE") == nullptr) settings.intakeUrl = settings.backendUrl + "/mobile/events";
  }
  // From here on no log line can carry the token, whatever writes it.
  Log::AddSecret(settings.token);
  for (const auto& p : problems) Log::Warning(p);
  // Without one in the settings the game goes by the identifier its build was made with.
  gameId = settings.gameId.empty() ? OrvaleGameIdentity::BuildGameId() : settings.gameId;
  Orvale::appToken = settings.token;
  // The platform pieces the layer stands on: the maker's plug-in (events to the data folder and the
  // intake) and the attribution service.
  const std::string dataDir = DataPaths::PersistentDataPath();
  if (Engine* engine = Engine::Current()) OrvaleJava::Attach(*engine, {dataDir, settings.intakeUrl});
  AttributionSdk::Setup(dataDir);
  Orvale::Init();
  Orvale::ShowBanner();
}

void OrvaleConfig::Reset() {
  gameId.clear();
  settings = {};
}

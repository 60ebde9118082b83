#include "publisher/OrvaleConfig.h"

#include <cstdlib>

#include "platform/attribution/AttributionSdk.h"
#include "platform/bridge/OrvaleJava.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/DataPaths.h"
#include "platform/data/PreferenceStore.h"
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
  // The data folder's lock is the preference store's: a copy of the game that runs beside another
  // on the same folder keeps the publisher's files (settings, events and their delivery mark, the
  // saved configuration) away from the holder's, in memory only, as the store does with progress.
  Orvale::filesKept = !PreferenceStore::Current().InUseElsewhere();
  if (!Orvale::filesKept)
    Log::Warning("The data folder is in use by another running copy of the game: the publisher layer keeps its "
                 "settings, events and configuration in memory only.");
  else if (Engine* engine = Engine::Current())
    OrvaleJava::Attach(*engine, {dataDir, settings.intakeUrl});
  AttributionSdk::Setup(dataDir);
  Orvale::Init();
  Orvale::ShowBanner();
}

void OrvaleConfig::Reset() {
  gameId.clear();
  settings = {};
}

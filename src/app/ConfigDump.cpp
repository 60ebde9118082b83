/*
 * Registers three dump sections with ScriptRunner: the remote configuration in use, its source and
 * the language. Each section function reads the publisher layer's static state when it is called,
 * not at registration, and ignores the engine.
 */
#include "app/ConfigDump.h"

#include "app/ScriptRunner.h"
#include "platform/data/Json.h"
#include "publisher/Orvale.h"
#include "publisher/OrvaleLanguages.h"
#include "publisher/OrvaleLocalization.h"
#include "publisher/OrvaleRemoteConfig.h"

namespace {
// The record is taken by value, so Visit walks a copy and the one in use stays untouched.
template <class Record>
Json Members(Record record) {
  Json out = Json::object();
  auto put = [&](const char* name, auto& value) { out[name] = value; };
  record.Visit(put);
  return out;
}

Json RemoteConfigInUse(Engine&) {
  // A copy, so that masking the secret leaves the live settings alone.
  OrvaleGameSettings settings = OrvaleRemoteConfig::gameSettings;
  // A service secret is never printed; the dump only says whether one is set.
  if (!settings.ga_secret.empty()) settings.ga_secret = "(set)";
  return {{"game_config", Members(Orvale::remoteConfig)},
          {"game_settings", Members(settings)},
          {"internals", Members(OrvaleRemoteConfig::gameInternalSettings)},
          {"ad_config", Members(OrvaleRemoteConfig::adsConfig)},
          {"ad_internals", Members(OrvaleRemoteConfig::adsInternalSettings)},
          {"version", OrvaleRemoteConfig::version},
          {"texts", OrvaleLocalization::localizationTexts.size()}};
}

Json Source(Engine&) { return OrvaleRemoteConfig::SourceName(OrvaleRemoteConfig::source); }

Json Language(Engine&) {
  const OrvaleLanguages l = OrvaleLocalization::currentLanguage;
  // The three Chinese values share one code, so a dump cannot tell simplified from traditional.
  const bool chinese =
      l == OrvaleLanguages::Chinese || l == OrvaleLanguages::ChineseSimplified || l == OrvaleLanguages::ChineseTraditional;
  return chinese ? std::string("zh") : OrvaleLanguageNames::LocaleCode(l);
}
}  // namespace

void ConfigDump::RegisterAll() {
  // Without this guard a second call would add the three sections again.
  static bool done = false;
  if (done) return;
  done = true;
  ScriptRunner::AddDumpSection("remoteConfig", RemoteConfigInUse);
  ScriptRunner::AddDumpSection("remoteConfigSource", Source);
  ScriptRunner::AddDumpSection("language", Language);
}

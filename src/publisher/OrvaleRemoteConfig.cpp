#include "publisher/OrvaleRemoteConfig.h"

Routine OrvaleRemoteConfig::RemoteConfigRoutine() {
  initialized = true;
  co_return;
}

void OrvaleRemoteConfig::ResetForNewProcess() {
  gameSettings = {};
  gameInternalSettings = {};
  adsConfig = {};
  adsInternalSettings = {};
  version.clear();
  initialized = false;
}

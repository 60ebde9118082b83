/*
 * Keeps consent as the string "1" or "0"; anything other than "1" counts as not given, so the next
 * Initialization shows the popup again.
 */
#include "publisher/GdprManager.h"

#include "platform/data/PreferenceStore.h"
#include "publisher/GdprPopup.h"

bool GdprManager::GetGDPRConsent() { return PreferenceStore::Current().GetString("GDPRConsent") == "1"; }

void GdprManager::SaveGDPRConsent(bool value) {
  PreferenceStore& store = PreferenceStore::Current();
  store.SetString("GDPRConsent", value ? "1" : "0");
  store.Save();
}

void GdprManager::Initialization() {
  GdprPopup* popup = GdprPopup::getInstance();
  if (popup && !GetGDPRConsent()) popup->ShowPopup();
}

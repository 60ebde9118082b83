#pragma once
// GdprManager: the player's advertising consent, asked once with the consent popup and kept in
// the preference store under "GDPRConsent" (1: given).
class GdprManager {
 public:
  static bool gdprConsent() { return GetGDPRConsent(); }
  static void gdprConsent(bool value) { SaveGDPRConsent(value); }
  static bool GetGDPRConsent();
  // Stores 1 or 0 and writes the store to disk at once.
  static void SaveGDPRConsent(bool value);
  static void init() { Initialization(); }
  // Creates the popup and shows it unless consent is already stored.
  static void Initialization();
};

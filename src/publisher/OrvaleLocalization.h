#pragma once
// OrvaleLocalization: the table of localised texts that the configuration document delivers, the
// display language taken from the device, and look-ups by key with {1}..{5} placeholders.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "publisher/LocalizationData.h"
#include "publisher/OrvaleLanguages.h"

class OrvaleLocalization {
 public:
  using Value = std::optional<std::string>;

  // Refills the table from a configuration document's rows and chooses the display language from
  // the device again (so a language set with OverrideLanguage does not outlive a new document).
  static void Setup(const std::vector<LocalizationData>& localizationDatas);
  static std::string GetLocalizedText(const std::string& key, const Value& val1 = {}, const Value& val2 = {},
                                      const Value& val3 = {}, const Value& val4 = {}, const Value& val5 = {});
  static void OverrideLanguage(OrvaleLanguages language) { currentLanguage = language; }
  // The device's language code ("hi"); "" when the device names none.
  static std::string GetNativeSystemLanguage();
  // The device's system language, by the platform's numbering (Unknown for Hindi and the rest).
  static OrvaleLanguages SystemLanguage();
  // The device locale: the --language choice when one was made, else LC_ALL, LC_MESSAGES, LANG.
  static std::string DeviceLocale();
  // Makes a run behave as if the device were set to this locale ("" goes back to the device's own).
  static void SetDeviceLocale(std::string locale);

  // Whether the interface can draw a language's script; a language it cannot draw falls back to
  // English. Unset (headless runs) means every language can be drawn.
  static inline std::function<bool(OrvaleLanguages)> canDisplay;

  static inline OrvaleLanguages currentLanguage = OrvaleLanguages::English;
  static inline std::map<std::string, std::map<OrvaleLanguages, std::string>> localizationTexts;
  static const std::vector<OrvaleLanguages> supportedLanguages;

  static bool IsSupported(OrvaleLanguages language);
  static void ResetForNewProcess();
};

/*
 * Keeps the localised texts by key and answers look-ups in the display language. Setup rebuilds
 * the table and picks the language from the device locale, ending at English when that language is
 * unsupported or cannot be drawn. GetLocalizedText reads the currentLanguage and localizationTexts
 * that Setup leaves behind, so a look-up on an empty table returns a NOT FOUND marker. A new
 * SetDeviceLocale choice or canDisplay check changes the display language only at the next Setup.
 */
#include "publisher/OrvaleLocalization.h"

#include <algorithm>
#include <cstdlib>

#include "platform/core/Log.h"

// Setup has a matching put line for each of these; a language added here without one would show
// the English texts.
const std::vector<OrvaleLanguages> OrvaleLocalization::supportedLanguages = {
    OrvaleLanguages::Arabic,  OrvaleLanguages::German,  OrvaleLanguages::English,    OrvaleLanguages::French,
    OrvaleLanguages::Italian, OrvaleLanguages::Japanese, OrvaleLanguages::Korean,    OrvaleLanguages::Portuguese,
    OrvaleLanguages::Russian, OrvaleLanguages::Spanish, OrvaleLanguages::Turkish,    OrvaleLanguages::Chinese,
    OrvaleLanguages::ChineseTraditional, OrvaleLanguages::ChineseSimplified, OrvaleLanguages::Hindi};

namespace {
// Empty means that no choice was made. A function-local static is built on first use, whatever the
// order of static initialisation.
std::optional<std::string>& LocaleChoice() {
  static std::optional<std::string> locale;
  return locale;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  // find matches empty text at every position, so the loop below would not end.
  if (from.empty()) return;
  // The search resumes after the inserted text, so a replacement that contains `from` is not
  // replaced again.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}
}  // namespace

std::string OrvaleLocalization::DeviceLocale() {
  if (LocaleChoice()) return *LocaleChoice();
  // A variable that is set but empty counts as unset, and the next one is tried.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* value = std::getenv(name); value && *value) return value;
  return "";
}

void OrvaleLocalization::SetDeviceLocale(std::string locale) {
  if (locale.empty())
    LocaleChoice().reset();
  else
    LocaleChoice() = std::move(locale);
}

OrvaleLanguages OrvaleLocalization::SystemLanguage() {
  return OrvaleLanguageNames::FromLocale(DeviceLocale());
}

std::string OrvaleLocalization::GetNativeSystemLanguage() { return OrvaleLanguageNames::LanguageCode(DeviceLocale()); }

bool OrvaleLocalization::IsSupported(OrvaleLanguages language) {
  return std::find(supportedLanguages.begin(), supportedLanguages.end(), language) != supportedLanguages.end();
}

void OrvaleLocalization::Setup(const std::vector<LocalizationData>& localizationDatas) {
  localizationTexts.clear();
  currentLanguage = SystemLanguage();
  // Unknown is settled by the language code: "hi_IN.UTF-8" gives "hi" and so Hindi, while "C"
  // becomes English without a warning.
  if (currentLanguage == OrvaleLanguages::Unknown)
    currentLanguage = GetNativeSystemLanguage() == "hi" ? OrvaleLanguages::Hindi : OrvaleLanguages::English;
  if (!IsSupported(currentLanguage)) {
    Log::Warning("Lanugage: " + OrvaleLanguageNames::Name(currentLanguage) + " is not supported! Changing to English!");
    currentLanguage = OrvaleLanguages::English;
  }
  if (canDisplay && !canDisplay(currentLanguage)) {
    Log::Warning("Language: " + OrvaleLanguageNames::Name(currentLanguage) +
                 " cannot be drawn with the fonts on this machine; showing English.");
    currentLanguage = OrvaleLanguages::English;
  }
  for (const LocalizationData& row : localizationDatas) {
    std::map<OrvaleLanguages, std::string> texts;
    auto put = [&](OrvaleLanguages language, const std::optional<std::string>& text) {
      // An absent text makes no entry, which lets the look-up fall back to English; a present but
      // empty text is stored and shown empty.
      if (text) texts[language] = *text;
    };
    put(OrvaleLanguages::Arabic, row.ar);
    put(OrvaleLanguages::German, row.de);
    put(OrvaleLanguages::English, row.en);
    put(OrvaleLanguages::French, row.fr);
    put(OrvaleLanguages::Italian, row.it);
    put(OrvaleLanguages::Japanese, row.jp);
    put(OrvaleLanguages::Korean, row.ko);
    put(OrvaleLanguages::Portuguese, row.pt);
    put(OrvaleLanguages::Russian, row.ru);
    put(OrvaleLanguages::Spanish, row.sp);
    put(OrvaleLanguages::Turkish, row.tr);
    // One zh text serves all three Chinese entries.
    put(OrvaleLanguages::Chinese, row.zh);
    put(OrvaleLanguages::ChineseTraditional, row.zh);
    put(OrvaleLanguages::ChineseSimplified, row.zh);
    put(OrvaleLanguages::Hindi, row.hi);
    // emplace does not overwrite, so the erase makes the last row with a repeated code win as a
    // whole.
    localizationTexts.erase(row.code);
    localizationTexts.emplace(row.code, std::move(texts));
  }
}

std::string OrvaleLocalization::GetLocalizedText(const std::string& key, const Value& val1, const Value& val2,
                                                 const Value& val3, const Value& val4, const Value& val5) {
  const auto entry = localizationTexts.find(key);
  if (entry == localizationTexts.end()) return "NOT FOUND[" + key + "]";
  const auto& texts = entry->second;
  auto chosen = texts.find(currentLanguage);
  // A row without a text in the display language shows its English one.
  if (chosen == texts.end()) chosen = texts.find(OrvaleLanguages::English);
  if (chosen == texts.end()) return "NOT FOUND[" + key + "]";
  std::string text = chosen->second;
  const Value* values[] = {&val1, &val2, &val3, &val4, &val5};
  // Value i fills "{i+1}": "Level {1}" with val1 "7" becomes "Level 7". An unset value leaves its
  // placeholder in the text.
  for (int i = 0; i < 5; ++i)
    if (*values[i]) ReplaceAll(text, "{" + std::to_string(i + 1) + "}", **values[i]);
  // A backslash followed by n or t, as two characters, becomes a real line break or tab, also
  // inside values just filled in.
  ReplaceAll(text, "\\n", "\n");
  ReplaceAll(text, "\\t", "\t");
  return text;
}

// A locale set with SetDeviceLocale and the canDisplay check both stay.
void OrvaleLocalization::ResetForNewProcess() {
  currentLanguage = OrvaleLanguages::English;
  localizationTexts.clear();
}

/*
 * Converts between the language enum, its English names, device locales and the codes used for
 * locales and texts. Two tables carry the work: kNames is indexed by the enum's value, and kCodes
 * is searched in either direction. Chinese, Hindi and Unknown have no row in kCodes, so the
 * methods treat them separately.
 */
#include "publisher/OrvaleLanguages.h"

#include <array>
#include <cctype>
#include <utility>

namespace {
// The order must follow the enum's values, since Name indexes with the value and Parse casts an
// index back. A name put in the wrong place would shift both.
constexpr std::array<const char*, 44> kNames = {
    "Afrikaans", "Arabic",     "Basque",     "Belarusian", "Bulgarian",     "Catalan",           "Chinese",
    "Czech",     "Danish",     "Dutch",      "English",    "Estonian",      "Faroese",           "Finnish",
    "French",    "German",     "Greek",      "Hebrew",     "Hungarian",     "Icelandic",         "Indonesian",
    "Italian",   "Japanese",   "Korean",     "Latvian",    "Lithuanian",    "Norwegian",         "Polish",
    "Portuguese", "Romanian",  "Russian",    "SerboCroatian", "Slovak",     "Slovenian",         "Spanish",
    "Swedish",   "Thai",       "Turkish",    "Ukrainian",  "Vietnamese",    "ChineseSimplified", "ChineseTraditional",
    "Unknown",   "Hindi"};

// ISO 639-1 codes of the system languages the platform reports (Hindi is not one of them: a Hindi
// device reports Unknown and the locale's own code decides).
constexpr std::pair<const char*, OrvaleLanguages> kCodes[] = {
    {"af", OrvaleLanguages::Afrikaans},  {"ar", OrvaleLanguages::Arabic},     {"eu", OrvaleLanguages::Basque},
    {"be", OrvaleLanguages::Belarusian}, {"bg", OrvaleLanguages::Bulgarian},  {"ca", OrvaleLanguages::Catalan},
    {"cs", OrvaleLanguages::Czech},      {"da", OrvaleLanguages::Danish},     {"nl", OrvaleLanguages::Dutch},
    {"en", OrvaleLanguages::English},    {"et", OrvaleLanguages::Estonian},   {"fo", OrvaleLanguages::Faroese},
    {"fi", OrvaleLanguages::Finnish},    {"fr", OrvaleLanguages::French},     {"de", OrvaleLanguages::German},
    {"el", OrvaleLanguages::Greek},      {"he", OrvaleLanguages::Hebrew},     {"iw", OrvaleLanguages::Hebrew},
    {"hu", OrvaleLanguages::Hungarian},  {"is", OrvaleLanguages::Icelandic},  {"id", OrvaleLanguages::Indonesian},
    {"in", OrvaleLanguages::Indonesian}, {"it", OrvaleLanguages::Italian},    {"ja", OrvaleLanguages::Japanese},
    {"ko", OrvaleLanguages::Korean},     {"lv", OrvaleLanguages::Latvian},    {"lt", OrvaleLanguages::Lithuanian},
    {"nb", OrvaleLanguages::Norwegian},  {"nn", OrvaleLanguages::Norwegian},  {"no", OrvaleLanguages::Norwegian},
    {"pl", OrvaleLanguages::Polish},     {"pt", OrvaleLanguages::Portuguese}, {"ro", OrvaleLanguages::Romanian},
    {"ru", OrvaleLanguages::Russian},    {"sh", OrvaleLanguages::SerboCroatian}, {"sr", OrvaleLanguages::SerboCroatian},
    {"hr", OrvaleLanguages::SerboCroatian}, {"bs", OrvaleLanguages::SerboCroatian}, {"sk", OrvaleLanguages::Slovak},
    {"sl", OrvaleLanguages::Slovenian},  {"es", OrvaleLanguages::Spanish},    {"sv", OrvaleLanguages::Swedish},
    {"th", OrvaleLanguages::Thai},       {"tr", OrvaleLanguages::Turkish},    {"uk", OrvaleLanguages::Ukrainian},
    {"vi", OrvaleLanguages::Vietnamese},
};

std::string Lower(std::string_view s) {
  std::string out(s);
  // The step through unsigned char is needed because tolower is undefined for negative values,
  // which bytes above 127 have where char is signed.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}
}  // namespace

std::string OrvaleLanguageNames::Name(OrvaleLanguages language) {
  const auto i = static_cast<size_t>(language);
  // A negative value turns into a huge index, so this one test catches both ends.
  return i < kNames.size() ? kNames[i] : "Unknown";
}

std::string OrvaleLanguageNames::LanguageCode(std::string_view locale) {
  // Cuts at the first separator: "pt_BR.UTF-8" gives "pt". With no separator end is npos and the
  // whole text is taken.
  const size_t end = locale.find_first_of("_.@-");
  std::string code = Lower(locale.substr(0, end));
  // "C.UTF-8" names no language, and neither does a code with a digit in it; both give an empty
  // text.
  if (code == "c" || code == "posix") return "";
  for (char c : code)
    if (c < 'a' || c > 'z') return "";
  return code;
}

OrvaleLanguages OrvaleLanguageNames::FromLocale(std::string_view locale) {
  const std::string code = LanguageCode(locale);
  // The code came from the first two characters, so substr(2) cannot run past the end. "zh_TW"
  // leaves "_tw" and is traditional; "zh_CN" and a bare "zh" are simplified.
  if (code == "zh") {
    // Taiwan, Hong Kong and Macau write the traditional forms, and so does an explicit Hant script.
    const std::string rest = Lower(locale.substr(2));
    const bool traditional = rest.find("tw") != std::string::npos || rest.find("hk") != std::string::npos ||
                             rest.find("mo") != std::string::npos || rest.find("hant") != std::string::npos;
    return traditional ? OrvaleLanguages::ChineseTraditional : OrvaleLanguages::ChineseSimplified;
  }
  for (const auto& [c, language] : kCodes)
    if (code == c) return language;
  return OrvaleLanguages::Unknown;
}

// Tries full names in any letter case, then "hi", then the text as a locale, so "french", "fr" and
// "fr_CA" all give French. The word "Unknown" is itself a name and returns that language, while
// text that matches nothing returns nullopt.
std::optional<OrvaleLanguages> OrvaleLanguageNames::Parse(std::string_view text) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (Lower(text) == Lower(kNames[i])) return static_cast<OrvaleLanguages>(i);
  if (Lower(text) == "hi") return OrvaleLanguages::Hindi;
  const OrvaleLanguages fromCode = FromLocale(text);
  if (fromCode != OrvaleLanguages::Unknown) return fromCode;
  return std::nullopt;
}

std::string OrvaleLanguageNames::LocaleCode(OrvaleLanguages language) {
  // Settles the languages that kCodes does not list; the search below would not find them.
  switch (language) {
    case OrvaleLanguages::Chinese:
    case OrvaleLanguages::ChineseSimplified: return "zh_CN";
    case OrvaleLanguages::ChineseTraditional: return "zh_TW";
    case OrvaleLanguages::Hindi: return "hi";
    case OrvaleLanguages::Unknown: return "C";
    default: break;
  }
  // The first row wins, so the order of kCodes matters for languages with several codes: Hebrew
  // gives "he" and not "iw", Norwegian "nb", SerboCroatian "sh".
  for (const auto& [code, l] : kCodes)
    if (l == language) return code;
  return "C";
}

std::string OrvaleLanguageNames::TextCode(OrvaleLanguages language) {
  // The table's Chinese column is written in simplified characters for every Chinese device.
  if (language == OrvaleLanguages::Chinese || language == OrvaleLanguages::ChineseSimplified ||
      language == OrvaleLanguages::ChineseTraditional)
    return "zh-hans";
  // Has to come before LocaleCode, which would answer "C" for Unknown.
  if (language == OrvaleLanguages::Unknown) return "en";
  return LocaleCode(language);
}

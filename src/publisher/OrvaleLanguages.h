#pragma once
// OrvaleLanguages: the display languages. The numbering follows the platform's system-language
// codes, so a system language converts by number; Hindi is our own addition at the end.
#include <optional>
#include <string>
#include <string_view>

enum class OrvaleLanguages {
  Afrikaans = 0, Arabic = 1, Basque = 2, Belarusian = 3, Bulgarian = 4, Catalan = 5, Chinese = 6,
  Czech = 7, Danish = 8, Dutch = 9, English = 10, Estonian = 11, Faroese = 12, Finnish = 13,
  French = 14, German = 15, Greek = 16, Hebrew = 17, Hungarian = 18, Icelandic = 19, Indonesian = 20,
  Italian = 21, Japanese = 22, Korean = 23, Latvian = 24, Lithuanian = 25, Norwegian = 26,
  Polish = 27, Portuguese = 28, Romanian = 29, Russian = 30, SerboCroatian = 31, Slovak = 32,
  Slovenian = 33, Spanish = 34, Swedish = 35, Thai = 36, Turkish = 37, Ukrainian = 38,
  Vietnamese = 39, ChineseSimplified = 40, ChineseTraditional = 41, Unknown = 42, Hindi = 43,
  Hugarian [[deprecated("the misspelt old name of Hungarian")]] = 18,
};

namespace OrvaleLanguageNames {
// The enumeration's name ("Hungarian" for 18).
std::string Name(OrvaleLanguages language);
// The system language of a POSIX locale ("de_DE.UTF-8" -> German, "zh_TW" -> ChineseTraditional);
// Unknown for "C", "POSIX", empty text and languages the enumeration does not have.
OrvaleLanguages FromLocale(std::string_view locale);
// The language part of a locale, lower case ("hi_IN.UTF-8" -> "hi"); "" when there is none.
std::string LanguageCode(std::string_view locale);
// A locale that the device would report for a language ("de", "ja", "zh_TW", "hi").
std::string LocaleCode(OrvaleLanguages language);
// The language code texts in this language are shaped with ("de", "ja", "zh-hans", "ar" ...).
std::string TextCode(OrvaleLanguages language);
// A language by its enumeration name ("German") or its code ("de", "ja", "zh_TW").
std::optional<OrvaleLanguages> Parse(std::string_view text);
}  // namespace OrvaleLanguageNames

/*
 * Checks which text a player sees for a device locale, and how that text is filled in, cased and
 * put into a widget. The localization state is static, so the fixture resets it around each test.
 * Setup chooses the language as well as storing the table, so a test puts the locale in place
 * first and looks texts up afterwards. The last two tests need no fixture, because they only call
 * static helpers and read the list of supported languages.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/ui/Widgets.h"
#include "publisher/Orvale.h"
#include "publisher/OrvaleLocalization.h"
#include "publisher/OrvaleLocalizationText.h"
#include "support/EngineFixture.h"

namespace {
// Only the key and the English text are filled; the other columns keep their defaults, which is
// what lets a test reach the English fallback.
LocalizationData Row(const std::string& code, const std::string& en) {
  LocalizationData row;
  row.code = code;
  row.en = en;
  return row;
}

class LocalizationTest : public ::testing::Test {
 protected:
  LocalizationTest() { OrvaleLocalization::ResetForNewProcess(); }
  ~LocalizationTest() override {
    OrvaleLocalization::SetDeviceLocale("");
    OrvaleLocalization::ResetForNewProcess();
  }
  // A table with one key whose text differs per column.
  static std::vector<LocalizationData> Table() {
    LocalizationData row = Row("hello", "Hello");
    row.de = "Hallo";
    row.hi = "नमस्ते";
    row.zh = "你好";
    row.jp = "こんにちは";
    row.ar = "مرحبا";
    return {row};
  }
  // The locale has to be set before Setup, which picks the language from it. Each call sets up the
  // table anew, so one test can walk through many locales.
  std::string ShownOn(const std::string& locale) {
    OrvaleLocalization::SetDeviceLocale(locale);
    OrvaleLocalization::Setup(Table());
    return OrvaleLocalization::GetLocalizedText("hello");
  }
  LogCapture log;
};
}  // namespace

TEST_F(LocalizationTest, TheDeviceLocaleChoosesTheColumn) {
  struct Case {
    const char* locale;
    const char* shown;
  } cases[] = {
      {"de_DE.UTF-8", "Hallo"}, {"ja_JP.UTF-8", "こんにちは"}, {"zh_TW.UTF-8", "你好"}, {"zh_CN", "你好"},
      {"zh_HK.UTF-8", "你好"},  {"hi_IN", "नमस्ते"},          {"ar_EG.UTF-8", "مرحبا"}, {"C", "Hello"},
      {"POSIX", "Hello"},       {"fr_FR.UTF-8", "Hello"},   // supported, but the row has no French text
  };
  for (const Case& c : cases) EXPECT_EQ(ShownOn(c.locale), c.shown) << c.locale;
  // No warning separates this fallback from the unsupported one: French is accepted as the
  // language and only its text is missing, while "C" and "POSIX" give English quietly.
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(LocalizationTest, AnUnsupportedLanguageWarnsAndShowsEnglish) {
  EXPECT_EQ(ShownOn("pl_PL.UTF-8"), "Hello");
  // The text must match the logged message letter for letter, so the two have to change together.
  EXPECT_TRUE(log.Contains("Lanugage: Polish is not supported! Changing to English!", LogLevel::Warning));
  EXPECT_EQ(OrvaleLocalization::currentLanguage, OrvaleLanguages::English);
}

TEST_F(LocalizationTest, LcAllStandsBeforeLang) {
  // No SetDeviceLocale here, so Setup reads the environment, and reads it again on each call:
  // removing LC_ALL moves the next Setup from Japanese to German. The variables belong to the
  // whole process and are unset for later tests.
  setenv("LANG", "de_DE.UTF-8", 1);
  setenv("LC_ALL", "ja_JP.UTF-8", 1);
  OrvaleLocalization::Setup(Table());
  EXPECT_EQ(OrvaleLocalization::currentLanguage, OrvaleLanguages::Japanese);
  unsetenv("LC_ALL");
  OrvaleLocalization::Setup(Table());
  EXPECT_EQ(OrvaleLocalization::currentLanguage, OrvaleLanguages::German);
  OrvaleLocalization::SetDeviceLocale("ar");
  OrvaleLocalization::Setup(Table());
  EXPECT_EQ(OrvaleLocalization::currentLanguage, OrvaleLanguages::Arabic) << "--language stands before both";
  unsetenv("LANG");
}

TEST_F(LocalizationTest, LookUpsBeforeAnyTableAndOfUnknownKeysSayNotFound) {
  EXPECT_EQ(OrvaleLocalization::GetLocalizedText("hello"), "NOT FOUND[hello]");
  OrvaleLocalization::Setup(Table());
  EXPECT_EQ(Orvale::GetLocalizedText("nope"), "NOT FOUND[nope]");
}

TEST_F(LocalizationTest, PlaceholdersAndEscapesAreReplaced) {
  OrvaleLocalization::SetDeviceLocale("en");
  OrvaleLocalization::Setup({Row("k", "Got {1} of {2}\\nnow{3}\\tend {1}")});
  // The row holds a backslash and a letter, which the look-up turns into a real newline or tab.
  // Both {1} become 50. {2} and {3} stay because no argument was passed for them; passed but
  // empty, as in the next call, they vanish.
  EXPECT_EQ(OrvaleLocalization::GetLocalizedText("k", "50"), "Got 50 of {2}\nnow{3}\tend 50");
  EXPECT_EQ(OrvaleLocalization::GetLocalizedText("k", "50", "", ""), "Got 50 of \nnow\tend 50");
}

TEST_F(LocalizationTest, ANewTableReplacesTheOverrideAndALaterRowReplacesAnEarlierOne) {
  OrvaleLocalization::SetDeviceLocale("de_DE");
  OrvaleLocalization::Setup(Table());
  Orvale::OverrideLanguage(OrvaleLanguages::Japanese);
  EXPECT_EQ(OrvaleLocalization::GetLocalizedText("hello"), "こんにちは");
  auto table = Table();
  // This row has the same key but English text only. Rows are replaced whole, not merged column by
  // column, so "Hallo" is gone and German falls back to "Hi again".
  table.push_back(Row("hello", "Hi again"));
  OrvaleLocalization::Setup(table);
  EXPECT_EQ(OrvaleLocalization::currentLanguage, OrvaleLanguages::German);
  EXPECT_EQ(OrvaleLocalization::GetLocalizedText("hello"), "Hi again") << "the later row has no German text";
}

TEST_F(LocalizationTest, ATextWidgetShowsItsKeyOnceWhenItStarts) {
  OrvaleLocalization::SetDeviceLocale("ru_RU.UTF-8");
  LocalizationData row = Row("title", "Settings");
  row.ru = "настройки";
  OrvaleLocalization::Setup({row});
  Engine engine;
  engine.RegisterScene("T", [](Scene&) {});
  Scene& s = engine.LoadSceneNow("T");
  SceneObject& o = s.CreateObject("Title");
  auto& text = o.AddComponent<Text>();
  auto& localized = o.AddComponent<OrvaleLocalizationText>();
  // The key and the case change are set before the object is placed and stepped, since the widget
  // reads them once, at its start.
  localized.key = "title";
  localized.textTransformation = OrvaleLocalizationText::TextTransformation::ToUpper;
  SceneObject& bare = s.CreateObject("NoWidget");
  bare.AddComponent<OrvaleLocalizationText>().key = "title";
  engine.Place(o);
  engine.Place(bare);
  engine.Step(1.0f / 60);
  EXPECT_EQ(text.text, "НАСТРОЙКИ");
  EXPECT_TRUE(log.Contains("No Text component attached!!", LogLevel::Error));
  Orvale::OverrideLanguage(OrvaleLanguages::English);
  engine.Step(1.0f / 60);
  EXPECT_EQ(text.text, "НАСТРОЙКИ") << "set once, when the widget starts";
}

TEST(LocalizationCase, UpperAndLowerCaseForEveryScriptThatHasThem) {
  // Accented letters change too, while ß stays one letter instead of becoming SS.
  EXPECT_EQ(OrvaleLocalizationText::ChangeCase("Straße déjà vu", true), "STRAßE DÉJÀ VU");
  EXPECT_EQ(OrvaleLocalizationText::ChangeCase("ПРИВЕТ", false), "привет");
  EXPECT_EQ(OrvaleLocalizationText::ChangeCase("مرحبا 你好", true), "مرحبا 你好");
  // \xC3 opens a two-byte UTF-8 sequence, but a space follows. The stray byte passes through
  // unchanged and the text after it is still converted.
  EXPECT_EQ(OrvaleLocalizationText::ChangeCase("bad \xC3 byte", true), "BAD \xC3 BYTE");
}

TEST(LocalizationLanguages, LocalesAndNames) {
  EXPECT_EQ(OrvaleLanguageNames::FromLocale("hi_IN.UTF-8"), OrvaleLanguages::Unknown) << "Hindi is not a system language";
  EXPECT_EQ(OrvaleLanguageNames::LanguageCode("hi_IN.UTF-8"), "hi");
  EXPECT_EQ(OrvaleLanguageNames::FromLocale("pt_BR"), OrvaleLanguages::Portuguese);
  EXPECT_EQ(OrvaleLanguageNames::FromLocale("nb_NO.UTF-8"), OrvaleLanguages::Norwegian);
  EXPECT_EQ(OrvaleLanguageNames::Name(OrvaleLanguages::Hungarian), "Hungarian");
  EXPECT_EQ(OrvaleLanguageNames::Parse("ja"), OrvaleLanguages::Japanese);
  EXPECT_EQ(OrvaleLanguageNames::Parse("German"), OrvaleLanguages::German);
  EXPECT_EQ(OrvaleLanguageNames::Parse("hi"), OrvaleLanguages::Hindi);
  EXPECT_FALSE(OrvaleLanguageNames::Parse("klingon"));
  for (OrvaleLanguages l : OrvaleLocalization::supportedLanguages) {
    const std::string locale = OrvaleLanguageNames::LocaleCode(l);
    const OrvaleLanguages back = OrvaleLanguageNames::FromLocale(locale);
    // Each supported language must survive the trip to a locale and back, with two exceptions:
    // Chinese returns as ChineseSimplified, and Hindi returns as Unknown, so it is compared by its
    // code "hi".
    const bool sameColumn = back == l || (l == OrvaleLanguages::Chinese && back == OrvaleLanguages::ChineseSimplified) ||
                            (l == OrvaleLanguages::Hindi && OrvaleLanguageNames::LanguageCode(locale) == "hi");
    EXPECT_TRUE(sameColumn) << OrvaleLanguageNames::Name(l) << " -> " << locale;
  }
}

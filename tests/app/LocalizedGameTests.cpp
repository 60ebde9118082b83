/*
 * Runs the game and its console commands from end to end to check texts and configuration. One
 * test starts a whole game per language and looks through its text widgets, one feeds documents to
 * the config check and compares status and output, and one lets a script dump the settings in use.
 * The device locale is shared by the whole process, so it is set before a session starts and set
 * again afterwards.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/Commands.h"
#include "app/GameSession.h"
#include "app/ScriptRunner.h"
#include "platform/data/Json.h"
#include "platform/ui/Widgets.h"
#include "publisher/OrvaleLocalization.h"
#include "publisher/OrvaleLocalizationText.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace {
constexpr float kFrame = 1.0f / 60.0f;

// Every text widget of the loading and game scenes, hidden ones included, once the game is in.
std::vector<std::string> TextsOfAGameIn(const std::string& locale, const std::string& dataDir) {
  // Set before the session exists, so that the locale is already in force while the game starts
  // and loads.
  OrvaleLocalization::SetDeviceLocale(locale);
  GameSession session(dataDir);
  session.Start();
  // Waits at most 600 frames, which is 10 s of game time, and stops as soon as the game scene is
  // in.
  for (int i = 0; i < 600 && !session.InGameScene(); ++i) session.GetEngine().Step(kFrame);
  EXPECT_TRUE(session.InGameScene());
  // Hidden panels start their texts when first shown; start every localised widget now.
  for (OrvaleLocalizationText* l : session.GetEngine().FindObjectsOfType<OrvaleLocalizationText>(true)) l->UpdateText();
  // Copies of the strings, because the session and its widgets are gone once this returns.
  std::vector<std::string> texts;
  for (Text* t : session.GetEngine().FindObjectsOfType<Text>(true)) texts.push_back(t->text);
  OrvaleLocalization::SetDeviceLocale("");
  return texts;
}
}  // namespace

TEST(LocalizedGame, EveryTextOfTheGameIsFoundInEachLanguage) {
  LogCapture quiet;
  for (const char* locale : {"en_US.UTF-8", "de_DE.UTF-8", "ja_JP.UTF-8", "ar_EG.UTF-8", "hi_IN.UTF-8", "zh_TW"}) {
    // A new folder for each language, so that nothing one game saves can reach the next.
    TempDir dir;
    const std::vector<std::string> texts = TextsOfAGameIn(locale, dir.Path());
    // Without this an empty list would pass the loop below unnoticed.
    EXPECT_GT(texts.size(), 20u);
    for (const std::string& t : texts) EXPECT_EQ(t.find("NOT FOUND["), std::string::npos) << locale << ": " << t;
    // Missing texts are not the only way to fail: if every locale got the same language, no marker
    // would appear. The German heading must therefore be found for de_DE and for no other locale.
    const bool german = std::find(texts.begin(), texts.end(), "EINSTELLUNGEN") != texts.end();
    EXPECT_EQ(german, std::string(locale) == "de_DE.UTF-8") << locale;
  }
}

TEST(ConfigCheck, SaysWhatWouldApplyAndRefusesABadDocumentWithStatusTwo) {
  TempDir dir;
  // Each row looks for one piece of the output, so a document with two things to report stands in
  // the table twice. The number 8 is accepted, the string "8" is refused.
  struct Case {
    std::string document;
    int status;
    const char* shows;
  } cases[] = {
      {R"({"game_config": {"RatePopUpAtLevel": 8}})", 0, "game_config.RatePopUpAtLevel = 8"},
      {R"({"game_config": {"RatePopUpAtLevel": 8}})", 0, "internals: not in the document; the values in use are kept"},
      {R"({"game_config": {"RatePopUpAtLevel": "8"}, "colour": 1})", 2, "refused: game_config.RatePopUpAtLevel"},
      {R"({"game_config": {"RatePopUpAtLevel": "8"}, "colour": 1})", 2, "ignored: colour"},
      {"not json", 2, "refused: document: not JSON"},
  };
  for (const Case& c : cases) {
    const std::string file = dir / "doc.json";
    // The stream is a temporary, so the file is written and closed by the end of this statement,
    // before the command reads it. Each round replaces the previous document.
    std::ofstream(file) << c.document;
    CommandLine cl;
    cl.command = "config";
    cl.args = {"check", file};
    testing::internal::CaptureStdout();
    EXPECT_EQ(Commands::Config(cl), c.status) << c.document;
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(c.shows), std::string::npos) << out;
  }
  // A document that cannot be read at all: status 1, and the reason on the line.
  struct Unreadable {
    std::string file;
    const char* says;
  } unreadable[] = {{dir / "absent.json", "cannot be read: there is no such file."},
                    {dir.Path(), "cannot be read: it is a folder, not a file."}};
  // Here the reason is expected on the error stream, whereas the reports on documents that could
  // be read were taken from standard output.
  for (const Unreadable& u : unreadable) {
    CommandLine cl;
    cl.command = "config";
    cl.args = {"check", u.file};
    testing::internal::CaptureStderr();
    EXPECT_EQ(Commands::Config(cl), 1) << u.file;
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(u.says), std::string::npos) << err;
  }
}

TEST(RunScript, DumpsTheConfigurationInUseWhereItCameFromAndTheLanguage) {
  LogCapture quiet;
  TempDir dir;
  OrvaleLocalization::SetDeviceLocale("ja_JP.UTF-8");
  std::vector<ScriptRunner::Step> steps;
  // Parse answers with an error text, and an empty one means the steps were understood.
  ASSERT_EQ(ScriptRunner::Parse(Json::parse(R"({"steps": [{"wait": 1}, {"dump": "in"}]})"), steps), "");
  std::ostringstream out;
  ScriptRunner runner(dir.Path(), "", out);
  EXPECT_EQ(runner.Run(steps), 0);
  OrvaleLocalization::SetDeviceLocale("");
  // Only the first line of the output is read as JSON, so the dump must fit on one line.
  const Json dump = Json::parse(out.str().substr(0, out.str().find('\n')));
  EXPECT_EQ(dump["remoteConfigSource"], "built-in copy");
  EXPECT_EQ(dump["language"], "ja");
  // This value and the next come from the built-in configuration, so changing them there means
  // changing them here.
  EXPECT_EQ(dump["remoteConfig"]["game_config"]["RatePopUpAtLevel"], 6);
  EXPECT_EQ(dump["remoteConfig"]["internals"]["banner_enabled"], true);
}

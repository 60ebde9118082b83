// The developer's tools: the screenshot key, the music demonstration window and the figures that
// SetSprite dresses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "audio/DynamicMusicSystem.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioSource.h"
#include "platform/data/DataPaths.h"
#include "platform/render/ScreenCapture.h"
#include "platform/ui/Input.h"
#include "platform/ui/Widgets.h"
#include "player/ButtonController.h"
#include "player/SetSprite.h"
#include "player/SimpleScreenshot.h"
#include "player/StatusTextFetcher.h"
#include "publisher/OrvaleLocalization.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace {

// Builds a fixed time on 5 December 2026: tm_year counts from 1900 and tm_mon from zero, so 11 is
// December and shows as 12 in a file name.
std::tm At(int h, int m, int s) {
  std::tm t{};
  t.tm_year = 2026 - 1900;
  t.tm_mon = 11;
  t.tm_mday = 5;
  t.tm_hour = h;
  t.tm_min = m;
  t.tm_sec = s;
  return t;
}

class ScreenshotTest : public EngineFixture {
 protected:
  // The old path is copied in the initialiser list, before the body redirects the process-wide
  // path into the temporary folder.
  ScreenshotTest() : saved(DataPaths::PersistentDataPath()) {
    DataPaths::SetPersistentDataPath(dir / "data");
    shot = &Make("Panels").AddComponent<SimpleScreenshot>();
  }
  // The served flag, the data path and the key state outlive the fixture, so each is put back for
  // the tests that follow.
  ~ScreenshotTest() override {
    ScreenCapture::SetServed(false);
    DataPaths::SetPersistentDataPath(saved);
    Input::Reset();
  }
  TempDir dir;
  std::string saved;
  SimpleScreenshot* shot = nullptr;
};

// The folder has to follow the data path as it stands at the call, because the path is changed
// here and the same component is asked again. A shot number goes between the time and the
// extension, as in _3.
TEST_F(ScreenshotTest, TheNameCarriesTheDateAndTheFolderStandsBesideTheData) {
  EXPECT_EQ(SimpleScreenshot::FileName(At(7, 4, 9)), "Screenshot_2026-12-05_07-04-09.png");
  EXPECT_EQ(SimpleScreenshot::FileName(At(7, 4, 9), 3), "Screenshot_2026-12-05_07-04-09_3.png");
  EXPECT_EQ(std::filesystem::path(shot->Folder()), std::filesystem::path(dir / "screenshots"));
  // In std::filesystem the parent of "x/data/" is "x/data", so taking the parent without dropping
  // the slash would put the folder inside the data.
  DataPaths::SetPersistentDataPath(dir / "data/");
  EXPECT_EQ(std::filesystem::path(shot->Folder()), std::filesystem::path(dir / "screenshots"))
      << "a trailing slash names the same data folder";
}

// A name counts as taken for two reasons, tried in turn: a file already on disk pushes the next
// shot to _2, and a request still waiting to be written pushes it to _3. Only the file's existence
// matters, so its content is a dummy.
TEST_F(ScreenshotTest, TwoShotsInOneSecondKeepBothFiles) {
  const std::string folder = dir / "screenshots";
  std::filesystem::create_directories(folder);
  const std::tm when = At(7, 4, 9);
  const std::string first = shot->NextPath(when);
  EXPECT_EQ(first, folder + "/Screenshot_2026-12-05_07-04-09.png");
  std::ofstream(first) << "png";
  EXPECT_EQ(shot->NextPath(when), folder + "/Screenshot_2026-12-05_07-04-09_2.png") << "on disk already";
  // A window is declared to be serving requests first, so that the request below is accepted and
  // stays pending.
  ScreenCapture::SetServed(true);
  ASSERT_TRUE(ScreenCapture::Request(folder + "/Screenshot_2026-12-05_07-04-09_2.png"));
  EXPECT_EQ(shot->NextPath(when), folder + "/Screenshot_2026-12-05_07-04-09_3.png") << "asked for, not yet written";
}

TEST_F(ScreenshotTest, BothKeysAskTheWindowForAPictureAndWithoutOneNothingIsTaken) {
  Input::SetKey(Key::F12, true);
  Frames(1);
  Input::BeginFrame();
  EXPECT_TRUE(ScreenCapture::Pending().empty());
  EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "one line: no window to take it from";
  // The key is let go and a frame run, so that the F12 press in the loop below counts as a new
  // one.
  Input::SetKey(Key::F12, false);
  Frames(1);

  ScreenCapture::SetServed(true);
  for (Key k : {SimpleScreenshot::kKey, SimpleScreenshot::kOtherKey}) {
    Input::SetKey(k, true);
    Frames(1);
    Input::BeginFrame();  // as the window does: a key goes down in one frame only
    Input::SetKey(k, false);
    Frames(1);
  }
  const std::vector<std::string> asked = ScreenCapture::TakeRequests();
  ASSERT_EQ(asked.size(), 2u);
  // This holds even if the clock ticks over between the two presses, since the time in the names
  // then differs instead of the suffix.
  EXPECT_NE(asked[0], asked[1]) << "the second shot of the same second gets a name of its own";
  for (const std::string& path : asked) {
    EXPECT_EQ(std::filesystem::path(path).parent_path(), std::filesystem::path(dir / "screenshots"));
    EXPECT_EQ(std::filesystem::path(path).extension(), ".png");
    EXPECT_EQ(std::filesystem::path(path).filename().string().rfind("Screenshot_", 0), 0u);
  }
  // Nothing in this test creates the folder, so it has to come from taking the shot.
  EXPECT_TRUE(std::filesystem::is_directory(dir / "screenshots"));
}

// The music window over a two-section track with a stinger, on a headless audio engine.
class MusicPanelTest : public EngineFixture {
 protected:
  // Builds the track first and the window second, then places the window once its references are
  // filled in. One frame at the end lets the status line and captions take their first values
  // before a test reads them.
  MusicPanelTest() {
    AudioSettings settings;
    settings.headless = true;
    audio = std::make_unique<AudioEngine>(engine, settings);
    // The clip holds 200000 samples, a little over four seconds at 48000 a second, so the last
    // track position used below, 199000, still lies inside it.
    auto clip = AudioClip::FromSamples("music", 1, 48000, std::vector<float>(200000, 0.1f));
    SceneObject& o = Make("Music");
    music = &o.AddComponent<DynamicMusicSystem>();
    music::Track t;
    SceneObject& holder = Make("Sources");
    for (auto& ref : t.sources) {
      AudioSource& s = holder.AddComponent<AudioSource>();
      s.SetClip(clip);
      ref = &s;
    }
    t.clip = clip;
    t.sections = {{"Warmup", 0, 4800, 96000, 100000, 0, 0, 0, ""}, {"Workout", 100000, 104800, 190000, 194000, 0, 0, 0, ""}};
    t.transitions = {{"Stinger", 194000, 196000, 199000}};
    // The durations are worked out from sample positions, so the rate passed here has to match the
    // clip's 48000.
    for (auto& s : t.sections) s.CalculateDurations(48000);
    for (auto& tr : t.transitions) tr.CalculateDurations(48000);
    t.fadeOnStop = true;
    music->tracks.push_back(std::move(t));
    music->states = {{"Busy", "busy"}};
    music->GoToStateFirst();

    window = &scene->CreateObject("MusicWindow");
    status = &window->AddComponent<StatusTextFetcher>();
    status->m_Text = &scene->CreateObject("Status", window).AddComponent<Text>();
    buttons = &window->AddComponent<ButtonController>();
    // Three buttons are made for two sections, which leaves one spare to check that it hides.
    for (int i = 0; i < 3; ++i) {
      SceneObject& b = scene->CreateObject("Section" + std::to_string(i), window);
      buttons->m_SectionButtons.emplace_back(&b.AddComponent<Button>());
      buttons->m_SectionTexts.emplace_back(&scene->CreateObject("Text", &b).AddComponent<Text>());
    }
    buttons->m_StingerButton = &scene->CreateObject("Stinger", window).AddComponent<Button>();
    buttons->m_StopButton = &scene->CreateObject("Stop", window).AddComponent<Button>();
    buttons->m_StopText = &scene->CreateObject("StopText", window).AddComponent<Text>();
    engine.Place(*window);
    Frames(1);
  }
  // The audio engine was built on the base class's engine and has to go while that one still
  // lives.
  ~MusicPanelTest() override { audio.reset(); }
  Button& Section(int i) { return *buttons->m_SectionButtons[size_t(i)].Get(); }
  const std::string& Status() { return status->m_Text->text; }

  std::unique_ptr<AudioEngine> audio;
  DynamicMusicSystem* music = nullptr;
  SceneObject* window = nullptr;
  StatusTextFetcher* status = nullptr;
  ButtonController* buttons = nullptr;
};

// From a standstill a section button starts its section. While music plays, pressing another one
// only names it as next, and the current section goes on until a switch point.
TEST_F(MusicPanelTest, TheButtonsAreTheSectionsAndSwitchToThem) {
  EXPECT_EQ(buttons->m_SectionTexts[0]->text, "Warmup");
  EXPECT_EQ(buttons->m_SectionTexts[1]->text, "Workout");
  EXPECT_FALSE(Section(2).Object().ActiveSelf()) << "a spare button hides";
  EXPECT_EQ(Status(), "SECTION -   STATE Busy   STOPPED\nNEXT -   QUEUED -");
  EXPECT_EQ(buttons->m_StopText->text, "PLAY");

  Section(1).Press();
  Frames(2);
  EXPECT_EQ(music->CurrentPlayState, music::PlayState::playing);
  EXPECT_NE(Status().find("SECTION Workout"), std::string::npos) << Status();
  Section(0).Press();
  Frames(1);
  EXPECT_NE(Status().find("NEXT Warmup"), std::string::npos) << "switches at the next switch point: " << Status();
}

// With Warmup playing, the stinger leads to the section after it, shown as "Workout (Stinger)".
// Because the track fades on stop, the stop button works in two steps: the first press moves from
// playing to stopping, the second from stopping to stopped.
TEST_F(MusicPanelTest, TheStingerLeadsIntoTheNextSectionAndStopFadesThenCuts) {
  Section(0).Press();
  Frames(2);
  buttons->m_StingerButton->Press();
  Frames(1);
  EXPECT_NE(Status().find("NEXT Workout (Stinger)"), std::string::npos) << Status();
  EXPECT_EQ(buttons->m_StopText->text, "FADE OUT");
  buttons->m_StopButton->Press();
  Frames(1);
  EXPECT_EQ(music->CurrentPlayState, music::PlayState::stopping);
  EXPECT_EQ(buttons->m_StopText->text, "STOP NOW");
  buttons->m_StopButton->Press();
  Frames(1);
  EXPECT_EQ(music->CurrentPlayState, music::PlayState::stopped);
}

// In German the window speaks German: its status line and the stop button's caption are built from
// the localisation table, and the caption is not written back in English frame after frame.
TEST_F(MusicPanelTest, TheStatusLineAndTheCaptionsSpeakThePlayersLanguage) {
  auto& table = OrvaleLocalization::localizationTexts;
  using Table = std::remove_reference_t<decltype(table)>;
  // A full copy is taken before any row changes, because the table is shared by the whole process.
  const Table saved = table;
  const auto row = [&](const char* key, const char* de, const char* en) {
    table[key] = {{OrvaleLanguages::German, de}, {OrvaleLanguages::English, en}};
  };
  // The doubled backslash puts a backslash and an n into the table, not a line break, yet the
  // status expected below has a real break there. The places 1 to 5 take the section, the state,
  // the play state, the next section and the queued one.
  row("music.status", "ABSCHNITT {1}   ZUSTAND {2}   {3}\\nNAECHSTER {4}   WARTET {5}", "SECTION {1}");
  row("music.stopped", "GESTOPPT", "STOPPED");
  row("music.playing", "LAEUFT", "PLAYING");
  row("music.play", "ABSPIELEN", "PLAY");
  row("music.fade_out", "AUSBLENDEN", "FADE OUT");
  OrvaleLocalization::OverrideLanguage(OrvaleLanguages::German);
  // The destructor puts back the table and English however the test ends, so a failed check can't
  // leave German behind for later tests.
  struct Restore {
    Table& t;
    Table saved;
    ~Restore() {
      t = saved;
      OrvaleLocalization::OverrideLanguage(OrvaleLanguages::English);
    }
  } restore{table, saved};
  Frames(1);
  EXPECT_EQ(Status(), "ABSCHNITT -   ZUSTAND Busy   GESTOPPT\nNAECHSTER -   WARTET -");
  // Several more frames run because a caption rewritten on each update would only show its English
  // text after the first one.
  Frames(3);
  EXPECT_EQ(buttons->m_StopText->text, "ABSPIELEN") << "not overwritten in English";
  Section(0).Press();
  Frames(2);
  EXPECT_NE(Status().find("LAEUFT"), std::string::npos) << Status();
  EXPECT_EQ(buttons->m_StopText->text, "AUSBLENDEN");
}

// The match is on part of the slot's name. "Hat" hides HardHat alone, while "Cap" and "Head"
// together hide Cap, Headset and Head but leave HardHat, which holds "Hard" and not "Head". No
// names, or a name that fits nothing, leaves the figure whole.
TEST(SetSpriteTest, EachTextHidesEverySlotWhoseNameHoldsIt) {
  struct Case {
    std::vector<std::string> names;
    std::vector<bool> shown;  // Cap, HardHat, Headset, Head
  };
  const Case cases[] = {
      {{}, {true, true, true, true}},
      {{"Hat"}, {true, false, true, true}},
      {{"Cap", "Head"}, {false, true, false, false}},
      {{"Whistle"}, {true, true, true, true}},
  };
  for (const Case& c : cases) {
    // Each case gets an engine of its own, so parts hidden by one case are not still hidden in the
    // next.
    Engine engine;
    engine.RegisterScene("Test", [](Scene&) {});
    Scene& scene = engine.LoadSceneNow("Test");
    SceneObject& root = scene.CreateObject("Figure");
    auto& figure = root.AddComponent<SkeletonAnimation>();
    std::vector<SceneObject*> parts;
    for (const char* slot : {"Cap", "HardHat", "Headset", "Head"}) {
      SceneObject& o = scene.CreateObject(slot, &root);
      Image& image = o.AddComponent<Image>();
      image.sprite = "circle";
      figure.AddSlot(slot, image);
      parts.push_back(&o);
    }
    auto& dress = root.AddComponent<SetSprite>();
    dress.skeletonAnim = &figure;
    dress.spriteNames = c.names;
    // The names and the skeleton are set before this call, and no frame runs after it, so the
    // slots have to be hidden by the time it returns.
    engine.Place(root);
    for (size_t i = 0; i < parts.size(); ++i) {
      SCOPED_TRACE(parts[i]->Name() + " with " + std::to_string(c.names.size()) + " names");
      EXPECT_EQ(parts[i]->ActiveSelf(), c.shown[i]);
      // A hidden part has to lose its slot's attachment as well as its object's active state, and
      // a shown part has to keep both.
      EXPECT_EQ(figure.Slots()[i].attachment.empty(), !c.shown[i]);
    }
  }
}

}  // namespace

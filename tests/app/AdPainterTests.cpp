// The advertisements as the player sees them: every part of the full-screen ad and of the banner
// keeps to its place in every language, and a tap on a call to action only tells the network.
// Painted into real ImGui draw lists with the interface's fonts; no GPU is needed.
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/window/AdPainter.h"
#include "platform/ads/AdSdk.h"
#include "platform/core/Log.h"
#include "platform/data/DataPaths.h"
#include "platform/ui/TextShaper.h"
#include "publisher/OrvaleConfigReader.h"
#include "publisher/OrvaleGameIdentity.h"
#include "publisher/OrvaleLanguages.h"
#include "publisher/OrvaleLocalization.h"
#include "publisher/OrvaleRemoteConfig.h"

namespace {
using Box = AdPainter::Box;

std::string Describe(const Box& b) {
  return "(" + std::to_string(b.min.x) + ", " + std::to_string(b.min.y) + ")-(" + std::to_string(b.max.x) + ", " +
         std::to_string(b.max.y) + ")";
}

// Each test gets the shipped texts, a new ImGui context and a freshly reset ad SDK. Tests then
// alternate between Tick, which moves the SDK's time, and Frame, which paints one picture. Frame
// never ticks, so several frames can look at the same moment of an ad.
class AdPainterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsoleOff();
    // The game's own texts, from the configuration document the build ships.
    const std::string name = OrvaleRemoteConfig::ConfigName(OrvaleGameIdentity::gameId(), OrvaleGameIdentity::ApplicationVersion());
    const auto text = DataPaths::ReadTextFile(OrvaleRemoteConfig::BuiltInConfigDir() + "/" + name);
    ASSERT_TRUE(text);
    const OrvaleConfigReading reading = OrvaleConfigReader::Read(*text);
    ASSERT_TRUE(reading.document && reading.document->localization);
    OrvaleLocalization::Setup(*reading.document->localization);
    // True only if the fonts load and both the Arabic and the CJK face are among them. Otherwise
    // the painter gets no shaper and the two tests that go through every language skip themselves;
    // the two tap tests run either way.
    shaped = shaper.Load() && shaper.Describe().find("NotoSansArabicUI") != std::string::npos &&
             shaper.Describe().find("NotoSansCJK") != std::string::npos;
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // With no file name ImGui neither reads nor writes its settings file, so no window state
    // passes from one run to the next.
    io.IniFilename = nullptr;
    io.DeltaTime = 1.0f / 60;
    unsigned char* pixels;
    int w, h;
    // Asking for the pixels makes ImGui build its font atlas, which must exist before the first
    // NewFrame. No renderer is here to ask for it; the pixels themselves are not used.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    painter = std::make_unique<AdPainter>(*ImGui::GetFont(), shaped ? &shaper : nullptr, reinterpret_cast<void*>(intptr_t(1)));

    AdNetworkSettings settings;
    settings.sdkKey = std::string(86, 'k');
    settings.fillScale = 100;  // every load fills
    AdSdk::ResetForNewProcess(settings);
    sdk().InitializeSdk();
    Tick(0);
  }
  void TearDown() override {
    // The language override and the SDK instance outlive the fixture, so they are put back for
    // whichever test runs next in the same process.
    ImGui::DestroyContext();
    OrvaleLocalization::OverrideLanguage(OrvaleLanguages::English);
    AdSdk::ResetForNewProcess();
  }
  static AdSdk& sdk() { return AdSdk::Get(); }
  // Time is counted from the SDK's own Now, not from a wall clock. Tick(0) leaves the time where
  // it is but still runs an Update, which the tests do after asking for a show or a close.
  static void Tick(double by) { sdk().Update(sdk().Now() + by); }
  void Show(AdFormat format) {
    if (format == AdFormat::Rewarded) {
      sdk().LoadRewardedAd("r");
      Tick(30);
      sdk().ShowRewardedAd("r", "test");
    } else {
      sdk().LoadInterstitial("i");
      Tick(30);
      sdk().ShowInterstitial("i", "test");
    }
    Tick(0);
    ASSERT_TRUE(sdk().CurrentShow());
  }
  // Texts and shaper keep their language separately. Changing only one would shape the new strings
  // under the previous language.
  void Language(OrvaleLanguages language) {
    OrvaleLocalization::OverrideLanguage(language);
    shaper.SetLanguage(OrvaleLanguageNames::TextCode(language));
  }
  // One ImGui frame of the window's size, the pointer at `pointer`, pressed or not.
  void Frame(glm::vec2 points, bool fullScreen, glm::vec2 pointer = {-1, -1}, bool down = false) {
    // ImGui reads size and pointer in NewFrame, so they are set before it. The default pointer of
    // (-1, -1) lies outside the display and hovers over nothing.
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(points.x, points.y);
    io.MousePos = ImVec2(pointer.x, pointer.y);
    io.MouseDown[0] = down;
    ImGui::NewFrame();
    // With no ad showing the frame stays empty but is still begun and ended. Tap relies on this
    // when its press or release closes the ad and frames remain to be run.
    if (fullScreen && sdk().CurrentShow())
      painter->PaintFullScreen(sdk(), points);
    else if (!fullScreen)
      painter->PaintBanner(sdk(), points, AdPainter::kBannerPoints);
    ImGui::Render();
  }
  // A tap: the pointer comes over the place, presses and lets go.
  void Tap(glm::vec2 points, bool fullScreen, glm::vec2 at) {
    // ImGui recognises a press or a release as a change between two frames, so hovering, pressing
    // and letting go each need their own frame, in this order.
    Frame(points, fullScreen, at);
    Frame(points, fullScreen, at, true);
    Frame(points, fullScreen, at);
  }

  // Declared before the painter, which may hold a pointer to it: members are destroyed in reverse
  // order, so the painter goes first.
  TextShaper shaper;
  bool shaped = false;
  std::unique_ptr<AdPainter> painter;
};

// Parts that must each keep inside `outer` and never cover one another.
void ExpectApart(const std::vector<std::pair<const char*, Box>>& parts, const Box& outer, const std::string& where) {
  // The inner loop starts at i + 1, so each pair is compared once: five parts give five checks
  // against the outer box and ten against one another. The checks are not fatal, so one run
  // reports every misplaced part.
  for (size_t i = 0; i < parts.size(); ++i) {
    EXPECT_TRUE(parts[i].second.Inside(outer)) << where << ": " << parts[i].first << " " << Describe(parts[i].second)
                                               << " leaves " << Describe(outer);
    for (size_t j = i + 1; j < parts.size(); ++j)
      EXPECT_FALSE(parts[i].second.Overlaps(parts[j].second))
          << where << ": " << parts[i].first << " " << Describe(parts[i].second) << " covers " << parts[j].first << " "
          << Describe(parts[j].second);
  }
}
}  // namespace

TEST_F(AdPainterTest, TheBannerKeepsToItsStripInEveryLanguageAndForEveryCampaign) {
  if (!shaped) GTEST_SKIP() << "the interface fonts are not installed";
  sdk().CreateBanner("b");
  sdk().ShowBanner("b");
  Tick(0);
  const float h = AdPainter::kBannerPoints;
  std::set<int> campaigns;
  for (int refresh = 0; refresh < 4; ++refresh) {  // each fill brings the next campaign
    for (OrvaleLanguages language : OrvaleLocalization::supportedLanguages) {
      Language(language);
      for (glm::vec2 screen : {glm::vec2(1280, 720), glm::vec2(360, 640)}) {
        Frame(screen, false);
        const AdPainter::BannerPlaces& p = painter->LastBanner();
        campaigns.insert(p.creative);
        const std::string where = OrvaleLanguageNames::Name(language) + " at " + std::to_string(int(screen.x)) +
                                  " wide, campaign " + std::to_string(p.creative);
        EXPECT_TRUE(p.card.Inside(p.strip)) << where;
        ExpectApart({{"icon", p.icon}, {"tag", p.tag.box}, {"title", p.title.box}, {"line", p.line.box}, {"button", p.button}},
                    p.card, where);
        // The label lies on the button by design, so it is checked here and left out of the list
        // of parts that must not overlap.
        EXPECT_TRUE(p.buttonText.box.Inside(p.button)) << where << ": " << p.buttonText.text;
        // Fitted, but still readable: no text shrinks below 60 % of its size.
        EXPECT_GE(p.title.fontSize, 0.6f * 0.3f * h) << where << ": " << p.title.text;
        // The second factor is the full text size as a share of the strip's height. For the line
        // the floor is 0.6 * 0.24 = 0.144 of the height, for the button 0.6 * 0.28 = 0.168.
        EXPECT_GE(p.line.fontSize, 0.6f * 0.24f * h) << where << ": " << p.line.text;
        EXPECT_GE(p.buttonText.fontSize, 0.6f * 0.28f * h) << where << ": " << p.buttonText.text;
        // An empty text could pass the placement checks, so its presence is checked separately.
        EXPECT_FALSE(p.title.text.empty() || p.line.text.empty()) << where;
      }
    }
    // One whole refresh interval passes, so the next round paints a new fill.
    Tick(sdk().Settings().bannerRefreshSeconds);
  }
  // The set drops repeats, so it reaches four only if no campaign came twice.
  EXPECT_EQ(campaigns.size(), 4u) << "four fills, four campaigns";
}

TEST_F(AdPainterTest, TheFullScreenAdKeepsEveryPartApartInEveryLanguageOnAWideAndATallScreen) {
  if (!shaped) GTEST_SKIP() << "the interface fonts are not installed";
  for (AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded}) {
    Show(format);
    for (double at : {1.0, 6.0}) {  // before the close button, and once it is there
      // Ticks by what is still missing to `at` seconds after the ad appeared: 1 s in the first
      // round, then 6 - 1 = 5 s in the second.
      Tick(at - (sdk().Now() - sdk().CurrentShow()->shownAt));
      for (OrvaleLanguages language : OrvaleLocalization::supportedLanguages) {
        Language(language);
        for (glm::vec2 screen : {glm::vec2(1280, 720), glm::vec2(720, 1280)}) {
          Frame(screen, true);
          const AdPainter::FullScreenPlaces& p = painter->LastFullScreen();
          const std::string where = OrvaleLanguageNames::Name(language) + (format == AdFormat::Rewarded ? ", rewarded" : ", interstitial") +
                                    " at " + std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)) + ", " +
                                    std::to_string(at) + " s in";
          const Box whole{{0, 0}, screen};
          ExpectApart({{"close", p.close}, {"card", p.card}}, whole, where);
          // The part of the card below the picture. Holding the texts and the button inside it
          // also keeps them off the picture, while badge and countdown are checked against the
          // picture itself.
          const Box info{{p.card.min.x, p.picture.max.y}, p.card.max};
          ExpectApart({{"title", p.title.box}, {"line", p.line.box}, {"call to action", p.cta}}, info, where);
          ExpectApart({{"badge", p.badge.box}, {"countdown", p.countdown.box}}, p.picture, where);
          EXPECT_TRUE(p.ctaText.box.Inside(p.cta)) << where << ": " << p.ctaText.text;
          EXPECT_EQ(p.progress.Size().x > 0, format == AdFormat::Rewarded) << where << ": the play bar is the video's";
          // The scale against a 1280x720 layout. The wide screen gives 1, the tall one min(0.5625,
          // 1.78) = 0.5625, so the title may shrink to 19.2 on the first and 10.8 on the second.
          const float u = std::clamp(std::min(screen.x / 1280, screen.y / 720), 0.5f, 3.0f);
          EXPECT_GE(p.title.fontSize, 0.6f * 32 * u) << where << ": " << p.title.text;
          EXPECT_GE(p.ctaText.fontSize, 0.6f * 26 * u) << where << ": " << p.ctaText.text;
        }
      }
    }
    // The showing ad must be gone before the next format is loaded and shown.
    ASSERT_TRUE(sdk().Close());
    Tick(0);
  }
}

TEST_F(AdPainterTest, ATapOnTheCallToActionOnlyCountsAClickAndTheCloseButtonStillCloses) {
  const glm::vec2 screen(1280, 720);
  Show(AdFormat::Rewarded);
  const std::string creative = sdk().CurrentShow()->info.creativeIdentifier;
  Frame(screen, true);
  const int campaign = painter->LastFullScreen().creative;
  // Copies, because the taps below paint new frames.
  const Box cta = painter->LastFullScreen().cta, close = painter->LastFullScreen().close;
  Tap(screen, true, cta.Centre());
  EXPECT_EQ(sdk().Stats().clicks, 1);
  ASSERT_TRUE(sdk().CurrentShow()) << "the ad stays on screen";
  EXPECT_EQ(sdk().CurrentShow()->info.creativeIdentifier, creative);
  EXPECT_EQ(painter->LastFullScreen().creative, campaign) << "the same campaign for every frame of one ad";
  // Before its time the close control is only a countdown: a tap there does nothing.
  Tap(screen, true, close.Centre());
  EXPECT_TRUE(sdk().CurrentShow());
  // Goes past the video's end, so that the reward is due and the close control works.
  Tick(sdk().Settings().rewardedSeconds + 1);
  // Painted again before the tap, so that the close button's place is read from the ad as it looks
  // now.
  Frame(screen, true);
  Tap(screen, true, painter->LastFullScreen().close.Centre());
  EXPECT_FALSE(sdk().CurrentShow()) << "the close button closes the ad";
  EXPECT_EQ(sdk().Stats().clicks, 1);
  EXPECT_EQ(sdk().Stats().rewards, 1) << "watched to its end, it paid once";
}

TEST_F(AdPainterTest, TheBannerTakesPressesOnItsStripAndItsInstallButtonOnlyCountsAClick) {
  const glm::vec2 screen(1280, 720);
  sdk().CreateBanner("b");
  sdk().ShowBanner("b");
  Tick(0);
  // ImGui decides in NewFrame who owns the pointer, going by the windows of the frame before. The
  // strip must therefore have been painted once before the checks below.
  Frame(screen, false);
  const AdPainter::BannerPlaces p = painter->LastBanner();
  // A press anywhere on the strip is the banner's: the game's joystick and buttons do not see it.
  Frame(screen, false, {10, screen.y - 10});
  EXPECT_TRUE(ImGui::GetIO().WantCaptureMouse);
  Frame(screen, false, {screen.x / 2, screen.y / 2});
  EXPECT_FALSE(ImGui::GetIO().WantCaptureMouse) << "above the strip the game has the pointer";
  Tap(screen, false, p.button.Centre());
  EXPECT_EQ(sdk().Stats().clicks, 1);
  EXPECT_TRUE(sdk().IsBannerFilled());
  // The icon lies on the strip but outside the button, so the count must stay at one.
  Tap(screen, false, p.icon.Centre());
  EXPECT_EQ(sdk().Stats().clicks, 1) << "only the button is a call to action";
}

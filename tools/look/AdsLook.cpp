// ads_look: the game itself, played headless to a moment of its advertisements, then shown in its
// window:
//   --show floor         a money bag out on the floor, the autopilot having played up to it
//   --show bag           the player standing on the bag: the bag's offer
//   --show ad            the rewarded video's overlay with its countdown, after the watch button
//   --show coins         the video watched to its end: the shower of coins flying to the wallet
//   --show interstitial  the autopilot plays until an interstitial comes at a purchase, past its gates
// The banner is at the bottom in each.
//   --data-dir DIR  where the run keeps its progress (default a fresh folder under /tmp)
//   --screenshot FILE, --frames N, --bench-frames N   as the game's window (the ad stays up while
//                   frames are timed: the overlay's cost)
//   --language CODE  the game's texts in this language (ar mirrors the overlays)
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "app/Autopilot.h"
#include "app/AutopilotJobs.h"
#include "app/GameSession.h"
#include "app/window/WindowPlay.h"
#include "core/GameManager.h"
#include "economy/RewardManager.h"
#include "economy/RewardPanel.h"
#include "platform/ads/AdSdk.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/ui/Joystick.h"
#include "player/Mover.h"
#include "publisher/OrvaleConfig.h"
#include "publisher/OrvaleLanguages.h"
#include "publisher/OrvaleLocalization.h"

int main(int argc, char** argv) {
  WindowPlayOptions options;
  std::string show = "bag", dataDir;
  for (int i = 1; i + 1 < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--screenshot") options.screenshotPath = argv[++i];
    else if (a == "--frames") options.frames = std::atoi(argv[++i]);
    else if (a == "--show") show = argv[++i];
    else if (a == "--data-dir") dataDir = argv[++i];
    else if (a == "--bench-frames") options.benchFrames = std::atoi(argv[++i]);
    else if (a == "--language") {
      const auto language = OrvaleLanguageNames::Parse(argv[++i]);
      if (!language) {
        std::fprintf(stderr, "ads_look: unknown language %s\n", argv[i]);
        return 2;
      }
      OrvaleLocalization::SetDeviceLocale(OrvaleLanguageNames::LocaleCode(*language));
    }
  }
  options.chooseTextLanguage = [](const std::function<bool(const std::string&)>&) {
    return OrvaleLanguageNames::TextCode(OrvaleLocalization::currentLanguage);
  };
  if (!options.screenshotPath.empty() && options.frames == 0) options.frames = 90;
  if (dataDir.empty()) {
    char pattern[] = "/tmp/pumped-ads-look-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    dataDir = pattern;
  }
  GameSession session(dataDir, "", GameSession::Audio::Memory);
  Engine& engine = session.GetEngine();
  session.Start();
  const float frame = 1.0f / 60;
  // The autopilot plays the gym as a player would, watching every ad that comes up to its end,
  // until `until` holds (or ten minutes of game have gone by).
  for (int i = 0; i < 60 * 30 && !session.InGameScene(); ++i) engine.Step(frame);
  AutopilotJobs::RegisterAll();
  AdSdk& sdk = AdSdk::Get();
  auto play = [&](const std::function<bool()>& until) {
    Autopilot pilot(engine);
    for (int i = 0; i < 60 * 60 * 10 && !until(); ++i) {
      pilot.Frame(frame);
      engine.Step(frame);
      if (sdk.CurrentShow() && !until()) sdk.Watch();
    }
    Joystick::ReleaseSteer();
    // The autopilot steers without touching the screen; a player who has played this far has
    // touched it, and the first-touch hint is gone.
    if (auto* gm = engine.FindObjectOfType<GameManager>()) gm->DisableTutorial();
    return until();
  };
  if (show == "interstitial") {
    auto atPurchase = [&] {
      const AdSdk::Showing* s = sdk.CurrentShow();
      return s && s->format == AdFormat::Interstitial &&
             (s->info.placement == OrvaleConfig::AD_INTERSTITIAL_BUILD_ITEM ||
              s->info.placement == OrvaleConfig::AD_INTERSTITIAL_EXPAND_AREA);
    };
    if (!play(atPurchase)) {
      std::fprintf(stderr, "ads_look: no interstitial came at a purchase in ten minutes\n");
      return 1;
    }
    const int code = PlayInWindow(engine, options);
    std::printf("interstitial at %s after %.1f s of game; banner: %s\n", sdk.CurrentShow()->info.placement.c_str(),
                Time::GameTime(), sdk.IsBannerVisible() ? "shown" : "hidden");
    return code;
  }
  RewardManager* manager = engine.FindObjectOfType<RewardManager>();
  // The shipped gym puts a bag out every three minutes; the gym has grown by then, and the bag with it.
  if (!manager || !play([&] { return manager->IsRewardOut() && !sdk.CurrentShow(); })) {
    std::fprintf(stderr, "ads_look: no money bag came out\n");
    return 1;
  }
  // Steers the player towards the bag until it is `near`.
  auto walkToBag = [&](float near, const std::function<bool()>& done) {
    Mover* player = engine.FindObjectOfType<Mover>();
    for (int i = 0; i < 60 * 20 && player && !done(); ++i) {
      glm::vec3 d = manager->ReturnRewardPosition()->Position() - player->GetTransform().Position();
      d.y = 0;
      const float distance = glm::length(d);
      if (distance < near) break;
      Joystick::Steer(distance > 0.3f ? glm::vec2(d.x, d.z) / distance * glm::clamp(distance, 0.35f, 1.0f) : glm::vec2(0));
      engine.Step(frame);
    }
    Joystick::ReleaseSteer();
  };
  if (show == "floor") {
    // A few steps towards it, so that the camera has the bag and the player in view.
    walkToBag(3, [] { return false; });
    for (int i = 0; i < 60; ++i) engine.Step(frame);  // standing still; the bag has popped up
    const int code = PlayInWindow(engine, options);
    const glm::vec3 at = manager->ReturnRewardPosition()->Position();
    Mover* player = engine.FindObjectOfType<Mover>();
    const glm::vec3 me = player ? player->GetTransform().Position() : glm::vec3(0);
    std::printf("a money bag on the floor at (%.1f, %.1f), the player at (%.1f, %.1f), after %.1f s of game; banner: %s\n",
                at.x, at.z, me.x, me.z, Time::GameTime(), sdk.IsBannerVisible() ? "shown" : "hidden");
    return code;
  }
  // Walk onto the bag and stand still until the offer opens.
  RewardPanel* panel = engine.FindObjectOfType<RewardPanel>(true);
  walkToBag(0, [&] { return !panel || panel->IsOpen(); });
  for (int i = 0; i < 60; ++i) engine.Step(frame);  // the window has popped in
  if (!panel || !panel->IsOpen()) {
    std::fprintf(stderr, "ads_look: the bag's offer did not open\n");
    return 1;
  }
  if (show == "ad" || show == "coins") panel->BagRewardButton();
  if (show == "coins") {
    // Watched to its end: the panel closes, the coins are paid and the shower sets off.
    bool paid = false;
    auto onPaid = RewardPanel::OnRewardPaid.Subscribe([&](int) { paid = true; });
    engine.Step(frame);
    AdSdk::Get().Watch();
    for (int i = 0; i < 60 && !paid; ++i) engine.Step(frame);
    if (!paid) {
      std::fprintf(stderr, "ads_look: the watched video did not pay the bag\n");
      return 1;
    }
  }
  const int code = PlayInWindow(engine, options);
  std::printf("bag offered: %d coins; ad on screen: %s; banner: %s\n", panel->m_MoneyReward,
              AdSdk::Get().CurrentShow() ? "yes" : "no", AdSdk::Get().IsBannerVisible() ? "shown" : "hidden");
  return code;
}

// ads_look: the game itself, played headless to a moment of its advertisements, then shown in its
// window:
//   --show bag           a money bag out and the player standing on it: the bag's offer
//   --show ad            the rewarded video's overlay with its countdown, after the watch button
//   --show coins         the video watched to its end: the shower of coins flying to the wallet
//   --show interstitial  the autopilot plays until an interstitial comes at a purchase, past its gates
// The banner is at the bottom in each.
//   --data-dir DIR  where the run keeps its progress (default a fresh folder under /tmp)
//   --screenshot FILE, --frames N   as the game's window
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/Autopilot.h"
#include "app/AutopilotJobs.h"
#include "app/GameSession.h"
#include "app/window/WindowPlay.h"
#include "economy/RewardManager.h"
#include "economy/RewardPanel.h"
#include "platform/ads/AdSdk.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/ui/Joystick.h"
#include "player/Mover.h"
#include "publisher/OrvaleConfig.h"

int main(int argc, char** argv) {
  WindowPlayOptions options;
  std::string show = "bag", dataDir;
  for (int i = 1; i + 1 < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--screenshot") options.screenshotPath = argv[++i];
    else if (a == "--frames") options.frames = std::atoi(argv[++i]);
    else if (a == "--show") show = argv[++i];
    else if (a == "--data-dir") dataDir = argv[++i];
  }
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
  if (show == "interstitial") {
    // The autopilot plays; every ad that comes up away from a purchase is watched to its end.
    for (int i = 0; i < 60 * 30 && !session.InGameScene(); ++i) engine.Step(frame);
    AutopilotJobs::RegisterAll();
    Autopilot pilot(engine);
    AdSdk& sdk = AdSdk::Get();
    auto atPurchase = [&] {
      const AdSdk::Showing* s = sdk.CurrentShow();
      return s && s->format == AdFormat::Interstitial &&
             (s->info.placement == OrvaleConfig::AD_INTERSTITIAL_BUILD_ITEM ||
              s->info.placement == OrvaleConfig::AD_INTERSTITIAL_EXPAND_AREA);
    };
    for (int i = 0; i < 60 * 60 * 10 && !atPurchase(); ++i) {
      pilot.Frame(frame);
      engine.Step(frame);
      if (sdk.CurrentShow() && !atPurchase()) sdk.Watch();
    }
    Joystick::ReleaseSteer();
    if (!atPurchase()) {
      std::fprintf(stderr, "ads_look: no interstitial came at a purchase in ten minutes\n");
      return 1;
    }
    const int code = PlayInWindow(engine, options);
    std::printf("interstitial at %s after %.1f s of game; banner: %s\n", sdk.CurrentShow()->info.placement.c_str(),
                Time::GameTime(), sdk.IsBannerVisible() ? "shown" : "hidden");
    return code;
  }
  RewardManager* manager = nullptr;
  for (int i = 0; i < 60 * 120; ++i) {
    engine.Step(frame);
    manager = engine.FindObjectOfType<RewardManager>();
    if (manager && manager->IsRewardOut()) break;
  }
  if (!manager || !manager->IsRewardOut()) {
    std::fprintf(stderr, "ads_look: no money bag came out\n");
    return 1;
  }
  // Walk onto the bag and stand still until the offer opens.
  Mover* player = engine.FindObjectOfType<Mover>();
  RewardPanel* panel = engine.FindObjectOfType<RewardPanel>(true);
  for (int i = 0; i < 60 * 20 && player && panel && !panel->IsOpen(); ++i) {
    glm::vec3 d = manager->ReturnRewardPosition()->Position() - player->GetTransform().Position();
    d.y = 0;
    const float distance = glm::length(d);
    Joystick::Steer(distance > 0.3f ? glm::vec2(d.x, d.z) / distance * glm::clamp(distance, 0.35f, 1.0f) : glm::vec2(0));
    engine.Step(frame);
  }
  Joystick::ReleaseSteer();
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

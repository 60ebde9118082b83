// An interstitial that comes at a purchase would cover the camera's flight over what the purchase
// put on offer. It waits for the camera to be back: the player sees the flight whole, and closing
// the ad gives back a camera on the character and controls that work. The game is played by the
// autopilot as in `pumped sim`; while an ad is on screen the game clock stands still, as in the
// window.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "app/Autopilot.h"
#include "app/AutopilotJobs.h"
#include "app/GameSession.h"
#include "economy/CameraFlights.h"
#include "platform/ads/AdSdk.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/render/FollowRig.h"
#include "platform/ui/Joystick.h"
#include "publisher/Orvale.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace {
constexpr float kFrame = 1.0f / 60.0f;

TEST(FlightAndAd, AnInterstitialWaitsForTheCameraToBeBackAndLeavesTheRigAndTheControlsOn) {
  LogCapture quiet;
  TempDir dir;
  GameSession session(dir.Path(), "", GameSession::Audio::Unmixed);
  Engine& engine = session.GetEngine();
  session.Start();
  for (int i = 0; i < 60 * 30 && !session.InGameScene(); ++i) engine.Step(kFrame);
  ASSERT_TRUE(session.InGameScene());
  // Interstitials from the first object on, so that they come during the first purchases' flights.
  Orvale::remoteConfig.InterstitialFromLevel = 1;
  AutopilotJobs::RegisterAll();
  Autopilot pilot(engine);
  AdSdk& sdk = AdSdk::Get();
  FollowRig* rig = engine.FindObjectOfType<FollowRig>(true);
  Joystick* stick = engine.FindObjectOfType<Joystick>(true);
  ASSERT_TRUE(rig && stick);

  int flightsWithAnAdAsked = 0, adsShown = 0;
  bool wasFlying = false;
  for (int i = 0; i < 60 * 150; ++i) {
    const bool flying = CameraFlights::InProgress();
    if (const AdSdk::Showing* show = sdk.CurrentShow(); show && show->format == AdFormat::Interstitial) {
      ++adsShown;
      SCOPED_TRACE("an interstitial at " + std::to_string(Time::GameTime()) + " s");
      EXPECT_FALSE(flying);
      EXPECT_TRUE(rig->IsEnabled());
      EXPECT_TRUE(stick->IsEnabled());
      // The player looks at it for a few seconds with the game standing still under it, closes it,
      // and the camera is on the character a moment later.
      for (int k = 0; k < 60 * 6; ++k) engine.Step(0, kFrame);
      if (!sdk.Close()) sdk.Watch();
      // Play goes on: the camera comes back to the character and the controls work again (a spot
      // the player was paying into when the ad came may first finish and fly to what it put on
      // offer; that flight lands too).
      bool back = false;
      for (int k = 0; k < 60 * 30 && !back; ++k) {
        pilot.Frame(kFrame);
        engine.Step(kFrame);
        back = !CameraFlights::InProgress() && rig->IsEnabled() && stick->IsEnabled();
      }
      EXPECT_TRUE(back) << "the rig " << rig->IsEnabled() << ", the stick " << stick->IsEnabled();
      // Within the rig's smoothing of where it sits over the player (a flight looks at a place
      // metres away).
      for (int k = 0; k < 30; ++k) engine.Step(kFrame);
      EXPECT_LT(glm::distance(rig->GetTransform().Position(), rig->DesiredPosition()), 1.0f);
      continue;
    }
    if (sdk.CurrentShow()) sdk.Watch();  // a money bag's video: the player watches it
    // The gates are open from 45 s on: offer one in the middle of every flight from then.
    if (flying && !wasFlying && Time::GameTime() > 46) {
      CameraFlights::OfferInterstitial("ad_interstitial_build_item");
      ++flightsWithAnAdAsked;
    }
    wasFlying = flying;
    pilot.Frame(kFrame);
    engine.Step(kFrame);
  }
  EXPECT_GT(flightsWithAnAdAsked, 0);
  EXPECT_GT(adsShown, 0);
}
}  // namespace

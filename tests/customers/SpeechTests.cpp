/*
 * Checks the speech bubbles of the player and of a customer through the holder component that
 * picks one, shows it and hides it. The player's holder has to be called again and again, because
 * its calls move the timer on, while the customer's is given a delay and a stay and then runs by
 * itself as time is stepped. In both, ReturnSpeechSelected is the state under test: it names the
 * bubble on show and is null once that has gone.
 */
#include <gtest/gtest.h>

#include "customers/AiSpeechPopUpHolder.h"
#include "customers/SpeechPopUpHolder.h"
#include "customers/VisitFixture.h"

namespace {

// The bubbles over the game's player and over the game's customer.
class SpeechTest : public VisitFixture {
 protected:
  SceneObject& player = PlayerObject({3, 0, 3});
  SceneObject& customer = Placed(VisitPrefabs::Customer(*scene, nullptr), {3, 0, 3});
};

TEST_F(SpeechTest, AShownCoachingBubbleNeitherShowsAnotherNorAdvancesTheTimer) {
  auto& holder = *player.GetComponentInChildren<SpeechPopUpHolder>(true);
  SceneObject& holderObject = holder.Object();
  // Equal limits leave a single possible wait of 0.5 s, so the capped loop below has a known time
  // to beat.
  holder.m_SpeechPopUpMinTime = holder.m_SpeechPopUpMaxTime = 0.5f;
  engine.Place(player);
  for (int i = 0; i < 40 && !holder.ReturnSpeechSelected(); ++i) holder.ActivatePopUp(), Frames(1);
  SceneObject* shown = holder.ReturnSpeechSelected();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->Parent(), nullptr) << "detached so it does not turn with the player";
  const float time = holder.ReturnTime();
  holder.ActivatePopUp();
  EXPECT_EQ(holder.ReturnSpeechSelected(), shown);
  EXPECT_FLOAT_EQ(holder.ReturnTime(), time);
  player.GetTransform().SetPosition({5, 0, 5});
  Frames(1);
  EXPECT_NEAR(shown->GetTransform().Position().x, 5, 1e-4f) << "it follows the player";
  holder.DiActivatePOpUp();
  EXPECT_FALSE(shown->ActiveSelf());
  EXPECT_EQ(shown->Parent(), &holderObject);

  // The money bubble: no coaching bubble until it has gone.
  holder.ActivateMoneyPickUPPOpUp();
  EXPECT_EQ(holder.ReturnSpeechSelected(), holder.m_MoneyPickUpPopUp.Get());
  holder.ActivatePopUp();
  EXPECT_EQ(holder.ReturnSpeechSelected(), holder.m_MoneyPickUpPopUp.Get());
  Seconds(1.7);
  EXPECT_EQ(holder.ReturnSpeechSelected(), nullptr);
  holder.ActivatePopUp();
  EXPECT_NE(holder.ReturnSpeechSelected(), nullptr) << "the timer already ran out, so the next call shows";
}

TEST_F(SpeechTest, AGreetingGrowsAfterItsDelayStaysAndShrinksAway) {
  auto& holder = *customer.GetComponentInChildren<AiSpeechPopUpHolder>(true);
  holder.ComeIntoGymSpeechPopUp(2, 4);
  SceneObject* bubble = holder.ReturnSpeechSelected();
  ASSERT_NE(bubble, nullptr);
  EXPECT_EQ(bubble->GetTransform().LocalScale().x, 0);
  // 2 s of delay plus 0.4 s to finish growing; the 4 s stay still holds at 6.4 s, and by 6.8 s the
  // bubble has shrunk away.
  Seconds(2.4);
  EXPECT_NEAR(bubble->GetTransform().LocalScale().x, 1, 1e-4f);
  Seconds(4);
  EXPECT_TRUE(bubble->ActiveSelf());
  Seconds(0.4);
  EXPECT_FALSE(bubble->ActiveSelf());
  EXPECT_EQ(holder.ReturnSpeechSelected(), nullptr);
}

TEST_F(SpeechTest, ANewBubbleReplacesTheOldWithoutHidingItAndTheOldOneHidesItselfLater) {
  auto& holder = *customer.GetComponentInChildren<AiSpeechPopUpHolder>(true);
  holder.ComeIntoGymSpeechPopUp(0, 1);
  SceneObject* hi = holder.ReturnSpeechSelected();
  holder.LeaveGymSpeechPopUp(0, 4);
  SceneObject* bye = holder.ReturnSpeechSelected();
  ASSERT_NE(hi, bye);
  EXPECT_TRUE(hi->ActiveSelf());
  // At 2 s the first bubble's 1 s stay is over and the second's 4 s are not, so a late hide that
  // cleared the selection blindly would show up here.
  Seconds(2);
  EXPECT_FALSE(hi->ActiveSelf());
  EXPECT_EQ(holder.ReturnSpeechSelected(), bye) << "hiding the old bubble keeps the new one";
}

}  // namespace

#include <gtest/gtest.h>

#include "customers/AiSpeechPopUpHolder.h"
#include "customers/SpeechPopUpHolder.h"
#include "customers/VisitFixture.h"

namespace {

class SpeechTest : public VisitFixture {
 protected:
  SceneObject& character = Point("Character", {3, 0, 3});
  SceneObject& holderObject = Point("Speech", {0, 0, 0}, &character);
  SceneObject& Bubble(const std::string& name) {
    SceneObject& b = Point(name, {}, &holderObject);
    b.SetActive(false);
    return b;
  }
};

TEST_F(SpeechTest, AShownCoachingBubbleNeitherShowsAnotherNorAdvancesTheTimer) {
  auto& holder = holderObject.AddComponent<SpeechPopUpHolder>();
  holder.m_SpeechPopUpMinTime = holder.m_SpeechPopUpMaxTime = 0.5f;
  holder.m_SpeechPopUps = {&Bubble("A"), &Bubble("B")};
  holder.m_MoneyPickUpPopUp = &Bubble("Money");
  engine.Place(character);
  for (int i = 0; i < 40 && !holder.ReturnSpeechSelected(); ++i) holder.ActivatePopUp(), Frames(1);
  SceneObject* shown = holder.ReturnSpeechSelected();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->Parent(), nullptr) << "detached so it does not turn with the player";
  const float time = holder.ReturnTime();
  holder.ActivatePopUp();
  EXPECT_EQ(holder.ReturnSpeechSelected(), shown);
  EXPECT_FLOAT_EQ(holder.ReturnTime(), time);
  character.GetTransform().SetPosition({5, 0, 5});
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
  auto& holder = holderObject.AddComponent<AiSpeechPopUpHolder>();
  holder.m_IntoGymSpeechPopUps = {&Bubble("Hi")};
  holder.m_LeaveGymSpeechPopUps = {&Bubble("Bye")};
  engine.Place(character);
  holder.ComeIntoGymSpeechPopUp(2, 4);
  SceneObject* bubble = holder.ReturnSpeechSelected();
  ASSERT_NE(bubble, nullptr);
  EXPECT_EQ(bubble->GetTransform().LocalScale().x, 0);
  Seconds(2.4);
  EXPECT_NEAR(bubble->GetTransform().LocalScale().x, 1, 1e-4f);
  Seconds(4);
  EXPECT_TRUE(bubble->ActiveSelf());
  Seconds(0.4);
  EXPECT_FALSE(bubble->ActiveSelf());
  EXPECT_EQ(holder.ReturnSpeechSelected(), nullptr);
}

TEST_F(SpeechTest, ANewBubbleReplacesTheOldWithoutHidingItAndTheOldOneHidesItselfLater) {
  auto& holder = holderObject.AddComponent<AiSpeechPopUpHolder>();
  holder.m_IntoGymSpeechPopUps = {&Bubble("Hi")};
  holder.m_LeaveGymSpeechPopUps = {&Bubble("Bye")};
  engine.Place(character);
  holder.ComeIntoGymSpeechPopUp(0, 1);
  SceneObject* hi = holder.ReturnSpeechSelected();
  holder.LeaveGymSpeechPopUp(0, 4);
  SceneObject* bye = holder.ReturnSpeechSelected();
  ASSERT_NE(hi, bye);
  EXPECT_TRUE(hi->ActiveSelf());
  Seconds(2);
  EXPECT_FALSE(hi->ActiveSelf());
  EXPECT_EQ(holder.ReturnSpeechSelected(), bye) << "hiding the old bubble keeps the new one";
}

}  // namespace

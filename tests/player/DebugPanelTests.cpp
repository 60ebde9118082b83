/*
 * Operates the developer window of a running game through its key, its buttons and direct calls,
 * then reads back labels, colours, static game flags and the time scale. Some tests restart the
 * game to see that a switch outlives it. The palette tests hand three palettes to the panel, or to
 * the component that follows the remote value, and tell from texture widths which one reached the
 * materials.
 */
#include <gtest/gtest.h>

#include "player/PanelFixture.h"
#include "platform/render/Material.h"
#include "player/PalleteColorChange.h"

namespace {

class DebugPanelTest : public PanelFixture {
 protected:
  Button& DeveloperButton(const char* name) { return *Find<Button>(std::string("DeveloperWindow/") + name); }
};

TEST_F(DebugPanelTest, TheDeveloperKeyShowsAndHidesTheWindow) {
  run->Frames(1);
  EXPECT_FALSE(run->developer->IsPanelOpen());
  Input::SetKey(DebugPanel::kToggleKey, true);
  run->Frames(1);
  EXPECT_TRUE(run->developer->IsPanelOpen());
  // Released and pressed again with no frame between: this must still count as a new press and
  // close the window.
  Input::SetKey(DebugPanel::kToggleKey, false);
  Input::SetKey(DebugPanel::kToggleKey, true);
  run->Frames(1);
  EXPECT_FALSE(run->developer->IsPanelOpen());
}

TEST_F(DebugPanelTest, FastForwardChangesTheGameSpeedAtOnceAndAgainAtTheNextStart) {
  run->Frames(1);
  EXPECT_EQ(Time::TimeScale(), 1);
  run->developer->TogglePanel();
  DeveloperButton("ProjectSpeed").Press();
  EXPECT_TRUE(GameManager::m_IsProjectTimeIncrease);
  EXPECT_EQ(Time::TimeScale(), 3);
  EXPECT_EQ(Find<Text>("DeveloperWindow/ProjectSpeed/Text")->text, "RELEASE DAY MODE ON");

  Restart();
  // Puts the scale back by hand, so that the 3 expected below can only come from the new start
  // applying the kept flag.
  Time::SetTimeScale(1);
  run->Frames(1);
  EXPECT_TRUE(GameManager::m_IsProjectTimeIncrease);
  EXPECT_EQ(Time::TimeScale(), 3);
  EXPECT_EQ(Find<Text>("DeveloperWindow/ProjectSpeed/Text")->text, "RELEASE DAY MODE ON");

  run->developer->OnIncreaseProjectSpeedDisableEnable();
  EXPECT_EQ(Time::TimeScale(), 1);
  EXPECT_EQ(Find<Text>("DeveloperWindow/ProjectSpeed/Text")->text, "RELEASE DAY MODE OFF");
}

TEST_F(DebugPanelTest, TheAdsSwitchTurnsInterstitialsOffAndShowsItRedAcrossARestart) {
  run->Frames(1);
  // Remembered while ads are on, as the test needs only that the colour changes, not which shade
  // it takes.
  const glm::vec4 green = Find<Image>("DeveloperWindow/NoAds")->color;
  EXPECT_EQ(Find<Text>("DeveloperWindow/NoAds/Text")->text, "ADS ON");
  run->developer->TogglePanel();
  DeveloperButton("NoAds").Press();
  EXPECT_TRUE(GameManager::m_IsAdShowDisable);
  EXPECT_FALSE(GameManager::MayOfferInterstitial());
  EXPECT_EQ(Find<Text>("DeveloperWindow/NoAds/Text")->text, "ADS OFF");
  EXPECT_NE(Find<Image>("DeveloperWindow/NoAds")->color, green);
  Restart();
  run->Frames(1);
  EXPECT_TRUE(GameManager::m_IsAdShowDisable);
  EXPECT_EQ(Find<Text>("DeveloperWindow/NoAds/Text")->text, "ADS OFF");
}

// Three palettes whose textures can be told apart by their size.
struct PaletteFixture : PanelFixture {
  PaletteFixture() {
    // Palette i holds a texture 10 + i wide for the ground and one 20 + i wide for the palette
    // material, so a width names both the palette and the role.
    for (int i = 0; i < 3; ++i)
      palettes.push_back({std::make_shared<Texture>(10 + i, 1), std::make_shared<Texture>(20 + i, 1)});
  }
  // Gives the index of the palette on the ground material, or -1 while it has no texture: a width
  // of 12 means palette 2.
  int Shown() const {
    if (!ground->MainTexture()) return -1;
    return ground->MainTexture()->Width() - 10;
  }
  std::vector<Textures> palettes;
  std::shared_ptr<Material> palette = std::make_shared<Material>();
  std::shared_ptr<Material> ground = std::make_shared<Material>();
};

TEST_F(PaletteFixture, TheNextPaletteButtonStepsThroughThePalettesAndWrapsAround) {
  run->developer->m_Textures = palettes;
  run->developer->m_ColorPalateMaterial = palette;
  run->developer->m_GroundMaterial = ground;
  std::vector<int> shown;
  for (int i = 0; i < 4; ++i) {
    run->developer->ButtonChangePalleteGame();
    shown.push_back(Shown());
    // Both materials must come from the same palette after every press.
    EXPECT_EQ(palette->MainTexture()->Width() - 20, Shown());
  }
  // The index starts at 0 and moves on before showing, so the first press shows 1 and the third
  // wraps to 0. The label counts from one, hence "2 OF 3" for index 1.
  EXPECT_EQ(shown, (std::vector<int>{1, 2, 0, 1}));
  EXPECT_EQ(Find<Text>("DeveloperWindow/PalleteNumber")->text, "PALETTE 2 OF 3");
}

TEST_F(PaletteFixture, APaletteIndexOutOfRangeOrNoPalettesAtAllNeverFails) {
  run->developer->m_ColorPalateMaterial = palette;
  run->developer->m_GroundMaterial = ground;
  run->developer->ButtonChangePalleteGame();  // no palettes: nothing to show
  EXPECT_EQ(Shown(), -1);
  run->developer->m_Textures = palettes;
  run->developer->m_PalleteIndex = -7;  // a level may say anything
  run->developer->ButtonChangePalleteGame();
  EXPECT_EQ(Shown(), 0);
  run->developer->m_PalleteIndex = 99;
  run->developer->ButtonChangePalleteGame();
  // Plain wrapping would turn 99 into 100 % 3 = 1; the expected 0 means that an index out of range
  // leads to the first palette.
  EXPECT_EQ(Shown(), 0);
}

class RemotePaletteTest : public PaletteFixture, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(RemotePaletteTest, TheRemotePaletteIsShownWhenItExistsAndOtherwiseTheGymStaysAsItIs) {
  const auto [remote, shown] = GetParam();
  // Must be set before Place, because the result is checked right after it with no frame in
  // between.
  Orvale::remoteConfig.ColorPalleteChange = remote;
  SceneObject& o = run->engine->ActiveScene()->CreateObject("Palette");
  auto& change = o.AddComponent<PalleteColorChange>();
  change.m_Textures = palettes;
  change.m_ColorPalateMaterial = palette;
  change.m_GroundMaterial = ground;
  run->engine->Place(o);
  EXPECT_EQ(Shown(), shown);
}

// 0 and 2 are the two ends of the valid range, while 3 and -1 lie just outside it. For those the
// ground keeps having no texture, which Shown() reports as -1.
INSTANTIATE_TEST_SUITE_P(Values, RemotePaletteTest,
                         ::testing::Values(std::pair{0, 0}, std::pair{2, 2}, std::pair{3, -1}, std::pair{-1, -1}));

}  // namespace

/*
 * Checks that a level file can place the panels prefab and set its components' fields, and that
 * the palette variants stay usable. The level tests share a fixture that registers the panel
 * prefabs; the palette tests work on textures alone and need no engine.
 */
#include <gtest/gtest.h>

#include <set>

#include "content/LevelFile.h"
#include "content/prefabs/PanelPalettes.h"
#include "content/prefabs/PanelPrefabs.h"
#include "player/PanelFixture.h"
#include "platform/render/Texture.h"

namespace {

class PanelPrefabTest : public EngineFixture {
 protected:
  // The inherited engine is constructed before tweens, which refers to it, and the prefabs are
  // registered before any level names them.
  PanelPrefabTest() { RegisterPanelPrefabs(); }
  Tweens tweens{engine};
};

TEST_F(PanelPrefabTest, ALevelPlacesThePanelsAndSetsTheirFieldsByName) {
  // The null joystick is accepted and simply leaves that reference unset.
  const Json level = Json::parse(R"({ "name": "gym", "objects": [
      { "name": "Stick", "components": {} },
      { "name": "Panels", "prefab": "Panels",
        "components": { "OptionPanel": { "m_FloatingJoystick": null },
                        "DebugPanel": { "m_PalleteIndex": 2 } } } ] })");
  SceneObject& root = LevelFile::Build(*scene, level, "gym.json");
  engine.Place(root);
  SceneObject* panels = root.Find("Panels");
  ASSERT_NE(panels, nullptr);
  EXPECT_EQ(panels->GetComponent<DebugPanel>()->m_PalleteIndex, 2);
  EXPECT_FALSE(panels->GetComponent<OptionPanel>()->IsPanelOpen());
}

TEST_F(PanelPrefabTest, ALevelWithAFieldThePanelsDoNotHaveIsRefused) {
  const Json level = Json::parse(R"({ "name": "gym", "objects": [
      { "name": "Panels", "prefab": "Panels", "components": { "DebugPanel": { "m_Speed": 2 } } } ] })");
  EXPECT_THROW(LevelFile::Build(*scene, level, "gym.json"), LevelError);
}

TEST(PanelPalettesTest, EveryPaletteKeepsTheCellsApartAndTheFirstIsTheGymAsBuilt) {
  auto palette = Texture::Palette({{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 0.8f, 0.2f, 1}, {0.9f, 0.9f, 0.95f, 1}});
  auto ground = Texture::Tiles({0.84f, 0.87f, 0.93f, 1}, {0.78f, 0.82f, 0.9f, 1}, {0.66f, 0.7f, 0.8f, 1});
  const std::vector<Textures> all = PanelPalettes::Variants(palette, ground);
  ASSERT_GE(all.size(), 3u);
  EXPECT_EQ(all[0].m_ColorPalleteMaterial, palette);
  EXPECT_EQ(all[0].m_GroundTexture, ground);
  // Starts at 1 because entry 0 is the original palette, which would fail the last comparison.
  for (size_t i = 1; i < all.size(); ++i) {
    const Texture& t = *all[i].m_ColorPalleteMaterial;
    ASSERT_EQ(t.Width(), palette->Width());
    std::set<std::tuple<int, int, int>> cells;
    for (int c = 0; c < 5; ++c) {
      // Samples five columns an eighth of the width apart: for a width of 64, x is 0, 8, 16, 24
      // and 32.
      const glm::vec4 p = t.Pixel(c * palette->Width() / 8, 0);
      // The set drops duplicates, so five entries remain only if all five colours differ after
      // scaling to 0 to 255.
      cells.insert({int(p.r * 255), int(p.g * 255), int(p.b * 255)});
      EXPECT_EQ(p.a, 1);
    }
    EXPECT_EQ(cells.size(), 5u) << "palette " << i;
    EXPECT_NE(t.Pixel(0, 0), palette->Pixel(0, 0));
  }
}

TEST(PanelPalettesTest, AGymWithoutTexturesGetsOnlyItself) {
  // Even with null textures the list holds one entry, never none.
  EXPECT_EQ(PanelPalettes::Variants(nullptr, nullptr).size(), 1u);
}

}  // namespace

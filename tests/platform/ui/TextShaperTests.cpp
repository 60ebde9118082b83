#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ui/TextShaper.h"

namespace {
// The Debian fonts of the interface; the cases skip where they are not installed.
class TextShaperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!shaper.Load() || shaper.Describe().find("NotoSansArabicUI") == std::string::npos ||
        shaper.Describe().find("NotoSansDevanagariUI") == std::string::npos ||
        shaper.Describe().find("NotoSansCJK") == std::string::npos)
      GTEST_SKIP() << "the interface fonts are not installed";
  }
  std::vector<TextShaper::Glyph> Glyphs(const std::string& text) { return shaper.Shape(text).lines.at(0).glyphs; }
  TextShaper shaper;
};
}  // namespace

TEST_F(TextShaperTest, ArabicLettersJoinAndRunRightToLeft) {
  // ب (beh) alone and inside a word are different glyphs once shaped: its joining forms.
  const uint32_t alone = Glyphs("ب").at(0).glyph;
  const auto word = Glyphs("ببب");
  ASSERT_EQ(word.size(), 3u);
  EXPECT_NE(word[0].glyph, alone);
  EXPECT_NE(word[1].glyph, word[0].glyph) << "initial, medial and final forms differ";
  // The first letter read stands rightmost, the last one leftmost.
  const auto mixed = Glyphs("مرحبا");
  const auto first = std::find_if(mixed.begin(), mixed.end(), [](const auto& g) { return g.cluster == 0; });
  ASSERT_NE(first, mixed.end());
  for (const auto& g : mixed) EXPECT_LE(g.x, first->x);
  EXPECT_EQ(mixed.front().cluster, 4u);
}

TEST_F(TextShaperTest, NumbersInsideArabicKeepTheirOrder) {
  const auto glyphs = Glyphs("اللوحة 12 من 3");
  // Display order puts the text's end (3) at the left and "12" reads left to right.
  ASSERT_GE(glyphs.size(), 6u);
  // Characters 7, 8 and 13 of the text are "1", "2" and "3".
  float x1 = -1, x2 = -1, x3 = -1;
  for (const auto& g : glyphs) {
    if (g.cluster == 7) x1 = g.x;
    if (g.cluster == 8) x2 = g.x;
    if (g.cluster == 13) x3 = g.x;
  }
  ASSERT_GE(x1, 0);
  ASSERT_GE(x2, 0);
  ASSERT_GE(x3, 0);
  EXPECT_LT(x1, x2) << "12 reads left to right";
  EXPECT_LT(x3, x1) << "the 3 at the end of the sentence stands left of the 12";
}

TEST_F(TextShaperTest, DevanagariVowelSignsMoveAndConjunctsJoin) {
  // कि: the vowel sign i is written before the consonant it follows in the text.
  const auto ki = Glyphs("कि");
  ASSERT_EQ(ki.size(), 2u);
  EXPECT_EQ(Glyphs("क").at(0).glyph, ki[1].glyph) << "the consonant comes second on screen";
  // क्ष is one conjunct glyph, not three characters side by side.
  EXPECT_LT(Glyphs("क्ष").size(), 3u);
}

TEST_F(TextShaperTest, EveryScriptFindsAFontAndUnknownCharactersAreCaught) {
  for (const char* text : {"EINSTELLUNGEN ÄÖÜ", "НАСТРОЙКИ", "設定はこの端末に保存されます", "잠금 해제: 3", "你的选择",
                           "अनलॉक वस्तुएँ: 5", "الإعدادات"})
    EXPECT_TRUE(shaper.CanDraw(text)) << text;
  EXPECT_FALSE(shaper.CanDraw("\xEE\x80\x80")) << "a private-use character has no glyph anywhere";
  EXPECT_TRUE(shaper.CanDraw("bad \xC3 byte")) << "a broken byte becomes the replacement mark";
}

TEST_F(TextShaperTest, LineBreaksMakeLinesAndTheWidestSetsTheWidth) {
  const TextShaper::Shaped& s = shaper.Shape("AB\nABCD");
  ASSERT_EQ(s.lines.size(), 2u);
  EXPECT_GT(s.lines[1].width, s.lines[0].width);
  EXPECT_FLOAT_EQ(s.width, s.lines[1].width);
  const GlyphAtlas::Entry& e = shaper.GlyphEntry(s.lines[0].glyphs[0].face, s.lines[0].glyphs[0].glyph);
  EXPECT_GT(e.width, 0);
  EXPECT_LT(e.u0, e.u1);
}

// The large Chinese, Japanese and Korean faces are let go after loading; a text that needs them
// opens them again and gets inked glyphs, not blanks.
TEST_F(TextShaperTest, CjkFacesOpenAgainWhenATextNeedsThem) {
  shaper.SetLanguage("ja");
  const auto glyphs = Glyphs("設定");
  ASSERT_EQ(glyphs.size(), 2u);
  const auto latin = Glyphs("A").at(0).face;
  for (const auto& g : glyphs) {
    EXPECT_NE(g.face, latin);
    EXPECT_NE(g.glyph, 0u) << "a real glyph, not the missing mark";
    const GlyphAtlas::Entry& e = shaper.GlyphEntry(g.face, g.glyph);
    EXPECT_GT(e.width, 0);
    EXPECT_GT(e.height, 0);
  }
}

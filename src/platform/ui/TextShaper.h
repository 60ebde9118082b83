#pragma once
// TextShaper: turns interface text into positioned glyphs for any of the game's scripts. Each run of
// characters gets a font that has its script (Latin, Cyrillic and Greek; Arabic; Devanagari;
// Chinese, Japanese and Korean), is shaped with HarfBuzz (joined Arabic letters, Devanagari
// conjuncts and vowel signs), and lines mixing directions are put in display order with the
// Unicode bidirectional algorithm (FriBidi), so Arabic reads right to left with its numbers left to
// right. Glyphs are rasterised on demand into a GlyphAtlas. Positions are in pixels of the raster
// size; the painter scales them to each widget's font size.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ui/GlyphAtlas.h"

class TextShaper {
 public:
  static constexpr int kRasterPixels = 64;

  struct Glyph {
    uint32_t face = 0;
    uint32_t glyph = 0;
    float x = 0, y = 0;  // origin from the line's start on its baseline, y up
    uint32_t cluster = 0;  // the character of the line it comes from
  };
  struct Line {
    std::vector<Glyph> glyphs;
    float width = 0;
  };
  struct Shaped {
    std::vector<Line> lines;
    float width = 0;          // the widest line
    bool missingGlyph = false;  // some character has no glyph in any font
  };

  // A font file and the face in it; the first of each role that can be opened is used.
  enum class Role { Latin, Arabic, Devanagari, Cjk, Fallback };
  struct FontFile {
    std::string path;
    int faceIndex = 0;
    Role role = Role::Latin;
    std::string cjkLanguage;  // for CJK collections: "ja", "ko", "zh-hans", "zh-hant"
  };
  // The Debian fonts the game draws with (fonts-dejavu-core, fonts-noto-ui-core, fonts-noto-cjk).
  static std::vector<FontFile> DefaultFonts();

  TextShaper();
  ~TextShaper();
  TextShaper(const TextShaper&) = delete;
  TextShaper& operator=(const TextShaper&) = delete;

  // Opens the fonts that exist; false when not even a Latin one could be opened.
  bool Load(const std::vector<FontFile>& fonts = DefaultFonts());
  bool IsLoaded() const;
  // The language of the texts (a code such as "ja", "zh", "ar"): chooses the regional forms of
  // Chinese characters and the language's shaping rules.
  void SetLanguage(const std::string& code);
  // The language writes from right to left (Arabic, Persian, Hebrew, Urdu): the interface mirrors.
  bool RightToLeft() const;

  const Shaped& Shape(const std::string& utf8);
  // Whether every character of the text has a glyph.
  bool CanDraw(const std::string& utf8) { return !Shape(utf8).missingGlyph; }
  float Ascent() const { return m_Ascent; }
  float LineHeight() const { return m_LineHeight; }
  // The glyph's place in the atlas, rasterising it the first time.
  const GlyphAtlas::Entry& GlyphEntry(uint32_t face, uint32_t glyph);
  GlyphAtlas& Atlas() { return m_Atlas; }
  // Names of the font files opened, for the log.
  std::string Describe() const;

 private:
  struct Face;
  uint32_t FaceFor(char32_t c, int script, uint32_t previous) const;
  Line ShapeLine(const std::u32string& text);
  bool HasGlyph(uint32_t face, char32_t c) const;
  // The face, opened again if it was closed after loading; null when it cannot be opened.
  Face* Opened(uint32_t face) const;

  std::vector<std::unique_ptr<Face>> m_Faces;
  void* m_Library = nullptr;  // FT_Library
  std::string m_Language = "en";
  float m_Ascent = 0, m_LineHeight = 0;
  std::unordered_map<std::string, Shaped> m_Cache;
  GlyphAtlas m_Atlas;
};

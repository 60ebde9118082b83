/*
 * Turns UTF-8 text into positioned glyphs and renders single glyphs on demand. Shape decodes a
 * string, cuts it at newlines and hands each line to ShapeLine, which gives its characters faces
 * and scripts, shapes them in runs and puts the runs in display order. GlyphEntry then rasterises
 * a glyph from the face that ShapeLine named. Both sides refer to a face by its index in m_Faces,
 * so Load has to come first. Shaped text is cached by its string and depends on the faces and the
 * language, so Load and SetLanguage empty that cache.
 */
#include "platform/ui/TextShaper.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <fribidi.h>
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <filesystem>

// Owns one FreeType face and the HarfBuzz font built on it. Both pointers are set while it is open
// and null while it is closed; `file` stays, so a closed face can be opened again.
struct TextShaper::Face {
  FontFile file;
  FT_Face ft = nullptr;
  hb_font_t* hb = nullptr;
  ~Face() { Close(); }
  // Opens the face at the raster size; an open face stays open.
  bool Open(FT_Library library) {
    if (ft) return true;
    if (!library || FT_New_Face(library, file.path.c_str(), file.faceIndex, &ft) != 0) {
      ft = nullptr;
      return false;
    }
    // The size has to be set before the HarfBuzz font is created, because that font takes its
    // scale from the face at that moment. A width of 0 means the same as the height.
    FT_Set_Pixel_Sizes(ft, 0, kRasterPixels);
    // The HarfBuzz font takes its own reference to the face, so Close gives up both: the font's
    // and the one from FT_New_Face.
    hb = hb_ft_font_create_referenced(ft);
    return true;
  }
  void Close() {
    if (hb) hb_font_destroy(hb);
    if (ft) FT_Done_Face(ft);
    hb = nullptr;
    ft = nullptr;
  }
};

namespace {
// Marks a glyph that no font has and, in FaceFor, the absence of a previous character. Opened
// turns it down like any index past the end.
constexpr uint32_t kNoFace = 0xFFFFFFFF;

// Decodes UTF-8 into code points. The lead byte gives the number of continuation bytes and the top
// bits: C3 A9 has one extra byte, starts at 3 and becomes (3 << 6) | 0x29 = 0xE9.
std::u32string Decode(const std::string& s) {
  std::u32string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    const int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
    // The last continuation byte must lie inside the string: with E6 as the first of two bytes, 0
    // + 2 < 2 fails and nothing past the end is read.
    bool ok = extra >= 0 && i + extra < s.size() + (extra == 0 ? 1 : 0);
    char32_t c = extra <= 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; ok && k <= extra; ++k) {
      const auto n = static_cast<unsigned char>(s[i + k]);
      ok = (n & 0xC0) == 0x80;
      c = (c << 6) | (n & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      // Only the bad lead byte is skipped, so a good character right after it survives: C3 41
      // gives U+FFFD and then "A".
      ++i;
      continue;
    }
    out.push_back(c == '\t' ? U' ' : c);
    i += extra + 1;
  }
  return out;
}

bool IsCommon(int script) { return script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED || script == HB_SCRIPT_UNKNOWN; }

// Scripts without a role of their own, Cyrillic and Greek among them, go to the Latin face;
// FaceFor looks further when that face lacks the letter.
TextShaper::Role RoleOf(int script) {
  switch (script) {
    case HB_SCRIPT_ARABIC: return TextShaper::Role::Arabic;
    case HB_SCRIPT_DEVANAGARI: return TextShaper::Role::Devanagari;
    case HB_SCRIPT_HAN:
    case HB_SCRIPT_HIRAGANA:
    case HB_SCRIPT_KATAKANA:
    case HB_SCRIPT_HANGUL:
    case HB_SCRIPT_BOPOMOFO: return TextShaper::Role::Cjk;
    default: return TextShaper::Role::Latin;
  }
}

// Picks which regional CJK face to use. Any other language, plain "zh" and "en" included, gets the
// Simplified Chinese forms.
std::string CjkLanguageOf(const std::string& code) {
  if (code.rfind("ja", 0) == 0 || code == "jp") return "ja";
  if (code.rfind("ko", 0) == 0) return "ko";
  if (code == "zh-hant" || code == "zh-tw" || code == "zh_tw" || code == "zh-hk") return "zh-hant";
  return "zh-hans";
}
}  // namespace

// The order matters: the first usable Latin or Fallback entry sets the line metrics, and FaceFor
// tries the faces in this order.
std::vector<TextShaper::FontFile> TextShaper::DefaultFonts() {
  // The game's own copies (see platform/ui/CMakeLists.txt), never the system's font folders.
  const std::string dejavu = std::string(PUMPED_FONTS_DIR) + "/";
  const std::string noto = dejavu;
  const std::string cjk = dejavu + "NotoSansCJK-Bold.ttc";
  return {
      {dejavu + "DejaVuSans-Bold.ttf", 0, Role::Latin, ""},
      {noto + "NotoSansArabicUI-Bold.ttf", 0, Role::Arabic, ""},
      {noto + "NotoSansDevanagariUI-Bold.ttf", 0, Role::Devanagari, ""},
      // The collection holds one face per region: Japanese, Korean, Simplified and Traditional Chinese.
      {cjk, 0, Role::Cjk, "ja"},
      {cjk, 1, Role::Cjk, "ko"},
      {cjk, 2, Role::Cjk, "zh-hans"},
      {cjk, 3, Role::Cjk, "zh-hant"},
      {dejavu + "DejaVuSans.ttf", 0, Role::Fallback, ""},
  };
}

TextShaper::TextShaper() {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) == 0) m_Library = library;
}

TextShaper::~TextShaper() {
  // The faces must go before the library, since FT_Done_FreeType frees what they still point to.
  m_Faces.clear();
  if (m_Library) FT_Done_FreeType(static_cast<FT_Library>(m_Library));
}

bool TextShaper::Load(const std::vector<FontFile>& fonts) {
  m_Faces.clear();
  m_Cache.clear();
  if (!m_Library) return false;
  for (const FontFile& file : fonts) {
    std::error_code ec;
    // Missing or unreadable files are skipped, so a face's index counts the faces that opened and
    // not the entries of the list.
    if (!std::filesystem::is_regular_file(file.path, ec)) continue;
    auto face = std::make_unique<Face>();
    face->file = file;
    if (!face->Open(static_cast<FT_Library>(m_Library))) continue;
    m_Faces.push_back(std::move(face));
  }
  // Line metrics come from the Latin face, so every language sits the same way in a widget.
  for (const auto& face : m_Faces) {
    if (face->file.role != Role::Latin && face->file.role != Role::Fallback) continue;
    // FreeType gives metrics in 1/64 pixel, and the descender is negative below the baseline. An
    // ascender of 3840 and a descender of -960 would give an ascent of 60 and a line height of 75.
    m_Ascent = static_cast<float>(face->ft->size->metrics.ascender) / 64.0f;
    m_LineHeight = static_cast<float>(face->ft->size->metrics.ascender - face->ft->size->metrics.descender) / 64.0f;
    break;
  }
  // The Chinese, Japanese and Korean faces are large (tables of tens of thousands of glyphs): they
  // are let go until a text needs one of their letters, and opened again then.
  for (const auto& face : m_Faces)
    if (face->file.role == Role::Cjk) face->Close();
  return IsLoaded();
}

// The line height starts at 0 and is set only from an opened Latin or Fallback face, so it doubles
// as the loaded flag.
bool TextShaper::IsLoaded() const { return m_LineHeight > 0; }

void TextShaper::SetLanguage(const std::string& code) {
  if (code == m_Language) return;
  m_Language = code;
  // The atlas can stay: its entries are keyed by face and glyph index, which do not depend on the
  // language.
  m_Cache.clear();
}

std::string TextShaper::Describe() const {
  std::string out;
  for (const auto& face : m_Faces) {
    const std::string name = std::filesystem::path(face->file.path).filename().string();
    // A collection contributes several faces with the same file name; it is listed once.
    if (out.find(name) != std::string::npos) continue;
    out += (out.empty() ? "" : ", ") + name;
  }
  return out;
}

TextShaper::Face* TextShaper::Opened(uint32_t face) const {
  if (face >= m_Faces.size()) return nullptr;
  Face& f = *m_Faces[face];
  return f.Open(static_cast<FT_Library>(m_Library)) ? &f : nullptr;
}

// Glyph index 0 is the font's "missing" glyph. Asking about a closed face opens it, so FaceFor
// compares roles first and leaves the large CJK faces alone where it can.
bool TextShaper::HasGlyph(uint32_t face, char32_t c) const {
  const Face* f = Opened(face);
  return f && FT_Get_Char_Index(f->ft, c) != 0;
}

uint32_t TextShaper::FaceFor(char32_t c, int script, uint32_t previous) const {
  // Spaces, digits and punctuation stay in the font of the text around them, so a run is not cut.
  if (IsCommon(script) && previous != kNoFace && HasGlyph(previous, c)) return previous;
  const Role role = IsCommon(script) ? Role::Latin : RoleOf(script);
  const std::string cjk = CjkLanguageOf(m_Language);
  for (uint32_t i = 0; i < m_Faces.size(); ++i) {
    const FontFile& f = m_Faces[i]->file;
    if (f.role != role || (role == Role::Cjk && f.cjkLanguage != cjk)) continue;
    if (HasGlyph(i, c)) return i;
  }
  for (uint32_t i = 0; i < m_Faces.size(); ++i)
    if (HasGlyph(i, c)) return i;
  // No face has the character. Face 0 shapes it to glyph 0, which ShapeLine then marks as missing.
  return m_Faces.empty() ? kNoFace : 0;
}

TextShaper::Line TextShaper::ShapeLine(const std::u32string& text) {
  Line line;
  const int n = static_cast<int>(text.size());
  if (n == 0 || m_Faces.empty()) return line;
  hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();

  // Embedding levels: even runs left to right, odd runs right to left.
  std::vector<FriBidiLevel> levels(n, 0);
  std::vector<FriBidiCharType> types(n);
  fribidi_get_bidi_types(reinterpret_cast<const FriBidiChar*>(text.data()), n, types.data());
  // A line without right-to-left characters keeps level 0 throughout and skips the bidirectional
  // pass.
  if (std::any_of(types.begin(), types.end(), [](FriBidiCharType t) { return FRIBIDI_IS_RTL(t); })) {
    std::vector<FriBidiBracketType> brackets(n);
    fribidi_get_bracket_types(reinterpret_cast<const FriBidiChar*>(text.data()), n, types.data(), brackets.data());
    // The line's own first strong letter decides its base direction, not the interface language.
    FriBidiParType base = FRIBIDI_PAR_ON;
    // A result of 0 means failure; the line is then laid out left to right.
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &base, levels.data()) == 0)
      std::fill(levels.begin(), levels.end(), 0);
  }

  // Fonts and scripts per character; common characters take their neighbours'.
  std::vector<uint32_t> faces(n);
  std::vector<int> scripts(n);
  for (int i = 0; i < n; ++i) scripts[i] = hb_unicode_script(unicode, text[i]);
  // Leading common characters take the script of the first real letter: in "(да" the bracket
  // counts as Cyrillic and can share a run with the letters. A line with no such letter counts as
  // Latin.
  int lastStrong = HB_SCRIPT_LATIN;
  for (int i = 0; i < n; ++i) {
    if (IsCommon(scripts[i])) continue;
    lastStrong = scripts[i];
    break;
  }
  uint32_t previous = kNoFace;
  for (int i = 0; i < n; ++i) {
    // FaceFor needs the character's own script, so this comes before the common ones are
    // overwritten below; otherwise a space would no longer stay in its neighbour's font.
    faces[i] = FaceFor(text[i], scripts[i], previous);
    previous = faces[i];
    if (IsCommon(scripts[i]))
      scripts[i] = lastStrong;
    else
      lastStrong = scripts[i];
  }

  struct Run {
    int start, length;
    FriBidiLevel level;
    std::vector<Glyph> glyphs;
    float advance = 0;
  };
  // HarfBuzz shapes one font, script and direction at a time, so a run ends where any of these
  // changes. Glyph positions count from the run's start until the runs are joined.
  std::vector<Run> runs;
  for (int i = 0; i < n;) {
    int j = i + 1;
    while (j < n && levels[j] == levels[i] && faces[j] == faces[i] && scripts[j] == scripts[i]) ++j;
    runs.push_back({i, j - i, levels[i], {}, 0});
    i = j;
  }

  hb_buffer_t* buffer = hb_buffer_create();
  for (Run& run : runs) {
    const uint32_t faceIndex = faces[run.start];
    if (faceIndex == kNoFace) continue;
    Face* opened = Opened(faceIndex);
    if (!opened) continue;
    Face& face = *opened;
    hb_buffer_clear_contents(buffer);
    // The whole line goes in with the run's offset and length, so letters at a run's edge are
    // shaped with their neighbours in view, and cluster values are indices into the line.
    hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(text.data()), n, run.start, run.length);
    hb_buffer_set_direction(buffer, (run.level & 1) ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, static_cast<hb_script_t>(scripts[run.start]));
    hb_buffer_set_language(buffer, hb_language_from_string(m_Language.c_str(), -1));
    hb_shape(face.hb, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
    float pen = 0;
    for (unsigned g = 0; g < count; ++g) {
      const char32_t c = text[info[g].cluster];
      // After shaping, `codepoint` holds a glyph index. Spaces and the zero-width joiner and
      // non-joiner show nothing, so they do not count as missing.
      if (info[g].codepoint == 0 && c != U' ' && c != 0x200D && c != 0x200C) {
        // No font has it: nothing is drawn, and the text is marked so a check can catch it.
        run.glyphs.push_back({kNoFace, 0, pen, 0, info[g].cluster});
      } else {
        run.glyphs.push_back(
            {faceIndex, info[g].codepoint, pen + pos[g].x_offset / 64.0f, pos[g].y_offset / 64.0f, info[g].cluster});
      }
      // The pen moves on for a missing glyph too, which leaves a gap in its place. Offsets shift a
      // single glyph and never the pen.
      pen += pos[g].x_advance / 64.0f;
    }
    run.advance = pen;
  }
  hb_buffer_destroy(buffer);

  // Display order: reverse every stretch of runs at or above each odd level, highest first.
  std::vector<int> order(runs.size());
  for (size_t i = 0; i < runs.size(); ++i) order[i] = static_cast<int>(i);
  // Down to level 1, the lowest odd level of a line of the game's texts (a right-to-left paragraph
  // is at 1, a left-to-right one puts its right-to-left runs at 1 or above; a line all at 2 or
  // more does not occur). Levels are small signed numbers; an int holds them without wrapping.
  int highest = 0;
  for (const Run& r : runs) highest = std::max(highest, int(r.level));
  // Runs at levels 0, 1, 2, 1, 0 show the effect: level 2 reverses the middle run alone, level 1
  // reverses the middle three, and the order becomes 0, 3, 2, 1, 4. The number inside the Arabic
  // keeps its own direction.
  for (int level = highest; level > 0; --level) {
    for (size_t i = 0; i < order.size();) {
      if (runs[order[i]].level < level) {
        ++i;
        continue;
      }
      size_t j = i;
      while (j < order.size() && runs[order[j]].level >= level) ++j;
      std::reverse(order.begin() + static_cast<long>(i), order.begin() + static_cast<long>(j));
      i = j;
    }
  }
  float x = 0;
  for (int index : order) {
    for (Glyph g : runs[index].glyphs) {
      g.x += x;
      line.glyphs.push_back(g);
    }
    x += runs[index].advance;
  }
  line.width = x;
  return line;
}

// The returned reference lasts until the cache is emptied, which a later call with a new text can
// do, as can SetLanguage and Load.
const TextShaper::Shaped& TextShaper::Shape(const std::string& utf8) {
  if (const auto it = m_Cache.find(utf8); it != m_Cache.end()) return it->second;
  if (m_Cache.size() > 4096) m_Cache.clear();
  Shaped shaped;
  const std::u32string text = Decode(utf8);
  size_t start = 0;
  while (true) {
    const size_t end = text.find(U'\n', start);
    // An empty text gives one empty line, and "a\n" gives two, the second empty.
    Line line = ShapeLine(text.substr(start, end == std::u32string::npos ? std::u32string::npos : end - start));
    for (const Glyph& g : line.glyphs)
      if (g.face == kNoFace) shaped.missingGlyph = true;
    shaped.width = std::max(shaped.width, line.width);
    shaped.lines.push_back(std::move(line));
    if (end == std::u32string::npos) break;
    start = end + 1;
  }
  return m_Cache.emplace(utf8, std::move(shaped)).first->second;
}

const GlyphAtlas::Entry& TextShaper::GlyphEntry(uint32_t face, uint32_t glyph) {
  // Face in the high half, glyph in the low half: face 2 with glyph 5 is 0x0000000200000005.
  const uint64_t key = (static_cast<uint64_t>(face) << 32) | glyph;
  if (const GlyphAtlas::Entry* e = m_Atlas.Find(key)) return *e;
  static const uint8_t nothing = 0;
  const Face* opened = Opened(face);
  // Failures are stored as empty entries, so the next request finds them and does not try the font
  // again.
  if (!opened) return m_Atlas.Add(key, &nothing, 0, 0, 0, 0, 0);
  FT_Face ft = opened->ft;
  if (FT_Load_Glyph(ft, glyph, FT_LOAD_DEFAULT) != 0 || FT_Render_Glyph(ft->glyph, FT_RENDER_MODE_NORMAL) != 0)
    return m_Atlas.Add(key, &nothing, 0, 0, 0, 0, 0);
  const FT_Bitmap& bitmap = ft->glyph->bitmap;
  // A glyph without ink, such as a space, has no buffer. The bitmap belongs to the face's glyph
  // slot and is overwritten by the next load, so it has to be copied here.
  return m_Atlas.Add(key, bitmap.buffer ? bitmap.buffer : &nothing, static_cast<int>(bitmap.width),
                     static_cast<int>(bitmap.rows), bitmap.pitch, ft->glyph->bitmap_left, ft->glyph->bitmap_top);
}

bool TextShaper::RightToLeft() const {
  // Only the part before a region or script suffix counts: "ar-EG" gives "ar". A code without a
  // suffix is taken whole.
  const std::string base = m_Language.substr(0, m_Language.find_first_of("-_"));
  return base == "ar" || base == "fa" || base == "he" || base == "ur";
}

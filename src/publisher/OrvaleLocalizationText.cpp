/*
 * Puts a localised text, optionally changed to upper or lower case, into the Text component of the
 * same object. UpdateText fetches the text by key, passes it through ChangeCase when asked, and
 * assigns it. ChangeCase walks the UTF-8 text one character at a time with Decode and Encode, and
 * copies bytes it cannot decode unchanged.
 */
#include "publisher/OrvaleLocalizationText.h"

#include <locale.h>
#include <wctype.h>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Widgets.h"
#include "publisher/OrvaleLocalization.h"

namespace {
// Four-byte sequences carry at most 21 bits, so no decoded character can equal this marker.
constexpr char32_t kBroken = 0xFFFFFFFF;

// Decodes one UTF-8 sequence at `at`; a broken sequence reads as kBroken and moves one byte on.
char32_t Decode(const std::string& s, size_t& at) {
  const auto b = static_cast<unsigned char>(s[at]);
  const int extra = b >= 0xF8 ? -1 : b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : b >= 0x80 ? -1 : 0;
  // A stray continuation byte, a lead byte from 0xF8 up or a sequence cut off by the end of the
  // text is broken.
  if (extra < 0 || at + extra >= s.size() + (extra == 0 ? 1 : 0)) {
    ++at;
    return extra == 0 ? b : kBroken;
  }
  char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
  for (int i = 1; i <= extra; ++i) {
    const auto n = static_cast<unsigned char>(s[at + i]);
    // Only the lead byte is skipped, so the byte that broke the sequence is read again as a
    // possible start.
    if ((n & 0xC0) != 0x80) {
      ++at;
      return kBroken;
    }
    // Each continuation byte adds six bits: C3 A9 starts as 0x03 and becomes 0x03 << 6 | 0x29 =
    // 0xE9.
    c = (c << 6) | (n & 0x3F);
  }
  at += extra + 1;
  return c;
}

void Encode(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}
}  // namespace

std::string OrvaleLocalizationText::ChangeCase(const std::string& utf8, bool upper) {
  // Created once and kept for the whole run; if it cannot be created, only ASCII characters change
  // case.
  static const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  std::string out;
  out.reserve(utf8.size());
  for (size_t at = 0; at < utf8.size();) {
    const size_t before = at;
    const char32_t c = Decode(utf8, at);
    if (c != kBroken && (c < 0x80 || unicode)) {
      const wint_t w = static_cast<wint_t>(c);
      const wint_t changed = c < 0x80 ? (upper ? towupper(w) : towlower(w))
                                      : (upper ? towupper_l(w, unicode) : towlower_l(w, unicode));
      Encode(static_cast<char32_t>(changed), out);
    } else {
      out.append(utf8, before, at - before);
    }
  }
  return out;
}

void OrvaleLocalizationText::UpdateText() {
  std::string text = OrvaleLocalization::GetLocalizedText(key);
  if (textTransformation == TextTransformation::ToUpper) text = ChangeCase(text, true);
  if (textTransformation == TextTransformation::ToLower) text = ChangeCase(text, false);
  // A failed look-up is remembered too, so a Text added later is not found and each further call
  // logs the error.
  if (!m_Looked) {
    m_Text = GetComponent<Text>();
    m_Looked = true;
  }
  if (m_Text)
    m_Text->text = text;
  else
    Log::Error("No Text component attached!!");
}

#pragma once
// AdPainter: the simulated network's advertisements on screen. A full-screen ad (an interstitial or
// a rewarded video) fills the window with its creative: an animated picture of a little game drawn
// in code, its title, a short line and a call-to-action button, the "Ad" badge, the countdown and the
// close control; a rewarded video shows how much of it has played. The banner is a card in the strip
// at the bottom: the campaign's icon, the "Ad" tag, two lines of text and an "Install" button.
//
// Both are ImGui windows of their own, so a press on them is theirs: it never reaches the game's
// buttons or the floating joystick under them. A tap on a call to action only tells the network
// of the click; nothing is opened.
#include <string>

#include <glm/glm.hpp>

class AdSdk;
class TextShaper;
struct ImDrawList;
struct ImFont;

class AdPainter {
 public:
  // The banner's strip, in points (times the screen's scale).
  static constexpr float kBannerPoints = 50;

  struct Box {
    glm::vec2 min{0}, max{0};
    glm::vec2 Size() const { return max - min; }
    glm::vec2 Centre() const { return (min + max) * 0.5f; }
    bool Inside(const Box& outer) const {
      return min.x >= outer.min.x - 0.01f && min.y >= outer.min.y - 0.01f && max.x <= outer.max.x + 0.01f &&
             max.y <= outer.max.y + 0.01f;
    }
    bool Overlaps(const Box& o) const { return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y; }
  };
  // A text as laid out: where its measured size sits and the font size it is drawn at (smaller than
  // asked where a translation would not fit its room).
  struct Words {
    std::string text;
    Box box;
    float fontSize = 0;
  };
  // Where the last full-screen ad was drawn.
  struct FullScreenPlaces {
    int creative = 0;
    Box card, picture, progress;  // progress: empty for an interstitial
    Box close;                    // the close control (a button once the ad allows it)
    Box cta;                      // the call-to-action button
    Words title, line, ctaText, badge, countdown;
  };
  // Where the last banner was drawn.
  struct BannerPlaces {
    int creative = 0;
    Box strip, card, icon, button;
    Words tag, title, line, buttonText;
  };

  AdPainter(ImFont& font, TextShaper* shaper, void* textAtlas) : m_Font(font), m_Shaper(shaper), m_Atlas(textAtlas) {}

  // The ad on screen over the whole window (`points` its size); an ImGui frame must be open.
  void PaintFullScreen(AdSdk& ads, glm::vec2 points);
  // The banner in the strip of `height` at the bottom.
  void PaintBanner(AdSdk& ads, glm::vec2 points, float height);

  const FullScreenPlaces& LastFullScreen() const { return m_FullScreen; }
  const BannerPlaces& LastBanner() const { return m_Banner; }

  // The picture of a campaign, `seconds` into its animation, filling the box.
  static void PaintScene(ImDrawList& list, int creative, Box box, float seconds);

 private:
  glm::vec2 Measure(const std::string& text, float size) const;
  // The text at the largest size up to `size` that fits `room`, placed in it (align -1 left, 0
  // centre, 1 right; centred down).
  Words Fit(const std::string& text, Box room, float size, int align) const;
  void Write(ImDrawList& list, const Words& words, unsigned colour) const;

  ImFont& m_Font;
  TextShaper* m_Shaper;
  void* m_Atlas;
  FullScreenPlaces m_FullScreen;
  BannerPlaces m_Banner;
};

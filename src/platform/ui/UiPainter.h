#pragma once
#include <string>

#include <glm/glm.hpp>

// UiPainter: draws a UiLayout and the joystick through Dear ImGui draw lists — rounded images with
// fill amounts, text with a soft drop shadow so it reads over the 3D scene.
struct ImDrawList;
struct ImFont;
class TextShaper;
class UiLayout;
class Joystick;

class UiPainter {
 public:
  // With a loaded shaper and its atlas texture, texts are shaped (every script of the game); without,
  // they are drawn with the ImGui font (Latin only).
  static void Paint(ImDrawList& list, ImFont& font, const UiLayout& layout, TextShaper* shaper = nullptr,
                    void* atlasTexture = nullptr);
  static void PaintJoystick(ImDrawList& list, const Joystick& stick);

  // One text outside any layout (the ad overlays, which are drawn over everything): its size at a
  // font size, and drawn in a box (smaller until it fits, centred across with `align` -1, 0 or 1
  // for left, centre or right, and centred down), shaped when a shaper is given.
  static glm::vec2 MeasureText(ImFont& font, TextShaper* shaper, const std::string& text, float fontSize);
  static void PaintTextIn(ImDrawList& list, ImFont& font, TextShaper* shaper, void* atlasTexture,
                          const std::string& text, glm::vec2 min, glm::vec2 box, float fontSize, glm::vec4 color,
                          int align = 0);
};

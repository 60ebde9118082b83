#pragma once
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
};

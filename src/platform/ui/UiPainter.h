#pragma once
// UiPainter: draws a UiLayout and the joystick through Dear ImGui draw lists — rounded images with
// fill amounts, text with a soft drop shadow so it reads over the 3D scene.
struct ImDrawList;
struct ImFont;
class UiLayout;
class Joystick;

class UiPainter {
 public:
  static void Paint(ImDrawList& list, ImFont& font, const UiLayout& layout);
  static void PaintJoystick(ImDrawList& list, const Joystick& stick);
};

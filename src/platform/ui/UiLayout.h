#pragma once
// UiLayout: where each visible widget lands on the screen this frame. It walks the live canvases —
// world-space ones (labels over spots, bars over desks and machines) at their object's projected
// position, then screen canvases in sorting order — resolving rectangles, canvas-group fades and
// button press feedback into a flat list in drawing order. It draws nothing itself (see UiPainter),
// so it runs headless.
#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/ui/Widgets.h"

class Engine;
class SceneObject;

// How the screen sees the world: its size in points, and the camera's projection.
struct UiView {
  glm::vec2 screenSize{1280, 720};
  // A world point on the screen (points, y down) and its distance from the camera; nothing behind it.
  std::function<std::optional<glm::vec3>(glm::vec3)> worldToScreen;
  // Screen points one world unit spans at a distance from the camera.
  std::function<float(float)> pointsPerUnit;
  // A right-to-left language (Arabic): every canvas is mirrored, left for right — anchors, places,
  // the alignment of texts and the side horizontal bars fill from.
  bool rightToLeft = false;
};

struct UiElement {
  enum class Kind { Image, Text };
  Kind kind = Kind::Image;
  glm::vec2 min{0}, max{0};  // screen points, y down
  glm::vec4 color{1};        // alpha includes every fade above the widget
  const Image* image = nullptr;
  const Text* text = nullptr;
  float fontSize = 0;  // points
  Text::Align alignment = Text::Align::Center;  // the text's, mirrored for a right-to-left language
  bool fromRight = false;  // a horizontal fill grows from the right (right-to-left languages)
};

struct UiButtonArea {
  Ref<Button> button;
  glm::vec2 min{0}, max{0};
};

class UiLayout {
 public:
  // Reference screen of the widget model; the canvas scales to the real screen between width and
  // height, so a layout made for a phone stays readable on a wide window.
  static constexpr glm::vec2 kReferenceSize{1080, 1920};
  static float CanvasScale(glm::vec2 screen);

  // `pressed` is the button the pointer holds down now (drawn pushed in).
  void Build(const Engine& engine, const UiView& view, const Button* pressed = nullptr);
  const std::vector<UiElement>& Elements() const { return m_Elements; }
  // Buttons that take presses, in drawing order (the last drawn is on top).
  const std::vector<UiButtonArea>& Buttons() const { return m_Buttons; }
  // The topmost pressable button under a screen point.
  Button* ButtonAt(glm::vec2 point) const;
  // The rectangle a widget object got (screen points, y down); nothing when it is not shown.
  std::optional<std::pair<glm::vec2, glm::vec2>> RectOf(const SceneObject& object) const;

 private:
  struct Box {
    glm::vec2 min, max;  // y up from the bottom of the screen
  };
  struct Context {
    float scale;   // screen points per reference unit
    float alpha;
    bool interactable;
    bool screenRoot = false;  // the parent is a screen canvas: a child anchored at its top is the top bar
  };
  void Walk(const SceneObject& object, Box parent, Context ctx, bool isRoot);
  Box Resolve(const RectTransform& rt, Box parent, float scale) const;
  // World-anchored widgets (bubbles, bars, price labels) move out from under the top bar and from
  // below the bottom of the laid-out screen (where the banner is).
  struct WorldRoot {
    size_t elements, elementsEnd, buttons, buttonsEnd, rects, rectsEnd;
  };
  void KeepWorldWidgetsClear(const std::vector<WorldRoot>& roots);
  glm::vec2 ToScreen(glm::vec2 p) const { return {p.x, m_Screen.y - p.y}; }

  std::vector<UiElement> m_Elements;
  std::vector<UiButtonArea> m_Buttons;
  std::vector<std::pair<const SceneObject*, Box>> m_Rects;
  glm::vec2 m_Screen{0};
  const Button* m_Pressed = nullptr;
  bool m_RightToLeft = false;
  std::vector<std::pair<glm::vec2, glm::vec2>> m_TopBar;  // screen points, y down
};

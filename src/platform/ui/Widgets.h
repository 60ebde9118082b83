#pragma once
// The interface's widget model: plain components that say what the screen shows. They hold no
// drawing code; the presentation layer walks them each frame and draws what is visible. Headless
// runs keep the same model, so tests can read the text a player would see.
#include <glm/glm.hpp>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Time.h"

// Placement of a widget inside its parent's rectangle, in reference pixels of a 1080 x 1920 screen.
class RectTransform : public Component {
 public:
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 anchoredPosition{0, 0};
  glm::vec2 sizeDelta{100, 100};

  // The rectangle's size when its anchors meet (the usual case for bars and icons).
  glm::vec2 Size() const { return sizeDelta; }
  float Width() const { return sizeDelta.x; }
  float Height() const { return sizeDelta.y; }

  // Gives a widget object its rectangle: its anchors in the parent, its place from them, its size.
  static RectTransform& AddTo(SceneObject& o, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 position,
                              glm::vec2 size);
};

// The root of a screen of widgets. Disabled canvases draw nothing.
class Canvas : public Component {
 public:
  int sortingOrder = 0;
  // A world-space canvas hangs at its object's position and faces the camera (labels over spots).
  bool worldSpace = false;
};

// Fades a whole subtree; alpha 0 hides it, 1 shows it as it is.
class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};

class Text : public Component {
 public:
  std::string text;
  glm::vec4 color{1, 1, 1, 1};
  float fontSize = 36;
  enum class Align { Left, Center, Right } alignment = Align::Center;
};

// A picture from the sprite atlas, tinted, optionally filled only in part (a progress bar).
class Image : public Component {
 public:
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  std::string sprite;  // name in the sprite atlas; empty draws a plain rectangle
  glm::vec4 color{1, 1, 1, 1};
  bool filled = false;
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1;  // 0..1, read when filled
  void SetFill(float amount) { fillAmount = amount < 0 ? 0 : amount > 1 ? 1 : amount; }
};

class Button : public Component {
 public:
  bool interactable = true;
  // Set by a press animation on the button: the layout then darkens it when pushed but leaves its
  // size to the animation.
  bool scalesItself = false;
  Event<> onClick;
  // The pointer's way over the button, for press animations: down on it, up after a press that
  // began on it, and leaving or coming back over it while it is held.
  Event<> onPointerDown;
  Event<> onPointerUp;
  Event<> onPointerExit;
  Event<> onPointerEnter;
  // Presses the button as a pointer would: nothing happens while it cannot be pressed.
  void Press() {
    if (!interactable || !IsActiveAndEnabled()) return;
    lastPressTime = Time::UnscaledTime();
    onClick.Invoke();
  }
  // Unscaled time of the last press, for press feedback; negative before the first press.
  double lastPressTime = -1;
};

/*
 * Builds the panels' interface out of plain rectangles, tinted pictures and short captions. Box
 * makes an object with a rectangle, and Picture and Caption put one component on such a box. The
 * raised face, the rounded panel and the icons are compositions of those calls. Nothing is kept
 * between calls: each one creates new objects under the given parent. Pieces are made from back to
 * front, so the order of calls inside a builder is part of the drawing.
 */
#include "content/prefabs/PanelWidgets.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace PanelWidgets {

// Both anchor corners get the same point, so the size is absolute and does not follow the parent.
// An anchor of {0.5, 0.5} measures the position from the parent's middle.
SceneObject& Box(Scene& s, const std::string& name, SceneObject& parent, glm::vec2 anchor, glm::vec2 position,
                 glm::vec2 size) {
  SceneObject& o = s.CreateObject(name, &parent);
  RectTransform::AddTo(o, anchor, anchor, position, size);
  return o;
}

Image& Picture(Scene& s, const std::string& name, SceneObject& parent, glm::vec2 anchor, glm::vec2 position,
               glm::vec2 size, glm::vec4 color, const std::string& sprite) {
  auto& image = Box(s, name, parent, anchor, position, size).AddComponent<Image>();
  image.color = color;
  image.sprite = sprite;
  return image;
}

Text& Caption(Scene& s, const std::string& name, SceneObject& parent, glm::vec2 position, glm::vec2 size,
              const std::string& text, float fontSize, glm::vec4 color, Text::Align align) {
  auto& t = Box(s, name, parent, {0.5f, 0.5f}, position, size).AddComponent<Text>();
  t.text = text;
  t.fontSize = fontSize;
  t.color = color;
  t.alignment = align;
  return t;
}

// The anchors lie on opposite corners and the size is zero, so the rectangle keeps the parent's
// bounds when the parent is resized.
SceneObject& Fill(Scene& s, const std::string& name, SceneObject& parent) {
  SceneObject& o = s.CreateObject(name, &parent);
  RectTransform::AddTo(o, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  return o;
}

Image& RaisedFace(Scene& s, const std::string& name, SceneObject& parent, glm::vec2 position, glm::vec2 size,
                  glm::vec4 color, const std::string& sprite, float depth) {
  // The face's darker foot shows below it, as if it stood off the window.
  const glm::vec4 foot(color.r * 0.72f, color.g * 0.72f, color.b * 0.78f, color.a);
  // With the default depth of 10 the foot sits 10 below the face and the shadow 16. Both are
  // siblings of the face, so moving or hiding the returned image leaves them where they are, while
  // the shine, its child, goes along.
  Picture(s, name + "Shadow", parent, {0.5f, 0.5f}, position + glm::vec2(0, -depth * 1.6f), size,
          Colors::kShadow, sprite);
  Picture(s, name + "Foot", parent, {0.5f, 0.5f}, position + glm::vec2(0, -depth), size, foot, sprite);
  Image& face = Picture(s, name, parent, {0.5f, 0.5f}, position, size, color, sprite);
  // A 200 x 100 face gives an inset of 14, so the shine is 172 x 34 and lies 20 above the middle.
  const float inset = std::min(size.x, size.y) * 0.14f;
  Picture(s, "Shine", face.Object(), {0.5f, 0.5f}, {0, size.y * 0.2f}, {size.x - 2 * inset, size.y * 0.34f},
          {1, 1, 1, 0.16f}, "pill");
  return face;
}

SceneObject& RoundedRect(Scene& s, const std::string& name, SceneObject& parent, glm::vec2 position, glm::vec2 size,
                         glm::vec4 color, float radius) {
  SceneObject& box = Box(s, name, parent, {0.5f, 0.5f}, position, size);
  // The radius stops at half the shorter side, or the bars would get negative sizes: 100 x 60 with
  // radius 40 uses 30.
  const float r = std::min(radius, std::min(size.x, size.y) * 0.5f);
  const glm::vec2 half = size * 0.5f;
  Picture(s, "Middle", box, {0.5f, 0.5f}, {0, 0}, {size.x, size.y - 2 * r}, color, "square");
  // The bands reach a little into the middle so no seam shows while the window is scaled.
  Picture(s, "Top", box, {0.5f, 0.5f}, {0, half.y - r * 0.5f - 1}, {size.x - 2 * r, r + 2}, color, "square");
  // For a height of 400 and radius 40 this band runs from -200 to -158, and the middle ends at
  // -160, an overlap of 2.
  Picture(s, "Bottom", box, {0.5f, 0.5f}, {0, -half.y + r * 0.5f + 1}, {size.x - 2 * r, r + 2}, color, "square");
  for (float x : {-1.0f, 1.0f})
    for (float y : {-1.0f, 1.0f})
      Picture(s, "Corner", box, {0.5f, 0.5f}, {x * (half.x - r), y * (half.y - r)}, {2 * r, 2 * r}, color, "circle");
  return box;
}

void SpeakerIcon(Scene& s, SceneObject& parent, glm::vec4 color) {
  Picture(s, "Body", parent, {0.5f, 0.5f}, {-16, 0}, {18, 24}, color, "square");
  Picture(s, "Cone", parent, {0.5f, 0.5f}, {-2, 0}, {14, 44}, color, "pill");
  Caption(s, "Wave", parent, {20, 2}, {30, 60}, ")", 42, color);
  Caption(s, "Wave2", parent, {32, 2}, {30, 70}, ")", 54, color);
}

void NoteIcon(Scene& s, SceneObject& parent, glm::vec4 color) {
  Picture(s, "Head", parent, {0.5f, 0.5f}, {-8, -16}, {30, 26}, color, "circle");
  Picture(s, "Stem", parent, {0.5f, 0.5f}, {5, 6}, {7, 50}, color, "square");
  Picture(s, "Flag", parent, {0.5f, 0.5f}, {16, 24}, {24, 12}, color, "pill");
}

void PhoneIcon(Scene& s, SceneObject& parent, glm::vec4 color, glm::vec4 screen) {
  Image& body = Picture(s, "Phone", parent, {0.5f, 0.5f}, {0, 0}, {32, 52}, color, "");
  Picture(s, "Screen", body.Object(), {0.5f, 0.5f}, {0, 2}, {22, 36}, screen, "square");
  Caption(s, "ShakeL", parent, {-30, 0}, {20, 50}, "(", 40, color);
  Caption(s, "ShakeR", parent, {30, 0}, {20, 50}, ")", 40, color);
}

// The hole is a painted disc, so its colour has to match what lies behind the gear.
void GearIcon(Scene& s, SceneObject& parent, glm::vec4 color, glm::vec4 hole) {
  // Teeth first (two crossing bars and two smaller diagonal-ish studs), then the wheel and its hole.
  Picture(s, "TeethH", parent, {0.5f, 0.5f}, {0, 0}, {64, 18}, color, "square");
  Picture(s, "TeethV", parent, {0.5f, 0.5f}, {0, 0}, {18, 64}, color, "square");
  const glm::vec2 diagonals[] = {{-16, 16}, {16, 16}, {-16, -16}, {16, -16}};
  for (glm::vec2 d : diagonals) Picture(s, "Stud", parent, {0.5f, 0.5f}, d, {18, 18}, color, "circle");
  Picture(s, "Wheel", parent, {0.5f, 0.5f}, {0, 0}, {46, 46}, color, "circle");
  Picture(s, "Hole", parent, {0.5f, 0.5f}, {0, 0}, {20, 20}, hole, "circle");
}

}  // namespace PanelWidgets

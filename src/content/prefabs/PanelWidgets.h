#pragma once
// PanelWidgets: the small builders the panels are drawn with — rectangles, pictures, captions and
// the little icons made of shapes — in the game's colours.
#include <glm/glm.hpp>
#include <string>

#include "platform/ui/Widgets.h"

class Scene;
class SceneObject;

namespace PanelWidgets {

// The game's interface colours.
namespace Colors {
inline const glm::vec4 kInk{0.24f, 0.26f, 0.47f, 1};       // titles and captions on white
inline const glm::vec4 kSoftInk{0.45f, 0.47f, 0.64f, 1};   // second-rank text
inline const glm::vec4 kNavy{0.14f, 0.16f, 0.3f, 1};
inline const glm::vec4 kWhite{1, 1, 1, 1};
inline const glm::vec4 kRow{0.94f, 0.95f, 0.99f, 1};
inline const glm::vec4 kBlue{0.25f, 0.58f, 1.0f, 1};
inline const glm::vec4 kBlueDeep{0.17f, 0.42f, 0.86f, 1};
inline const glm::vec4 kGreen{0.3f, 0.82f, 0.52f, 1};
inline const glm::vec4 kOff{0.76f, 0.78f, 0.86f, 1};
inline const glm::vec4 kCoral{1.0f, 0.42f, 0.42f, 1};
inline const glm::vec4 kCoralDeep{0.84f, 0.27f, 0.32f, 1};
inline const glm::vec4 kYellow{1.0f, 0.8f, 0.2f, 1};
inline const glm::vec4 kPurple{0.6f, 0.44f, 0.96f, 1};
inline const glm::vec4 kShadow{0.08f, 0.08f, 0.2f, 0.28f};
}  // namespace Colors

// An object with a rectangle centred on an anchor point of its parent.
SceneObject& Box(Scene& s, const std::string& name, SceneObject& parent, glm::vec2 anchor, glm::vec2 position,
                 glm::vec2 size);
// The same with a picture ("square", "pill", "circle", or "" for a softly rounded panel).
Image& Picture(Scene& s, const std::string& name, SceneObject& parent, glm::vec2 anchor, glm::vec2 position,
               glm::vec2 size, glm::vec4 color, const std::string& sprite = "");
Text& Caption(Scene& s, const std::string& name, SceneObject& parent, glm::vec2 position, glm::vec2 size,
              const std::string& text, float fontSize, glm::vec4 color = Colors::kWhite,
              Text::Align align = Text::Align::Center);
// A rectangle that fills its parent.
SceneObject& Fill(Scene& s, const std::string& name, SceneObject& parent);
// A raised face: a soft shadow below, the face, and a lighter band across its top.
Image& RaisedFace(Scene& s, const std::string& name, SceneObject& parent, glm::vec2 position, glm::vec2 size,
                  glm::vec4 color, const std::string& sprite, float depth = 10);

// A panel with corners of a chosen radius (the painter rounds plain panels by their size, which is
// too round for a tall window): a cross of bars and a circle in each corner. The pieces overlap, so
// it is for opaque colours.
SceneObject& RoundedRect(Scene& s, const std::string& name, SceneObject& parent, glm::vec2 position, glm::vec2 size,
                         glm::vec4 color, float radius);

// Icons for the switches, drawn inside a parent (about 100 x 100).
void SpeakerIcon(Scene& s, SceneObject& parent, glm::vec4 color);
void NoteIcon(Scene& s, SceneObject& parent, glm::vec4 color);
void PhoneIcon(Scene& s, SceneObject& parent, glm::vec4 color, glm::vec4 screen);
void GearIcon(Scene& s, SceneObject& parent, glm::vec4 color, glm::vec4 hole);

}  // namespace PanelWidgets

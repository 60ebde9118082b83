/*
 * Turns a UiLayout's flat element list into ImGui draw commands, in list order, so later elements
 * cover earlier ones. Images become shapes chosen by sprite name and clipped to their fill amount.
 * Texts become glyph quads from the shaper's atlas, or plain ImGui font text when shaper or atlas
 * is missing. Nothing is kept between calls.
 */
#include "platform/ui/UiPainter.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "platform/ui/Joystick.h"
#include "platform/ui/TextShaper.h"
#include "platform/ui/UiLayout.h"

namespace {
ImU32 Color(glm::vec4 c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }
ImVec2 V(glm::vec2 v) { return ImVec2(v.x, v.y); }

// Corner rounding from the sprite name: "square", "circle" and "pill" are shapes; anything else is
// a softly rounded panel.
float Rounding(const Image& image, glm::vec2 size) {
  // Corners follow the shorter side, so a 200 by 40 pill gets a radius of 20 and ends in half
  // circles, while a panel of that size gets 8.8.
  const float shortSide = std::min(size.x, size.y);
  if (image.sprite == "square") return 0;
  if (image.sprite == "pill" || image.sprite == "circle") return shortSide * 0.5f;
  return shortSide * 0.22f;
}

void Radial(ImDrawList& list, glm::vec2 min, glm::vec2 max, float amount, ImU32 color) {
  // Clockwise from twelve o'clock, as at most two convex slices so that no seams show inside.
  const glm::vec2 c = (min + max) * 0.5f;
  const float r = std::min(max.x - min.x, max.y - min.y) * 0.5f;
  // Angles start straight up and grow clockwise because y points down. An amount of 0.75 ends at
  // pi, giving a half disc from top to bottom, then a quarter up to nine o'clock.
  const float top = -1.5707963f, end = top + amount * 6.2831853f;
  // The small tolerance keeps rounding from adding a sliver of a third slice when the amount is 1.
  for (float a0 = top; a0 < end - 1e-4f; a0 += 3.1415927f) {
    const float a1 = std::min(end, a0 + 3.1415927f);
    // Starting the path at the centre makes each arc a wedge. Filling clears the path, so the next
    // slice starts afresh.
    list.PathLineTo(V(c));
    list.PathArcTo(V(c), r, a0, a1, std::max(2, int(std::ceil(24 * (a1 - a0) / 3.1415927f))));
    list.PathFillConvex(color);
  }
}

void PaintImage(ImDrawList& list, const UiElement& e) {
  const Image& image = *e.image;
  const glm::vec2 size = e.max - e.min;
  if (size.x <= 0 || size.y <= 0) return;
  const ImU32 color = Color(e.color);
  const float rounding = Rounding(image, size);
  // The fill is clamped here too, since fillAmount is a public field and can be set without
  // SetFill. An image not marked filled ignores it.
  const float fill = image.filled ? std::clamp(image.fillAmount, 0.0f, 1.0f) : 1.0f;
  if (fill <= 0) return;
  if (image.filled && image.fillMethod == Image::FillMethod::Radial360) {
    Radial(list, e.min, e.max, fill, color);
    return;
  }
  // The shape keeps its full size and a clip rectangle cuts it, so a part-filled pill has a round
  // start and a straight edge. At 0.25 a 200 point bar shows its first 50 points, or its last 50
  // with fromRight.
  glm::vec2 clipMin = e.min, clipMax = e.max;
  if (image.filled && image.fillMethod == Image::FillMethod::Horizontal) {
    if (e.fromRight)
      clipMin.x = e.max.x - size.x * fill;
    else
      clipMax.x = e.min.x + size.x * fill;
  }
  // Vertical fills rise from the bottom: with y down, the clip's top edge moves. A 40 point bar at
  // 0.25 starts 30 points down.
  if (image.filled && image.fillMethod == Image::FillMethod::Vertical) clipMin.y = e.max.y - size.y * fill;
  // Passing true intersects with the clip already on the list, so an image cannot spill out of an
  // outer clip.
  list.PushClipRect(V(clipMin), V(clipMax), true);
  if (image.sprite == "circle")
    list.AddCircleFilled(V((e.min + e.max) * 0.5f), std::min(size.x, size.y) * 0.5f, color, 32);
  else
    list.AddRectFilled(V(e.min), V(e.max), color, rounding);
  list.PopClipRect();
}

// Fallback without shrinking: a centred text wider than its box gets a negative offset and
// overhangs both sides equally.
void PaintText(ImDrawList& list, ImFont& font, const UiElement& e) {
  const Text& text = *e.text;
  if (e.fontSize < 1) return;
  const char* s = text.text.c_str();
  const ImVec2 size = font.CalcTextSizeA(e.fontSize, FLT_MAX, 0, s);
  const glm::vec2 box = e.max - e.min;
  float x = e.min.x;
  if (e.alignment == Text::Align::Center) x += (box.x - size.x) * 0.5f;
  if (e.alignment == Text::Align::Right) x += box.x - size.x;
  const float y = e.min.y + (box.y - size.y) * 0.5f;
  // The shadow falls 6 percent of the font size, at least one point, and its alpha follows the
  // text's so both fade together.
  const float drop = std::max(1.0f, e.fontSize * 0.06f);
  list.AddText(&font, e.fontSize, ImVec2(x, y + drop), Color({0.1f, 0.08f, 0.2f, e.color.a * 0.35f}), s);
  list.AddText(&font, e.fontSize, ImVec2(x, y), Color(e.color), s);
}
void PaintGlyphs(ImDrawList& list, TextShaper& shaper, ImTextureID atlas, const TextShaper::Shaped& shaped,
                 Text::Align alignment, glm::vec2 min, glm::vec2 box, float scale, glm::vec2 offset, ImU32 color) {
  // Shaper measures are in raster pixels; scale turns them into screen points.
  const float lineHeight = shaper.LineHeight() * scale;
  // The block of lines is centred down the box, then the ascent leads to the first baseline. Two
  // 30 point lines in a 100 point box start 20 points down.
  float baseline = min.y + (box.y - lineHeight * static_cast<float>(shaped.lines.size())) * 0.5f +
                   shaper.Ascent() * scale + offset.y;
  for (const TextShaper::Line& line : shaped.lines) {
    float x = min.x + offset.x;
    if (alignment == Text::Align::Center) x += (box.x - line.width * scale) * 0.5f;
    if (alignment == Text::Align::Right) x += box.x - line.width * scale;
    for (const TextShaper::Glyph& g : line.glyphs) {
      const GlyphAtlas::Entry& a = shaper.GlyphEntry(g.face, g.glyph);
      // Glyphs without pixels need no quad, and skipping them shifts nothing because g.x already
      // places each glyph along its line.
      if (a.width == 0 || a.height == 0) continue;
      const ImVec2 p0(x + (g.x + static_cast<float>(a.left)) * scale, baseline - (g.y + static_cast<float>(a.top)) * scale);
      const ImVec2 p1(p0.x + static_cast<float>(a.width) * scale, p0.y + static_cast<float>(a.height) * scale);
      list.AddImage(atlas, p0, p1, ImVec2(a.u0, a.v0), ImVec2(a.u1, a.v1), color);
    }
    baseline += lineHeight;
  }
}

// Shaped text in any of the game's scripts. A text wider or taller than its widget is drawn
// smaller until it fits: a translation may run longer than the English it replaces.
void PaintShapedText(ImDrawList& list, TextShaper& shaper, ImTextureID atlas, const UiElement& e) {
  const Text& text = *e.text;
  if (e.fontSize < 1 || text.text.empty()) return;
  const TextShaper::Shaped& shaped = shaper.Shape(text.text);
  const glm::vec2 box = e.max - e.min;
  // Shaping happens at one raster size, so each font size is only a different scale.
  float scale = e.fontSize / static_cast<float>(TextShaper::kRasterPixels);
  const float width = shaped.width * scale;
  const float height = shaper.LineHeight() * scale * static_cast<float>(shaped.lines.size());
  // A box side of zero sets no limit. Height gets 15 percent of slack: in a 40 point box 46 points
  // pass, and 50 shrink by 0.92.
  if (box.x > 0 && width > box.x) scale *= box.x / width;
  if (box.y > 0 && height > box.y * 1.15f) scale *= box.y * 1.15f / height;
  const float drop = std::max(1.0f, e.fontSize * 0.06f);
  PaintGlyphs(list, shaper, atlas, shaped, e.alignment, e.min, box, scale, {0, drop},
              Color({0.1f, 0.08f, 0.2f, e.color.a * 0.35f}));
  PaintGlyphs(list, shaper, atlas, shaped, e.alignment, e.min, box, scale, {0, 0}, Color(e.color));
}
}  // namespace

void UiPainter::Paint(ImDrawList& list, ImFont& font, const UiLayout& layout, TextShaper* shaper, void* atlas) {
  // One missing piece sends every text of the layout to the ImGui font.
  const bool shaped = shaper && shaper->IsLoaded() && atlas;
  for (const UiElement& e : layout.Elements()) {
    if (e.kind == UiElement::Kind::Image)
      PaintImage(list, e);
    else if (shaped)
      PaintShapedText(list, *shaper, atlas, e);
    else
      PaintText(list, font, e);
  }
}

glm::vec2 UiPainter::MeasureText(ImFont& font, TextShaper* shaper, const std::string& text, float fontSize) {
  if (shaper && shaper->IsLoaded()) {
    const TextShaper::Shaped& shaped = shaper->Shape(text);
    const float scale = fontSize / static_cast<float>(TextShaper::kRasterPixels);
    // An empty text still counts as one line, so its height is that of a line.
    return {shaped.width * scale, shaper->LineHeight() * scale * static_cast<float>(std::max<size_t>(1, shaped.lines.size()))};
  }
  const ImVec2 size = font.CalcTextSizeA(fontSize, FLT_MAX, 0, text.c_str());
  return {size.x, size.y};
}

void UiPainter::PaintTextIn(ImDrawList& list, ImFont& font, TextShaper* shaper, void* atlas, const std::string& text,
                            glm::vec2 min, glm::vec2 box, float fontSize, glm::vec4 color, int align) {
  if (text.empty() || fontSize < 1) return;
  const Text::Align alignment = align < 0 ? Text::Align::Left : (align > 0 ? Text::Align::Right : Text::Align::Center);
  const glm::vec2 size = MeasureText(font, shaper, text, fontSize);
  float fit = 1;
  if (box.x > 0 && size.x > box.x) fit = box.x / size.x;
  // The height limit replaces the width factor if the narrowed text is still too tall. For 400 by
  // 60 in a 200 by 20 box, 0.5 leaves 30, above 23, so fit becomes 23/60.
  if (box.y > 0 && size.y * fit > box.y * 1.15f) fit = box.y * 1.15f / size.y;
  if (shaper && shaper->IsLoaded() && atlas) {
    const float scale = fontSize / static_cast<float>(TextShaper::kRasterPixels) * fit;
    PaintGlyphs(list, *shaper, atlas, shaper->Shape(text), alignment, min, box, scale, {0, 0}, Color(color));
    return;
  }
  const float px = fontSize * fit;
  // Measured again at the fitted size, because alignment needs the width that is drawn.
  const ImVec2 s = font.CalcTextSizeA(px, FLT_MAX, 0, text.c_str());
  float x = min.x;
  if (alignment == Text::Align::Center) x += (box.x - s.x) * 0.5f;
  if (alignment == Text::Align::Right) x += box.x - s.x;
  list.AddText(&font, px, ImVec2(x, min.y + (box.y - s.y) * 0.5f), Color(color), text.c_str());
}

void UiPainter::PaintJoystick(ImDrawList& list, const Joystick& stick) {
  if (!stick.IsPointerActive()) return;
  const float r = stick.Radius();
  list.AddCircleFilled(V(stick.Origin()), r, Color({0.1f, 0.1f, 0.2f, 0.22f}), 48);
  // The ring is 4 percent of the radius thick but at least 2 points, so it stays visible on a
  // small stick.
  list.AddCircle(V(stick.Origin()), r, Color({1, 1, 1, 0.7f}), 48, std::max(2.0f, r * 0.04f));
  list.AddCircleFilled(V(stick.KnobPosition()), r * 0.42f, Color({1, 1, 1, 0.92f}), 32);
  list.AddCircle(V(stick.KnobPosition()), r * 0.42f, Color({0.3f, 0.5f, 0.9f, 0.8f}), 32, 3);
}

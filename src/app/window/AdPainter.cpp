#include "app/window/AdPainter.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "platform/ads/AdCreatives.h"
#include "platform/ads/AdSdk.h"
#include "platform/ui/UiPainter.h"
#include "publisher/Orvale.h"
#include "publisher/OrvaleLocalization.h"

namespace {
constexpr float kPi = 3.14159265f;

ImU32 Rgb(int r, int g, int b, int a = 255) { return IM_COL32(r, g, b, a); }
ImVec2 V(glm::vec2 p) { return ImVec2(p.x, p.y); }
ImVec2 V(float x, float y) { return ImVec2(x, y); }

// A text of the overlays in the player's language.
std::string Say(const char* key, const std::string& value = {}) {
  return Orvale::GetLocalizedText(key, value.empty() ? OrvaleLocalization::Value() : OrvaleLocalization::Value(value));
}
// Right-to-left languages put the overlays' close control on the left, where they start reading, and
// mirror the cards.
bool RightToLeft() { return OrvaleLocalization::currentLanguage == OrvaleLanguages::Arabic; }

// One campaign: its texts and the colours its card and button are painted in.
struct Campaign {
  const char* title;
  const char* line;
  ImU32 accent;      // the call-to-action button
  ImU32 backdropTop, backdropBottom;  // the screen behind the card
};
const Campaign kCampaigns[kAdCreativeCount] = {
    {"ads.fruit_title", "ads.fruit_line", Rgb(255, 92, 140), Rgb(58, 24, 96), Rgb(24, 10, 48)},
    {"ads.racing_title", "ads.racing_line", Rgb(255, 150, 30), Rgb(14, 46, 96), Rgb(6, 16, 40)},
    {"ads.castle_title", "ads.castle_line", Rgb(90, 190, 90), Rgb(40, 30, 90), Rgb(14, 10, 36)},
    {"ads.cooking_title", "ads.cooking_line", Rgb(235, 80, 50), Rgb(92, 44, 22), Rgb(36, 16, 8)},
};

void Ellipse(ImDrawList& list, ImVec2 c, float rx, float ry, ImU32 colour, int points = 28) {
  ImVec2 p[40];
  points = std::clamp(points, 8, 40);
  for (int i = 0; i < points; ++i) {
    const float a = 2 * kPi * float(i) / float(points);
    p[i] = ImVec2(c.x + rx * std::cos(a), c.y + ry * std::sin(a));
  }
  list.AddConvexPolyFilled(p, points, colour);
}

void Star(ImDrawList& list, ImVec2 c, float r, float turn, ImU32 colour) {
  // Four-pointed sparkle: two thin diamonds crossed.
  for (int k = 0; k < 2; ++k) {
    const float a = turn + float(k) * kPi / 2;
    const ImVec2 along(std::cos(a) * r, std::sin(a) * r), across(-std::sin(a) * r * 0.25f, std::cos(a) * r * 0.25f);
    list.AddQuadFilled(V(c.x + along.x, c.y + along.y), V(c.x + across.x, c.y + across.y),
                       V(c.x - along.x, c.y - along.y), V(c.x - across.x, c.y - across.y), colour);
  }
}

// Wraps x into [lo, lo + span): things that drift across a picture come back in at the other side.
float Wrap(float x, float lo, float span) { return lo + std::fmod(std::fmod(x - lo, span) + span, span); }

// A match-three board of fruit; a row of three pulses as it is about to match, sparkles spin.
void FruitScene(ImDrawList& list, ImVec2 a, ImVec2 b, float t) {
  const float w = b.x - a.x, h = b.y - a.y;
  list.AddRectFilledMultiColor(a, b, Rgb(120, 70, 210), Rgb(120, 70, 210), Rgb(245, 115, 175), Rgb(245, 115, 175));
  const int cols = 5, rows = 4;
  const float cell = std::min(w * 0.86f / cols, h * 0.84f / rows);
  const ImVec2 board0(a.x + (w - cell * cols) / 2, a.y + (h - cell * rows) / 2);
  list.AddRectFilled(V(board0.x - cell * 0.12f, board0.y - cell * 0.12f),
                     V(board0.x + cell * (cols + 0.12f), board0.y + cell * (rows + 0.12f)), Rgb(60, 28, 110, 215), cell * 0.25f);
  const float pulse = 0.5f + 0.5f * std::sin(t * 6);
  for (int j = 0; j < rows; ++j)
    for (int i = 0; i < cols; ++i) {
      const bool matching = j == 1 && i >= 1 && i <= 3;  // three of a kind in a row
      const int kind = matching ? 0 : (i * 7 + j * 3 + i * j) % 4;
      ImVec2 c(board0.x + cell * (float(i) + 0.5f), board0.y + cell * (float(j) + 0.5f));
      // The column under the match drops a fruit in, again and again.
      if (i == 4) c.y -= cell * std::max(0.0f, 1.0f - std::fmod(t, 1.8f) * 2.5f);
      list.AddRectFilled(V(c.x - cell * 0.45f, c.y - cell * 0.45f), V(c.x + cell * 0.45f, c.y + cell * 0.45f),
                         (i + j) % 2 ? Rgb(90, 50, 150, 200) : Rgb(105, 62, 170, 200), cell * 0.16f);
      const float r = cell * 0.33f * (matching ? 1.0f + 0.12f * pulse : 1.0f);
      if (matching) list.AddCircleFilled(c, r * 1.35f, Rgb(255, 250, 190, int(60 + 90 * pulse)));
      switch (kind) {
        case 0:  // a strawberry-red berry with its leaf
          list.AddCircleFilled(c, r, Rgb(235, 45, 70));
          Ellipse(list, V(c.x + r * 0.25f, c.y - r * 0.95f), r * 0.4f, r * 0.18f, Rgb(70, 190, 80), 12);
          break;
        case 1:  // an orange
          list.AddCircleFilled(c, r, Rgb(255, 150, 30));
          list.AddCircleFilled(V(c.x - r * 0.1f, c.y - r * 0.1f), r * 0.7f, Rgb(255, 175, 60));
          break;
        case 2:  // grapes
          for (int k = 0; k < 4; ++k) {
            const float dx = (k == 3 ? 0.0f : float(k - 1) * 0.5f) * r, dy = (k == 3 ? 0.55f : -0.2f) * r;
            list.AddCircleFilled(V(c.x + dx, c.y + dy), r * 0.42f, Rgb(150, 60, 200));
          }
          break;
        default:  // a lime
          list.AddCircleFilled(c, r, Rgb(130, 210, 60));
          list.AddCircleFilled(V(c.x - r * 0.1f, c.y - r * 0.1f), r * 0.6f, Rgb(165, 230, 90));
          break;
      }
      list.AddCircleFilled(V(c.x - r * 0.35f, c.y - r * 0.35f), r * 0.18f, Rgb(255, 255, 255, 150));
    }
  for (int k = 0; k < 3; ++k) {
    const float phase = t * 1.3f + float(k) * 2.1f;
    const ImVec2 at(board0.x + cell * (1.5f + float(k)), board0.y + cell * 1.5f - cell * 0.55f);
    Star(list, at, cell * 0.22f * (0.6f + 0.4f * std::sin(phase * 3)), phase, Rgb(255, 255, 230, 230));
  }
}

// A red racing car on a country road: the road's stripes and the hills stream by, the wheels spin.
void RacingScene(ImDrawList& list, ImVec2 a, ImVec2 b, float t) {
  const float w = b.x - a.x, h = b.y - a.y, s = std::min(w, h);
  const float horizon = a.y + h * 0.52f;
  list.AddRectFilledMultiColor(a, V(b.x, horizon), Rgb(70, 150, 245), Rgb(70, 150, 245), Rgb(200, 232, 255), Rgb(200, 232, 255));
  list.AddCircleFilled(V(a.x + w * 0.8f, a.y + h * 0.2f), s * 0.09f, Rgb(255, 230, 120));
  for (int k = 0; k < 4; ++k) {  // far hills, slowly
    const float x = Wrap(a.x + float(k) * w * 0.35f - t * w * 0.05f, a.x - w * 0.2f, w * 1.4f);
    list.AddCircleFilled(V(x, horizon + s * 0.12f), w * 0.22f, k % 2 ? Rgb(110, 195, 120) : Rgb(90, 175, 105), 40);
  }
  list.AddRectFilled(V(a.x, horizon), b, Rgb(95, 185, 95));
  const float road0 = a.y + h * 0.64f, road1 = a.y + h * 0.92f;
  list.AddRectFilled(V(a.x, road0), V(b.x, road1), Rgb(72, 72, 84));
  list.AddRectFilled(V(a.x, road0), V(b.x, road0 + h * 0.015f), Rgb(240, 240, 240));
  list.AddRectFilled(V(a.x, road1 - h * 0.015f), V(b.x, road1), Rgb(240, 240, 240));
  const float dash = w * 0.14f, mid = (road0 + road1) / 2;
  for (float x = Wrap(a.x - t * w * 0.9f, a.x - dash, dash); x < b.x; x += dash)
    list.AddRectFilled(V(x, mid - h * 0.01f), V(x + dash * 0.5f, mid + h * 0.01f), Rgb(250, 220, 80));
  // The car, bouncing a little on the road.
  const float length = std::min(w * 0.5f, s * 1.1f), bounce = std::sin(t * 18) * length * 0.008f;
  const float cx = a.x + w * 0.48f, base = road0 + (road1 - road0) * 0.62f + bounce;
  const float wheel = length * 0.12f;
  const ImVec2 body0(cx - length * 0.5f, base - wheel - length * 0.16f), body1(cx + length * 0.5f, base - wheel * 0.4f);
  for (int k = 0; k < 4; ++k) {  // speed lines behind it
    const float y = body0.y + (body1.y - body0.y) * (0.2f + 0.25f * float(k));
    const float len = length * (0.25f + 0.15f * std::fmod(t * 3 + float(k) * 0.37f, 1.0f));
    list.AddLine(V(body0.x - length * 0.08f - len, y), V(body0.x - length * 0.08f, y), Rgb(255, 255, 255, 150), std::max(1.0f, s * 0.008f));
  }
  const ImVec2 cabin[4] = {V(cx - length * 0.22f, body0.y), V(cx - length * 0.1f, body0.y - length * 0.13f),
                           V(cx + length * 0.18f, body0.y - length * 0.13f), V(cx + length * 0.3f, body0.y)};
  list.AddConvexPolyFilled(cabin, 4, Rgb(210, 35, 50));
  const ImVec2 glass[4] = {V(cx - length * 0.17f, body0.y), V(cx - length * 0.07f, body0.y - length * 0.1f),
                           V(cx + length * 0.16f, body0.y - length * 0.1f), V(cx + length * 0.25f, body0.y)};
  list.AddConvexPolyFilled(glass, 4, Rgb(170, 220, 250));
  list.AddRectFilled(V(cx + length * 0.02f, body0.y - length * 0.11f), V(cx + length * 0.04f, body0.y), Rgb(210, 35, 50));
  list.AddRectFilled(body0, body1, Rgb(235, 50, 60), length * 0.06f);
  list.AddRectFilled(V(body0.x + length * 0.05f, body0.y + length * 0.05f), V(body1.x - length * 0.05f, body0.y + length * 0.075f),
                     Rgb(255, 255, 255, 200));
  list.AddCircleFilled(V(body1.x - length * 0.03f, body0.y + length * 0.04f), length * 0.025f, Rgb(255, 245, 170));
  for (float side : {-0.3f, 0.3f}) {
    const ImVec2 c(cx + length * side, base - wheel);
    list.AddCircleFilled(c, wheel, Rgb(30, 30, 36));
    list.AddCircleFilled(c, wheel * 0.55f, Rgb(190, 190, 200));
    const float turn = -t * 14;
    for (int k = 0; k < 3; ++k) {
      const float ang = turn + float(k) * kPi / 3;
      list.AddLine(V(c.x - std::cos(ang) * wheel * 0.5f, c.y - std::sin(ang) * wheel * 0.5f),
                   V(c.x + std::cos(ang) * wheel * 0.5f, c.y + std::sin(ang) * wheel * 0.5f), Rgb(90, 90, 100),
                   std::max(1.0f, wheel * 0.15f));
    }
  }
}

// A castle on its hill at dusk: clouds drift, the flag waves, the windows flicker with candlelight.
void CastleScene(ImDrawList& list, ImVec2 a, ImVec2 b, float t) {
  const float w = b.x - a.x, h = b.y - a.y, s = std::min(w, h);
  list.AddRectFilledMultiColor(a, b, Rgb(60, 50, 150), Rgb(60, 50, 150), Rgb(250, 165, 120), Rgb(250, 165, 120));
  for (int k = 0; k < 3; ++k) {
    const float x = Wrap(a.x + float(k) * w * 0.45f + t * w * 0.03f * float(k + 1), a.x - s * 0.3f, w + s * 0.6f);
    const float y = a.y + h * (0.15f + 0.1f * float(k)), r = s * 0.06f;
    for (int p = 0; p < 3; ++p) list.AddCircleFilled(V(x + float(p - 1) * r * 1.2f, y - (p == 1 ? r * 0.5f : 0)), r, Rgb(255, 255, 255, 190));
  }
  const float ground = a.y + h * 0.8f;
  Ellipse(list, V(a.x + w * 0.5f, ground + h * 0.25f), w * 0.75f, h * 0.34f, Rgb(70, 150, 80), 36);
  const float k = s * 0.7f, cx = a.x + w * 0.5f;  // the flag's top stays in the picture
  const ImU32 stone = Rgb(200, 195, 215), shade = Rgb(165, 160, 190), roof = Rgb(200, 60, 80);
  // The wall with its battlements and the gate.
  const float wall0 = ground - k * 0.3f;
  list.AddRectFilled(V(cx - k * 0.32f, wall0), V(cx + k * 0.32f, ground), stone);
  for (int i = 0; i < 7; ++i)
    list.AddRectFilled(V(cx - k * 0.32f + float(i) * k * 0.1f, wall0 - k * 0.04f), V(cx - k * 0.32f + float(i) * k * 0.1f + k * 0.05f, wall0), stone);
  list.AddRectFilled(V(cx - k * 0.07f, ground - k * 0.17f), V(cx + k * 0.07f, ground), Rgb(90, 55, 40), k * 0.07f, ImDrawFlags_RoundCornersTop);
  // Two towers and the keep, with their roofs.
  auto tower = [&](float x, float width, float top) {
    list.AddRectFilled(V(x - width / 2, top), V(x + width / 2, ground), shade);
    list.AddTriangleFilled(V(x - width * 0.65f, top), V(x + width * 0.65f, top), V(x, top - width * 1.1f), roof);
  };
  tower(cx - k * 0.34f, k * 0.14f, ground - k * 0.5f);
  tower(cx + k * 0.34f, k * 0.14f, ground - k * 0.5f);
  const float keepTop = ground - k * 0.62f;
  tower(cx, k * 0.2f, keepTop);
  // The flag on the keep's roof.
  const float poleTop = keepTop - k * 0.22f - k * 0.12f, poleX = cx;
  list.AddLine(V(poleX, keepTop - k * 0.2f), V(poleX, poleTop), Rgb(80, 70, 70), std::max(1.0f, k * 0.008f));
  for (int i = 0; i < 6; ++i) {
    const float x0 = poleX + float(i) * k * 0.025f, x1 = x0 + k * 0.025f;
    const float y0 = poleTop + std::sin(t * 5 - float(i) * 0.8f) * k * 0.01f, y1 = poleTop + std::sin(t * 5 - float(i + 1) * 0.8f) * k * 0.01f;
    list.AddQuadFilled(V(x0, y0), V(x1, y1), V(x1, y1 + k * 0.06f), V(x0, y0 + k * 0.06f), Rgb(255, 210, 60));
  }
  const float windows[][2] = {{-0.34f, 0.4f}, {0.34f, 0.4f}, {0.0f, 0.5f}, {0.0f, 0.35f}};
  for (int i = 0; i < 4; ++i) {
    const float glow = 0.75f + 0.25f * std::sin(t * 7 + float(i) * 1.9f);
    const ImVec2 c(cx + windows[i][0] * k, ground - windows[i][1] * k);
    list.AddRectFilled(V(c.x - k * 0.02f, c.y - k * 0.035f), V(c.x + k * 0.02f, c.y + k * 0.035f), Rgb(255, 220, 110, int(255 * glow)), k * 0.02f,
                       ImDrawFlags_RoundCornersTop);
  }
}

// A pancake tossed from a pan on the stove; steam curls up.
void CookingScene(ImDrawList& list, ImVec2 a, ImVec2 b, float t) {
  const float w = b.x - a.x, h = b.y - a.y, s = std::min(w, h);
  list.AddRectFilledMultiColor(a, b, Rgb(255, 226, 180), Rgb(255, 226, 180), Rgb(248, 180, 120), Rgb(248, 180, 120));
  const float tile = s * 0.14f;
  for (float x = a.x + tile; x < b.x; x += tile) list.AddLine(V(x, a.y), V(x, b.y), Rgb(255, 255, 255, 70), 1);
  for (float y = a.y + tile; y < b.y; y += tile) list.AddLine(V(a.x, y), V(b.x, y), Rgb(255, 255, 255, 70), 1);
  const float counter = a.y + h * 0.74f;
  list.AddRectFilled(V(a.x, counter), b, Rgb(120, 78, 58));
  list.AddRectFilled(V(a.x, counter), V(b.x, counter + h * 0.025f), Rgb(160, 110, 85));
  const float k = s * 0.9f, cx = a.x + w * 0.5f, panY = counter - k * 0.02f;
  // The flame under the pan.
  for (int i = 0; i < 5; ++i) {
    const float x = cx + float(i - 2) * k * 0.06f, flick = 0.8f + 0.2f * std::sin(t * 20 + float(i) * 1.7f);
    list.AddTriangleFilled(V(x - k * 0.025f, panY + k * 0.06f), V(x + k * 0.025f, panY + k * 0.06f), V(x, panY + k * 0.06f - k * 0.07f * flick),
                           i % 2 ? Rgb(255, 150, 40) : Rgb(90, 150, 255));
  }
  // The pan and its handle.
  list.AddLine(V(cx + k * 0.28f, panY), V(cx + k * 0.55f, panY - k * 0.06f), Rgb(40, 40, 46), k * 0.045f);
  Ellipse(list, V(cx, panY), k * 0.32f, k * 0.1f, Rgb(45, 45, 52), 32);
  Ellipse(list, V(cx, panY - k * 0.015f), k * 0.27f, k * 0.075f, Rgb(80, 80, 92), 32);
  // The pancake: up, over and back into the pan every 1.6 s.
  const float phase = std::fmod(t, 1.6f) / 1.6f;
  const float lift = std::sin(phase * kPi) * k * 0.42f;
  const float flat = std::abs(std::cos(phase * 2 * kPi)) * 0.06f + 0.012f;
  const ImVec2 cake(cx, panY - k * 0.03f - lift);
  Ellipse(list, cake, k * 0.2f, k * flat, Rgb(205, 140, 60), 28);
  Ellipse(list, V(cake.x, cake.y - k * flat * 0.2f), k * 0.17f, k * flat * 0.7f, Rgb(245, 195, 95), 28);
  for (int i = 0; i < 4; ++i) {  // steam
    const float rise = std::fmod(t * 0.5f + float(i) * 0.25f, 1.0f);
    const ImVec2 c(cx + (float(i) - 1.5f) * k * 0.12f + std::sin(t * 2 + float(i)) * k * 0.02f, panY - k * 0.1f - rise * k * 0.5f);
    list.AddCircleFilled(c, k * (0.03f + 0.04f * rise), Rgb(255, 255, 255, int(150 * (1 - rise))));
  }
}

// A small pill with its words: the badges over the picture.
void Pill(ImDrawList& list, const AdPainter::Box& box, ImU32 colour) {
  list.AddRectFilled(V(box.min), V(box.max), colour, box.Size().y * 0.5f);
}
}  // namespace

void AdPainter::PaintScene(ImDrawList& list, int creative, Box box, float seconds) {
  const ImVec2 a = V(box.min), b = V(box.max);
  if (b.x - a.x < 1 || b.y - a.y < 1) return;
  list.PushClipRect(a, b, true);
  switch (((creative % kAdCreativeCount) + kAdCreativeCount) % kAdCreativeCount) {
    case 0: FruitScene(list, a, b, seconds); break;
    case 1: RacingScene(list, a, b, seconds); break;
    case 2: CastleScene(list, a, b, seconds); break;
    default: CookingScene(list, a, b, seconds); break;
  }
  list.PopClipRect();
}

glm::vec2 AdPainter::Measure(const std::string& text, float size) const {
  return UiPainter::MeasureText(m_Font, m_Shaper, text, size);
}

AdPainter::Words AdPainter::Fit(const std::string& text, Box room, float size, int align) const {
  Words w;
  w.text = text;
  glm::vec2 measured = Measure(text, size);
  // Shaped widths grow about linearly with the size; a second look settles what rounding left over.
  for (int i = 0; i < 3 && (measured.x > room.Size().x || measured.y > room.Size().y * 1.15f) && measured.x > 0; ++i) {
    const float scale = std::min(room.Size().x / measured.x, room.Size().y * 1.15f / std::max(1.0f, measured.y));
    size *= std::min(scale, 1.0f) * (i > 0 ? 0.97f : 1.0f);
    measured = Measure(text, size);
  }
  w.fontSize = size;
  const float x = align < 0 ? room.min.x : align > 0 ? room.max.x - measured.x : room.min.x + (room.Size().x - measured.x) / 2;
  const float y = room.min.y + (room.Size().y - measured.y) / 2;
  w.box = {{x, y}, {x + measured.x, y + measured.y}};
  return w;
}

void AdPainter::Write(ImDrawList& list, const Words& words, unsigned colour) const {
  // Texts go to the second channel, over every shape, so that the picture, the cards and the
  // buttons share one draw call and the texts another.
  list.ChannelsSetCurrent(1);
  const ImVec4 c = ImGui::ColorConvertU32ToFloat4(colour);
  UiPainter::PaintTextIn(list, m_Font, m_Shaper, m_Atlas, words.text, words.box.min, words.box.Size(), words.fontSize,
                         glm::vec4(c.x, c.y, c.z, c.w), 0);
  list.ChannelsSetCurrent(0);
}

// A full-screen advertisement over the game: the campaign's card, the countdown, and the close
// button once the ad allows it. The game under it is paused and its sound held (see the loop).
// Every control is placed by its measured size, so a longer translation grows it inwards instead of
// running off the screen.
void AdPainter::PaintFullScreen(AdSdk& ads, glm::vec2 points) {
  const AdSdk::Showing& show = *ads.CurrentShow();
  FullScreenPlaces places;
  places.creative = AdCreativeOf(show.info.creativeIdentifier);
  const Campaign& campaign = kCampaigns[places.creative];
  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(ImVec2(points.x, points.y));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  // The campaign's backdrop below is the window's background: one full-screen fill, not two (a
  // software renderer pays for every pixel filled).
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                                 ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoBackground;
  ImGui::Begin("##advertisement", nullptr, flags);
  ImDrawList& list = *ImGui::GetWindowDrawList();
  list.ChannelsSplit(2);
  list.ChannelsSetCurrent(0);
  const bool rewardedAd = show.format == AdFormat::Rewarded;
  const bool rtl = RightToLeft();
  const float u = std::clamp(std::min(points.x / 1280.0f, points.y / 720.0f), 0.5f, 3.0f);
  const ImU32 ink = IM_COL32(20, 20, 38, 255);
  list.PushClipRect(ImVec2(0, 0), V(points), false);  // edge to edge, under the window's border too
  list.AddRectFilledMultiColor(ImVec2(0, 0), V(points), campaign.backdropTop, campaign.backdropTop, campaign.backdropBottom,
                               campaign.backdropBottom);
  list.PopClipRect();
  const double left = ads.SecondsLeft();
  const float seconds = float(ads.Now() - show.shownAt);

  // The close control at the top corner, as wide as its words: a button once the ad allows it, a
  // quiet countdown before. The card starts below its row.
  const bool closable = ads.CanClose();
  const std::string label = closable ? Say(left > 0 && rewardedAd ? "ads.close_no_reward" : "ads.close")
                                     : Say("ads.close_in", std::to_string(int(show.closableAt - ads.Now() + 0.999)));
  const float text = 22 * u, margin = 20 * u, padX = 18 * u, height = 44 * u;
  const float cross = closable ? height * 0.32f : 0;  // the X drawn after the words
  const float gap = closable ? 12 * u : 0;
  const float most = points.x - 2 * margin;
  const float words = std::min(Measure(label, text).x, most - 2 * padX - cross - gap);
  const glm::vec2 closeSize(words + 2 * padX + cross + gap, height);
  const glm::vec2 closeAt(rtl ? margin : points.x - margin - closeSize.x, margin);
  places.close = {closeAt, closeAt + closeSize};

  // The card: the picture on top, the campaign's icon, title, line and call to action under it.
  const float top = 2 * margin + height;
  const float cardHeight = std::max(0.0f, points.y - top - margin);
  const float infoHeight = std::clamp(cardHeight * 0.24f, std::min(cardHeight * 0.4f, 70 * u), 140 * u);
  const float pictureHeight = cardHeight - infoHeight;
  const float cardWidth = std::min(points.x - 2 * margin, std::max(pictureHeight * 16 / 9, 560 * u));
  const float round = 18 * u;
  places.card = {{(points.x - cardWidth) / 2, top}, {(points.x + cardWidth) / 2, top + cardHeight}};
  // The picture sits in the card's frame, as a video does in its player.
  const float frame = 10 * u;
  places.picture = {places.card.min + glm::vec2(frame), {places.card.max.x - frame, top + pictureHeight}};
  // The card's white only where the picture leaves it showing: its frame and the info row (every
  // pixel filled twice is paid for by a software renderer).
  const ImU32 white = IM_COL32(250, 250, 252, 255);
  const float rim = places.card.min.y + std::min(2 * round, places.picture.Size().y);  // room for the round corners
  list.AddRectFilled(V(places.card.min), V(places.card.max.x, rim), white, round, ImDrawFlags_RoundCornersTop);
  // (a point under the picture's sides: its clip is cut to whole pixels, and no seam shows)
  list.AddRectFilled(V(places.card.min.x, rim), V(places.picture.min.x + 1, places.picture.max.y), white);
  list.AddRectFilled(V(places.picture.max.x - 1, rim), V(places.card.max.x, places.picture.max.y), white);
  list.AddRectFilled(V(places.card.min.x, places.picture.max.y), V(places.card.max), white, round, ImDrawFlags_RoundCornersBottom);
  PaintScene(list, places.creative, places.picture, seconds);

  // The "Ad" badge at the picture's reading start, the countdown at its other corner.
  const float badgeText = 18 * u, pad = 12 * u;
  const std::string badge = Say("ads.banner_label");
  const glm::vec2 badgeSize = Measure(badge, badgeText) + glm::vec2(2 * pad * 0.7f, 0.5f * pad);
  const glm::vec2 badgeAt(rtl ? places.picture.max.x - pad - badgeSize.x : places.picture.min.x + pad, places.picture.min.y + pad);
  const Box badgeBox{badgeAt, badgeAt + badgeSize};
  Pill(list, badgeBox, IM_COL32(255, 210, 50, 255));
  places.badge = Fit(badge, badgeBox, badgeText, 0);
  Write(list, places.badge, ink);
  const std::string countdown = left > 0 ? Say(rewardedAd ? "ads.reward_in" : "ads.seconds_left", std::to_string(int(left + 0.999)))
                                         : Say(rewardedAd ? "ads.reward_earned" : "ads.thanks");
  const float countdownText = 20 * u;
  const float countdownRoom = std::max(0.0f, places.picture.Size().x - badgeSize.x - 3 * pad);
  const glm::vec2 countdownSize(std::min(Measure(countdown, countdownText).x + 2 * pad, countdownRoom), badgeSize.y * 1.15f);
  const glm::vec2 countdownAt(rtl ? places.picture.min.x + pad : places.picture.max.x - pad - countdownSize.x, places.picture.min.y + pad);
  const Box countdownBox{countdownAt, countdownAt + countdownSize};
  Pill(list, countdownBox, IM_COL32(0, 0, 0, 150));
  places.countdown = Fit(countdown, {countdownBox.min + glm::vec2(pad * 0.5f, 0), countdownBox.max - glm::vec2(pad * 0.5f, 0)}, countdownText, 0);
  Write(list, places.countdown, IM_COL32(255, 255, 255, 255));
  // The network's name at the picture's foot; a rewarded video's play bar along its bottom edge.
  const std::string caption = Say(rewardedAd ? "ads.rewarded_video" : "ads.advertisement", show.info.networkName);
  const float barHeight = 8 * u;
  const Words captionWords = Fit(caption,
                                 {{places.picture.min.x + pad, places.picture.max.y - barHeight - pad - 26 * u},
                                  {places.picture.max.x - pad, places.picture.max.y - barHeight - pad}},
                                 16 * u, rtl ? 1 : -1);
  list.AddRectFilled(V(captionWords.box.min - glm::vec2(pad * 0.5f, 2 * u)), V(captionWords.box.max + glm::vec2(pad * 0.5f, 2 * u)),
                     IM_COL32(0, 0, 0, 110), 6 * u);
  Write(list, captionWords, IM_COL32(255, 255, 255, 220));
  if (rewardedAd) {
    const float played = show.length > 0 ? float(1.0 - left / show.length) : 1.0f;
    places.progress = {{places.picture.min.x, places.picture.max.y - barHeight}, places.picture.max};
    list.AddRectFilled(V(places.progress.min), V(places.progress.max), IM_COL32(0, 0, 0, 120));
    const float fill = places.progress.Size().x * std::clamp(played, 0.0f, 1.0f);
    if (rtl)
      list.AddRectFilled(V(places.progress.max.x - fill, places.progress.min.y), V(places.progress.max), IM_COL32(255, 210, 50, 255));
    else
      list.AddRectFilled(V(places.progress.min), V(places.progress.min.x + fill, places.progress.max.y), IM_COL32(255, 210, 50, 255));
  }

  // The info row: icon, title over line, call to action; mirrored for right-to-left reading.
  const Box info{{places.card.min.x, places.picture.max.y}, places.card.max};
  const float inner = 0.16f * infoHeight;
  const float icon = infoHeight - 2 * inner;
  const Box iconBox = rtl ? Box{{info.max.x - inner - icon, info.min.y + inner}, {info.max.x - inner, info.max.y - inner}}
                          : Box{{info.min.x + inner, info.min.y + inner}, {info.min.x + inner + icon, info.max.y - inner}};
  list.AddRectFilled(V(iconBox.min - glm::vec2(2 * u)), V(iconBox.max + glm::vec2(2 * u)), IM_COL32(220, 220, 230, 255), icon * 0.24f);
  PaintScene(list, places.creative, iconBox, 0);
  const std::string cta = Say("ads.cta_play");
  const float ctaText = 26 * u;
  const float ctaHeight = std::min(infoHeight * 0.5f, 60 * u);
  const float ctaMost = cardWidth * 0.38f;
  const float ctaWidth = std::min(Measure(cta, ctaText).x + 2 * 24 * u, ctaMost);
  const float ctaY = info.min.y + (infoHeight - ctaHeight) / 2;
  places.cta = rtl ? Box{{info.min.x + inner, ctaY}, {info.min.x + inner + ctaWidth, ctaY + ctaHeight}}
                   : Box{{info.max.x - inner - ctaWidth, ctaY}, {info.max.x - inner, ctaY + ctaHeight}};
  ImGui::SetCursorScreenPos(V(places.cta.min));
  // The call to action: the network hears of the click; nothing opens and the ad stays.
  bool ctaHot = false;
  if (places.cta.Size().x >= 1 && places.cta.Size().y >= 1) {  // a window shrunk to nothing has no room for it
    if (ImGui::InvisibleButton("##cta", V(places.cta.Size()))) ads.RecordClick();
    ctaHot = ImGui::IsItemHovered();
  }
  const float breathe = 1.0f + 0.03f * std::sin(seconds * 4);
  const glm::vec2 grow = places.cta.Size() * (breathe - 1) * 0.5f;
  list.AddRectFilled(V(places.cta.min - grow + glm::vec2(0, 3 * u)), V(places.cta.max + grow + glm::vec2(0, 3 * u)), IM_COL32(0, 0, 0, 60),
                     ctaHeight * 0.5f);
  list.AddRectFilled(V(places.cta.min - grow), V(places.cta.max + grow), ctaHot ? campaign.accent | IM_COL32(40, 40, 40, 0) : campaign.accent,
                     ctaHeight * 0.5f);
  places.ctaText = Fit(cta, {places.cta.min + glm::vec2(14 * u, 0), places.cta.max - glm::vec2(14 * u, 0)}, ctaText, 0);
  Write(list, places.ctaText, IM_COL32(255, 255, 255, 255));
  const float textStart = rtl ? places.cta.max.x + inner : iconBox.max.x + inner;
  const float textEnd = rtl ? iconBox.min.x - inner : places.cta.min.x - inner;
  const float mid = info.min.y + infoHeight * 0.55f;
  places.title = Fit(Say(campaign.title), {{textStart, info.min.y + inner * 0.6f}, {textEnd, mid}}, 32 * u, rtl ? 1 : -1);
  places.line = Fit(Say(campaign.line), {{textStart, mid}, {textEnd, info.max.y - inner * 0.6f}}, 20 * u, rtl ? 1 : -1);
  Write(list, places.title, ink);
  Write(list, places.line, IM_COL32(90, 90, 110, 255));

  // The close control, over everything.
  if (closable) {
    ImGui::SetCursorScreenPos(V(closeAt));
    if (ImGui::InvisibleButton("##close", V(closeSize))) ads.Close();
    const bool hot = ImGui::IsItemHovered();
    list.AddRectFilled(V(closeAt), V(closeAt + closeSize), hot ? IM_COL32(255, 255, 255, 255) : IM_COL32(235, 238, 248, 240),
                       height * 0.5f);
    const float wordsX = rtl ? closeAt.x + padX + cross + gap : closeAt.x + padX;
    Write(list, Fit(label, {{wordsX, closeAt.y}, {wordsX + words, closeAt.y + closeSize.y}}, text, 0), ink);
    const float cx = rtl ? closeAt.x + padX + cross / 2 : closeAt.x + closeSize.x - padX - cross / 2, cy = closeAt.y + closeSize.y / 2;
    const float r = cross / 2;
    list.AddLine(ImVec2(cx - r, cy - r), ImVec2(cx + r, cy + r), ink, 3 * u);
    list.AddLine(ImVec2(cx - r, cy + r), ImVec2(cx + r, cy - r), ink, 3 * u);
  } else {
    list.AddRectFilled(V(closeAt), V(closeAt + closeSize), IM_COL32(255, 255, 255, 36), height * 0.5f);
    Write(list, Fit(label, {{closeAt.x + padX, closeAt.y}, {closeAt.x + padX + words, closeAt.y + closeSize.y}}, text, 0),
          IM_COL32(255, 255, 255, 190));
  }
  list.ChannelsMerge();
  ImGui::End();
  ImGui::PopStyleVar();
  m_FullScreen = places;
}

// The banner: a white strip across the bottom with the filling network's advertisement on a card:
// the campaign's icon, the "Ad" tag before its title, a short line under it and an "Install"
// button. Every part is measured, and a translation too long for its room is drawn smaller, so the
// card keeps to the strip in every language.
void AdPainter::PaintBanner(AdSdk& ads, glm::vec2 points, float height) {
  BannerPlaces places;
  places.strip = {{0, points.y - height}, points};
  ImGui::SetNextWindowPos(V(places.strip.min));
  ImGui::SetNextWindowSize(V(places.strip.Size()));
  ImGui::PushStyleColor(ImGuiCol_WindowBg, IM_COL32(255, 255, 255, 255));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, ImVec2(1, 1));
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                                 ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoFocusOnAppearing;
  ImGui::Begin("##banner", nullptr, flags);
  ImDrawList& list = *ImGui::GetWindowDrawList();
  list.ChannelsSplit(2);
  list.ChannelsSetCurrent(0);
  const float top = places.strip.min.y;
  list.AddLine(V(0, top), V(points.x, top), IM_COL32(200, 200, 200, 255), 1);
  const bool rtl = RightToLeft();
  const float pad = height * 0.12f;
  const std::string tag = Say("ads.banner_label");
  const float tagText = height * 0.24f;
  const ImU32 tagInk = IM_COL32(90, 70, 0, 255), tagFill = IM_COL32(255, 210, 50, 255);
  if (!ads.IsBannerFilled()) {
    // Waiting for a fill: the tag alone, in the middle.
    const glm::vec2 size = Measure(tag, tagText) + glm::vec2(2 * pad, pad * 0.6f);
    places.tag = Fit(tag, {{(points.x - size.x) / 2, top + (height - size.y) / 2}, {(points.x + size.x) / 2, top + (height + size.y) / 2}},
                     tagText, 0);
    list.AddRectFilled(V(places.tag.box.min - glm::vec2(pad, pad * 0.3f)), V(places.tag.box.max + glm::vec2(pad, pad * 0.3f)),
                       IM_COL32(228, 228, 232, 255), 4);
    Write(list, places.tag, IM_COL32(90, 90, 100, 255));
  } else {
    places.creative = AdCreativeOf(ads.BannerAd().creativeIdentifier);
    const Campaign& campaign = kCampaigns[places.creative];
    // The card: as wide as a phone's banner on a wide screen, the whole strip on a narrow one.
    const float cardWidth = std::min(points.x - 2 * pad, height * 12);
    places.card = {{(points.x - cardWidth) / 2, top + pad * 0.5f}, {(points.x + cardWidth) / 2, points.y - pad * 0.5f}};
    list.AddRectFilled(V(places.card.min), V(places.card.max), IM_COL32(246, 246, 250, 255), height * 0.12f);
    list.AddRect(V(places.card.min), V(places.card.max), IM_COL32(215, 215, 225, 255), height * 0.12f);
    const float cardHeight = places.card.Size().y;
    const float inner = cardHeight * 0.12f;
    const float icon = cardHeight - 2 * inner;
    places.icon = rtl ? Box{{places.card.max.x - inner - icon, places.card.min.y + inner}, {places.card.max.x - inner, places.card.max.y - inner}}
                      : Box{{places.card.min.x + inner, places.card.min.y + inner}, {places.card.min.x + inner + icon, places.card.max.y - inner}};
    PaintScene(list, places.creative, places.icon, 0);
    // The button at the reading end, as wide as its word (a third of the card at most).
    const std::string install = Say("ads.cta_install");
    const float buttonText = height * 0.28f;
    const float buttonHeight = cardHeight * 0.62f;
    const float buttonWidth = std::min(Measure(install, buttonText).x + 2 * height * 0.22f, cardWidth / 3);
    const float buttonY = places.card.min.y + (cardHeight - buttonHeight) / 2;
    places.button = rtl ? Box{{places.card.min.x + inner * 1.5f, buttonY}, {places.card.min.x + inner * 1.5f + buttonWidth, buttonY + buttonHeight}}
                        : Box{{places.card.max.x - inner * 1.5f - buttonWidth, buttonY}, {places.card.max.x - inner * 1.5f, buttonY + buttonHeight}};
    ImGui::SetCursorScreenPos(V(places.button.min));
    // The banner's call to action only counts a click; the rest of the strip is inert, but still the
    // banner's: a press there does not start the joystick.
    bool hot = false;
    if (places.button.Size().x >= 1 && places.button.Size().y >= 1) {
      if (ImGui::InvisibleButton("##install", V(places.button.Size()))) ads.RecordClick();
      hot = ImGui::IsItemHovered();
    }
    list.AddRectFilled(V(places.button.min), V(places.button.max), hot ? campaign.accent | IM_COL32(40, 40, 40, 0) : campaign.accent,
                       buttonHeight * 0.5f);
    places.buttonText = Fit(install, {places.button.min + glm::vec2(height * 0.12f, 0), places.button.max - glm::vec2(height * 0.12f, 0)},
                            buttonText, 0);
    Write(list, places.buttonText, IM_COL32(255, 255, 255, 255));
    // Between the icon and the button: the tag and the title on the first line, the short line under.
    const float textStart = rtl ? places.button.max.x + inner * 1.5f : places.icon.max.x + inner * 1.5f;
    const float textEnd = rtl ? places.icon.min.x - inner * 1.5f : places.button.min.x - inner * 1.5f;
    const float mid = places.card.min.y + cardHeight * 0.52f;
    const Box first{{textStart, places.card.min.y + inner * 0.4f}, {textEnd, mid}};
    const Box second{{textStart, mid}, {textEnd, places.card.max.y - inner * 0.4f}};
    const float tagPad = height * 0.06f;
    const glm::vec2 tagSize = Measure(tag, tagText);
    const float tagRoom = std::min(tagSize.x, first.Size().x * 0.4f);
    const Box tagBox = rtl ? Box{{first.max.x - tagRoom, first.min.y}, {first.max.x, first.max.y}}
                           : Box{{first.min.x, first.min.y}, {first.min.x + tagRoom, first.max.y}};
    places.tag = Fit(tag, tagBox, tagText, 0);
    list.AddRectFilled(V(places.tag.box.min - glm::vec2(tagPad, tagPad * 0.4f)), V(places.tag.box.max + glm::vec2(tagPad, tagPad * 0.4f)),
                       tagFill, 3);
    Write(list, places.tag, tagInk);
    const Box titleRoom = rtl ? Box{first.min, {tagBox.min.x - 3 * tagPad, first.max.y}} : Box{{tagBox.max.x + 3 * tagPad, first.min.y}, first.max};
    places.title = Fit(Say(campaign.title), titleRoom, height * 0.3f, rtl ? 1 : -1);
    places.line = Fit(Say(campaign.line), second, height * 0.24f, rtl ? 1 : -1);
    Write(list, places.title, IM_COL32(30, 30, 40, 255));
    Write(list, places.line, IM_COL32(100, 100, 115, 255));
  }
  list.ChannelsMerge();
  ImGui::End();
  ImGui::PopStyleVar(4);
  ImGui::PopStyleColor();
  m_Banner = places;
}

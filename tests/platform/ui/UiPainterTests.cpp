#include <gtest/gtest.h>
#include <imgui.h>

#include "platform/ui/Joystick.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiPainter.h"
#include "support/EngineFixture.h"

namespace {
// Paints into a real ImGui draw list (no GPU needed) and reads back the geometry.
class UiPainterTest : public EngineFixture {
 protected:
  UiPainterTest() {
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(1080, 1920);
    io.DeltaTime = 1.0f / 60;
    unsigned char* pixels;
    int w, h;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    ImGui::NewFrame();
    canvas = &Make("Canvas");
    canvas->AddComponent<Canvas>();
    view.screenSize = UiLayout::kReferenceSize;
  }
  ~UiPainterTest() override {
    ImGui::EndFrame();
    ImGui::DestroyContext();
  }
  SceneObject& Widget(glm::vec2 size) {
    SceneObject& o = Make("Widget", canvas);
    o.AddComponent<RectTransform>().sizeDelta = size;  // centred at (540, 960)
    return o;
  }
  ImDrawList& Paint() {
    layout.Build(engine, view);
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    list._ResetForNewFrame();
    list.PushClipRectFullScreen();
    UiPainter::Paint(list, *ImGui::GetFont(), layout);
    return list;
  }
  // Bounds of the vertices drawn by the commands whose clip rectangle is narrower than the screen,
  // clipped to that rectangle: what the player would actually see of a filled image.
  static ImVec4 VisibleBounds(const ImDrawList& list) {
    ImVec4 b(1e9f, 1e9f, -1e9f, -1e9f);
    unsigned offset = 0;
    for (const ImDrawCmd& cmd : list.CmdBuffer) {
      for (unsigned i = 0; i < cmd.ElemCount; ++i) {
        const ImVec2 p = list.VtxBuffer[list.IdxBuffer[int(offset + i)]].pos;
        const float x = std::clamp(p.x, cmd.ClipRect.x, cmd.ClipRect.z);
        const float y = std::clamp(p.y, cmd.ClipRect.y, cmd.ClipRect.w);
        b = ImVec4(std::min(b.x, x), std::min(b.y, y), std::max(b.z, x), std::max(b.w, y));
      }
      offset += cmd.ElemCount;
    }
    return b;
  }
  SceneObject* canvas = nullptr;
  UiView view;
  UiLayout layout;
};

TEST_F(UiPainterTest, FilledImagesShowOnlyTheirFilledPart) {
  struct Case {
    Image::FillMethod method;
    float amount;
    ImVec4 visible;  // x0, y0, x1, y1 in screen points
  } cases[] = {
      {Image::FillMethod::Horizontal, 0.25f, {440, 910, 490, 1010}},  // from the left
      {Image::FillMethod::Vertical, 0.5f, {440, 960, 640, 1010}},     // from the bottom
      {Image::FillMethod::Radial360, 0.25f, {540, 910, 590, 960}},    // twelve to three o'clock
  };
  for (const Case& c : cases) {
    SceneObject& w = Widget({200, 100});
    auto& image = w.AddComponent<Image>();
    image.sprite = "square";
    image.filled = true;
    image.fillMethod = c.method;
    image.fillAmount = c.amount;
    const ImVec4 b = VisibleBounds(Paint());
    // Within the one-point feather ImGui puts round shapes for smooth edges.
    EXPECT_NEAR(b.x, c.visible.x, 1.5f) << int(c.method);
    EXPECT_NEAR(b.y, c.visible.y, 1.5f) << int(c.method);
    EXPECT_NEAR(b.z, c.visible.z, 1.5f) << int(c.method);
    EXPECT_NEAR(b.w, c.visible.w, 1.5f) << int(c.method);
    w.SetActive(false);
  }
}

TEST_F(UiPainterTest, EmptyFillDrawsNothing) {
  auto& image = Widget({200, 100}).AddComponent<Image>();
  image.filled = true;
  image.fillAmount = 0;
  EXPECT_EQ(Paint().VtxBuffer.Size, 0);
}

TEST_F(UiPainterTest, TextIsAlignedInsideItsRectangle) {
  auto& text = Widget({600, 100}).AddComponent<Text>();
  text.text = "250";
  text.fontSize = 40;
  for (auto [align, edge] : {std::pair{Text::Align::Left, 240.0f}, std::pair{Text::Align::Right, 840.0f}}) {
    text.alignment = align;
    const ImVec4 b = VisibleBounds(Paint());
    const float measured = align == Text::Align::Left ? b.x : b.z;
    EXPECT_NEAR(measured, edge, 6) << int(align);  // glyphs have a little side bearing
    EXPECT_GT(b.y, 910);
    EXPECT_LT(b.w, 1012);
  }
}

TEST_F(UiPainterTest, JoystickShowsOnlyWhileHeld) {
  Joystick& stick = Make("Joystick").AddComponent<Joystick>();
  ImDrawList& list = *ImGui::GetForegroundDrawList();
  list._ResetForNewFrame();
  list.PushClipRectFullScreen();
  UiPainter::PaintJoystick(list, stick);
  EXPECT_EQ(list.VtxBuffer.Size, 0);
}
}  // namespace

/*
 * Tests of the interface layout and of the pointer that presses its buttons. Scene objects
 * carrying canvases, rectangles, images, texts and buttons go into a UiLayout, which turns them
 * into a draw list, a button list and a lookup of screen rectangles. UiView supplies what the
 * layout needs from outside: screen size, reading direction and the projection of world points.
 * Widgets may change at will, but the results show it after the next Build. The pointer tests add
 * the Input state and run whole frames, with each press tested against the layout built before it.
 */
#include <gtest/gtest.h>

#include "platform/ui/Input.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiPointer.h"
#include "support/EngineFixture.h"

namespace {
// A 1080 x 1920 screen: one reference unit is one point, which keeps the expected rectangles plain.
class UiLayoutTest : public EngineFixture {
 protected:
  // Input is static and outlives a test, so it is reset here and again in the destructor;
  // otherwise a press held at the end of one test would leak into the next.
  UiLayoutTest() {
    Input::Reset();
    view.screenSize = UiLayout::kReferenceSize;
    canvas = &Make("Canvas");
    canvas->AddComponent<Canvas>();
  }
  ~UiLayoutTest() override { Input::Reset(); }
  // Both anchors get the same value, so the rectangle does not stretch with its parent and
  // sizeDelta is its plain size. Anchors, pivots and positions count y upwards, so anchor y 1 is
  // the parent's top edge, while the rectangles read back count y downwards.
  SceneObject& Widget(const std::string& name, SceneObject& parent, glm::vec2 anchor, glm::vec2 pivot,
                      glm::vec2 position, glm::vec2 size) {
    SceneObject& o = Make(name, &parent);
    auto& rt = o.AddComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = anchor;
    rt.pivot = pivot;
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return o;
  }
  // Rebuilds the whole layout from the scene as it stands now. The pressed button is the one drawn
  // pushed in; null draws none that way.
  void Build(const Button* pressed = nullptr) { layout.Build(engine, view, pressed); }
  // Gives the top-left and bottom-right corners in screen points. An object the layout did not
  // place fails the test but yields a zero rectangle, so the remaining checks still run.
  std::pair<glm::vec2, glm::vec2> Rect(const SceneObject& o) {
    auto r = layout.RectOf(o);
    EXPECT_TRUE(r.has_value()) << o.Name();
    return r.value_or(std::pair<glm::vec2, glm::vec2>{});
  }
  UiView view;
  UiLayout layout;
  SceneObject* canvas = nullptr;
};

TEST_F(UiLayoutTest, AnchorsPivotsAndOffsetsPlaceRectanglesInScreenPoints) {
  // The inset corner case, traced: anchor (0, 1) is the screen's top-left, position (40, -40) goes
  // 40 right and 40 down, and pivot (0, 1) puts the widget's own top-left there, giving 40, 40 to
  // 340, 140. In the last case the centre rises from 960 to 860, so the 100-point widget spans 810
  // to 910.
  struct Case {
    const char* what;
    glm::vec2 anchor, pivot, position, size;
    glm::vec2 min, max;  // expected, y down
  } cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {490, 935}, {590, 985}},
      {"top-left corner, inset", {0, 1}, {0, 1}, {40, -40}, {300, 100}, {40, 40}, {340, 140}},
      {"bottom-right corner", {1, 0}, {1, 0}, {0, 0}, {200, 80}, {880, 1840}, {1080, 1920}},
      {"moved up means smaller y", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 100}, {100, 100}, {490, 810}, {590, 910}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneObject& w = Widget(c.what, *canvas, c.anchor, c.pivot, c.position, c.size);
    w.AddComponent<Image>();
    Build();
    auto [min, max] = Rect(w);
    EXPECT_NEAR(min.x, c.min.x, 1e-3f);
    EXPECT_NEAR(min.y, c.min.y, 1e-3f);
    EXPECT_NEAR(max.x, c.max.x, 1e-3f);
    EXPECT_NEAR(max.y, c.max.y, 1e-3f);
    // Takes this widget out of the following builds, so the cases do not pile up on the canvas.
    w.SetActive(false);
  }
}

TEST_F(UiLayoutTest, ChildrenSitInsideTheirParentAndScaleWithTheScreen) {
  SceneObject& panel = Widget("Panel", *canvas, {0, 1}, {0, 1}, {0, 0}, {400, 200});
  SceneObject& inner = Widget("Inner", panel, {1, 0}, {1, 0}, {0, 0}, {100, 50});
  inner.AddComponent<Image>();
  // At full scale the inner widget fills the panel's bottom-right corner, 300 to 400 across and
  // 150 to 200 down. Half the scale halves positions as well as sizes, hence 150 to 200 and 75 to
  // 100.
  view.screenSize = UiLayout::kReferenceSize * 0.5f;  // half the reference size: half the scale
  Build();
  auto [min, max] = Rect(inner);
  EXPECT_NEAR(min.x, 150, 1e-3f);
  EXPECT_NEAR(min.y, 75, 1e-3f);
  EXPECT_NEAR(max.x, 200, 1e-3f);
  EXPECT_NEAR(max.y, 100, 1e-3f);
  // The scale is the geometric mean of the width and height ratios: 1280/1080 is about 1.185,
  // 720/1920 is 0.375, and the root of their product is about 0.667.
  EXPECT_NEAR(UiLayout::CanvasScale({1280, 720}), std::sqrt(1280.0f / 1080 * 720.0f / 1920), 1e-5f);
}

TEST_F(UiLayoutTest, CanvasGroupFadesMultiplyAndZeroHidesTheSubtree) {
  SceneObject& outer = Widget("Outer", *canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
  outer.AddComponent<CanvasGroup>().alpha = 0.5f;
  SceneObject& inner = Widget("Inner", outer, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 50});
  auto& group = inner.AddComponent<CanvasGroup>();
  group.alpha = 0.5f;
  auto& image = inner.AddComponent<Image>();
  image.color = {1, 0, 0, 0.8f};
  auto& text = inner.AddComponent<Text>();
  text.text = "250";
  Build();
  ASSERT_EQ(layout.Elements().size(), 2u);
  // The two groups multiply to 0.25. The image's own alpha of 0.8 makes that 0.2, and the text,
  // which sets no colour, stays at 0.25. The image comes before the text of the same object.
  EXPECT_NEAR(layout.Elements()[0].color.a, 0.2f, 1e-5f);
  EXPECT_NEAR(layout.Elements()[1].color.a, 0.25f, 1e-5f);
  // A fully faded group must leave no elements at all, not elements with alpha zero.
  group.alpha = 0;
  Build();
  EXPECT_TRUE(layout.Elements().empty());
}

TEST_F(UiLayoutTest, HiddenDisabledAndEmptyWidgetsDrawNothing) {
  SceneObject& a = Widget("Inactive", *canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
  a.AddComponent<Image>();
  a.SetActive(false);
  SceneObject& b = Widget("DisabledImage", *canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
  b.AddComponent<Image>().SetEnabled(false);
  SceneObject& c = Widget("EmptyText", *canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
  c.AddComponent<Text>();
  // The image under this canvas is itself active and enabled; the disabled canvas above is what
  // keeps it out.
  SceneObject& other = Make("OffCanvas");
  other.AddComponent<Canvas>().SetEnabled(false);
  Widget("UnderDisabledCanvas", other, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10}).AddComponent<Image>();
  Build();
  EXPECT_TRUE(layout.Elements().empty());
}

// The canvases are created in a different order from the one expected, with the world label last
// although it must draw first, so creation order cannot pass for sorting. The colours tell the
// elements apart: red label, green base, blue top.
TEST_F(UiLayoutTest, ScreenCanvasesDrawInSortingOrderOverWorldLabels) {
  SceneObject& top = Make("Top");
  top.AddComponent<Canvas>().sortingOrder = 5;
  Widget("TopImage", top, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10}).AddComponent<Image>().color = {0, 0, 1, 1};
  Widget("BaseImage", *canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10}).AddComponent<Image>().color = {0, 1, 0, 1};
  SceneObject& label = Make("Label");
  label.AddComponent<Canvas>().worldSpace = true;
  label.AddComponent<Image>().color = {1, 0, 0, 1};
  view.worldToScreen = [](glm::vec3) { return std::optional<glm::vec3>(glm::vec3(100, 100, 10)); };
  view.pointsPerUnit = [](float) { return 50.0f; };
  Build();
  ASSERT_EQ(layout.Elements().size(), 3u);
  EXPECT_EQ(layout.Elements()[0].color, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(layout.Elements()[1].color, glm::vec4(0, 1, 0, 1));
  EXPECT_EQ(layout.Elements()[2].color, glm::vec4(0, 0, 1, 1));
}

TEST_F(UiLayoutTest, WorldLabelHangsAtItsProjectedPointAndSkipsWhenBehindTheCamera) {
  // Leaves the label's text as the sole element, so the counts below speak for the label alone.
  canvas->SetActive(false);
  SceneObject& label = Make("PriceLabel");
  label.GetTransform().SetPosition({3, 1, 2});
  // The sizes follow from this scale: 200 canvas units are 2 world units, and at 80 points per
  // unit that is 160 points, 80 to either side of the projected point. The font goes the same way,
  // 50 × 0.01 × 80 = 40.
  label.GetTransform().SetLocalScale(glm::vec3(0.01f));  // a hundred canvas units to a world unit
  label.AddComponent<Canvas>().worldSpace = true;
  label.AddComponent<RectTransform>().sizeDelta = {200, 100};
  SceneObject& price = Widget("Price", label, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
  price.AddComponent<Text>().text = "250";
  price.GetComponent<Text>()->fontSize = 50;
  glm::vec3 seen(0);
  bool behind = false;
  view.worldToScreen = [&](glm::vec3 w) {
    // Keeps the world point the layout asked about, to show that the label's own position is what
    // gets projected.
    seen = w;
    return behind ? std::nullopt : std::optional<glm::vec3>(glm::vec3(600, 400, 10));
  };
  view.pointsPerUnit = [](float depth) { return 800.0f / depth; };  // 80 points per unit at 10
  Build();
  EXPECT_EQ(seen, glm::vec3(3, 1, 2));
  auto [min, max] = Rect(price);
  EXPECT_NEAR(min.x, 600 - 80, 1e-3f);
  EXPECT_NEAR(max.x, 600 + 80, 1e-3f);
  EXPECT_NEAR(min.y, 400 - 40, 1e-3f);
  EXPECT_NEAR(max.y, 400 + 40, 1e-3f);
  ASSERT_EQ(layout.Elements().size(), 1u);
  EXPECT_NEAR(layout.Elements()[0].fontSize, 40, 1e-3f);
  behind = true;
  Build();
  EXPECT_TRUE(layout.Elements().empty());
}

// Bubbles, bars and price labels hang over things in the gym; when the thing is near the top of the
// view they must not slide under the top bar's pills, nor under the banner at the bottom.
TEST_F(UiLayoutTest, WorldWidgetsKeepOutOfTheTopBarAndTheBannersStrip) {
  // The coin counter's pill, anchored to the top of the screen, 40 to 140 points down, 340 to 740 across.
  Widget("Coins", *canvas, {0.5f, 1}, {0.5f, 1}, {0, -40}, {400, 100}).AddComponent<Image>();
  // A centred panel is not part of the top bar, wherever it is.
  Widget("Panel", *canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 800}, {1000, 200}).AddComponent<Image>();
  // One canvas unit is one point here, so the bubble is 200 by 100 points, centred on the
  // projected point.
  SceneObject& label = Make("Bubble");
  label.AddComponent<Canvas>().worldSpace = true;
  label.AddComponent<RectTransform>().sizeDelta = {200, 100};
  SceneObject& back = Widget("Back", label, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
  back.AddComponent<Image>();
  back.AddComponent<Button>();
  glm::vec2 at(0);
  view.worldToScreen = [&](glm::vec3) { return std::optional<glm::vec3>(glm::vec3(at, 10)); };
  view.pointsPerUnit = [](float) { return 1.0f; };
  // The first bubble would span 50 to 150 down and cross the pill, which ends at 140, so it lands
  // 6 points below that. The second lies over the centred panel, 60 to 260 down, yet stays put,
  // since that panel does not count as top bar. At 1900 it would reach 1950, past the screen's
  // 1920, and moves up to 1820.
  struct Case {
    const char* what;
    glm::vec2 at;     // where the bubble's centre projects, y down
    float top;        // where its top lands
  } cases[] = {
      {"under the pill: below it", {540, 100}, 146},
      {"beside the pill: where it is", {150, 100}, 50},
      {"clear of the pill: where it is", {540, 400}, 350},
      {"across the bottom edge: above it", {540, 1900}, 1820},
      {"in the banner's strip below the screen: above it", {540, 1960}, 1820},
      {"far below, out of view: left there", {540, 2400}, 2350},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    at = c.at;
    Build();
    auto [min, max] = Rect(back);
    EXPECT_NEAR(min.y, c.top, 1e-3f);
    EXPECT_NEAR(max.y - min.y, 100, 1e-3f) << "moved whole, not squeezed";
    // The bubble is drawn, and pressed, where it moved to.
    ASSERT_FALSE(layout.Buttons().empty());
    EXPECT_NEAR(layout.Buttons().back().min.y, c.top, 1e-3f);
    // Probes the middle of the bubble after the move, 196 down in the first case, so the area that
    // takes presses must have moved along with the picture.
    EXPECT_EQ(layout.ButtonAt({c.at.x, c.top + 50}) != nullptr, true);
  }
}

// Arabic reads from the right: the interface mirrors, a corner widget goes to the other corner,
// texts align to the other side and a bar fills from the right.
TEST_F(UiLayoutTest, ARightToLeftLanguageMirrorsPlacesAlignmentAndFills) {
  SceneObject& corner = Widget("Corner", *canvas, {0, 1}, {0, 1}, {40, -40}, {300, 100});
  corner.AddComponent<Image>();
  SceneObject& bar = Widget("Bar", *canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {-200, 0}, {400, 50});
  auto& fill = bar.AddComponent<Image>();
  fill.filled = true;
  fill.fillAmount = 0.25f;
  SceneObject& words = Widget("Words", corner, {0, 0.5f}, {0, 0.5f}, {10, 0}, {200, 80});
  auto& text = words.AddComponent<Text>();
  text.text = "x";
  text.alignment = Text::Align::Left;
  // Mirroring turns a span from a to b into 1080 - b to 1080 - a. The bar at 140 to 540 goes to
  // 540 to 940, and the words at 50 to 250 go to 830 to 1030, so a nested widget mirrors with its
  // parent.
  struct Case {
    bool rightToLeft;
    float cornerMinX, barMinX, wordsMinX;
    Text::Align alignment;
  } cases[] = {
      {false, 40, 140, 50, Text::Align::Left},
      {true, 1080 - 340, 1080 - 540, 1080 - 50 - 200, Text::Align::Right},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rightToLeft);
    view.rightToLeft = c.rightToLeft;
    Build();
    EXPECT_NEAR(Rect(corner).first.x, c.cornerMinX, 1e-3f);
    EXPECT_NEAR(Rect(corner).first.y, 40, 1e-3f) << "only left and right change";
    EXPECT_NEAR(Rect(bar).first.x, c.barMinX, 1e-3f);
    EXPECT_NEAR(Rect(words).first.x, c.wordsMinX, 1e-3f);
    for (const UiElement& e : layout.Elements()) {
      if (e.text) {
        EXPECT_EQ(e.alignment, c.alignment);
      }
      // The corner widget has an image too, so the bar's element is found by its component's
      // address.
      if (e.image == &fill) {
        EXPECT_EQ(e.fromRight, c.rightToLeft);
      }
    }
  }
}

class UiPointerTest : public UiLayoutTest {
 protected:
  // Records the button's events as words in one string, so a test can compare their order as well
  // as their number. The closing Build matters: the first Frame looks for the button in a layout
  // that must already exist.
  UiPointerTest() {
    SceneObject& o = Widget("Button", *canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    o.AddComponent<Image>();
    button = &o.AddComponent<Button>();
    sub = button->onClick.Subscribe([this] { ++clicks, events += "click "; });
    subs.push_back(button->onPointerDown.Subscribe([this] { events += "down "; }));
    subs.push_back(button->onPointerUp.Subscribe([this] { events += "up "; }));
    subs.push_back(button->onPointerExit.Subscribe([this] { events += "exit "; }));
    subs.push_back(button->onPointerEnter.Subscribe([this] { events += "enter "; }));
    stick = &Make("Joystick").AddComponent<Joystick>();
    Build();
  }
  // One frame of input: the pointer goes down, moves or comes up at a point.
  void Frame(const char* what, glm::vec2 at) {
    // The order is that of a running frame: input first, then the pointer compares it with the
    // last built layout, then pending events fire, the engine steps, and the layout is rebuilt
    // with the button now pressed.
    Input::BeginFrame();
    if (std::string(what) == "down") Input::PointerPressed(at);
    if (std::string(what) == "move") Input::PointerMoved(at);
    if (std::string(what) == "up") Input::PointerReleased(at);
    pointer.Update(layout);
    pointer.FirePending();
    Frames(1);
    Build(pointer.Pressed());
  }
  // The button covers 440 to 640 across and 910 to 1010 down; the first point is its centre, the
  // second is well clear of it.
  const glm::vec2 inside{540, 960}, outside{10, 10};
  Button* button = nullptr;
  Joystick* stick = nullptr;
  UiPointer pointer;
  Subscription sub;
  std::vector<Subscription> subs;
  int clicks = 0;
  std::string events;
};

TEST_F(UiPointerTest, ClickFiresOnReleaseOverTheSameButtonAndNeverSteers) {
  Frame("down", inside);
  EXPECT_EQ(pointer.Pressed(), button);
  EXPECT_FALSE(stick->IsHeld());
  EXPECT_EQ(clicks, 0);
  Frame("up", inside);
  EXPECT_EQ(clicks, 1);
  EXPECT_GE(button->lastPressTime, 0);
}

TEST_F(UiPointerTest, DraggingOffCancelsAndBackOnRestoresThePress) {
  Frame("down", inside);
  Frame("move", outside);
  EXPECT_EQ(pointer.Pressed(), nullptr);  // drawn released while the pointer is off it
  Frame("move", inside);
  EXPECT_EQ(pointer.Pressed(), button);
  Frame("move", outside);
  // Letting go off the button still sends it the up event, which ends the press, but no click.
  Frame("up", outside);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(events, "down exit enter exit up ");
}

TEST_F(UiPointerTest, PointerEventsArriveInsideTheFrameInOrder) {
  Frame("down", inside);
  Frame("up", inside);
  EXPECT_EQ(events, "down up click ");
  events.clear();
  Frame("down", outside);  // a press elsewhere is not the button's
  // The press began elsewhere, so the button hears nothing, not even an enter as the pointer comes
  // up over it.
  Frame("up", inside);
  EXPECT_EQ(events, "");
}

TEST_F(UiPointerTest, PushedButtonShrinksAndDarkens) {
  auto before = Rect(*canvas->Find("Button"));
  Frame("down", inside);
  auto during = Rect(*canvas->Find("Button"));
  EXPECT_LT(during.second.x - during.first.x, before.second.x - before.first.x);
  EXPECT_LT(layout.Elements()[0].color.r, 1);
}

TEST_F(UiPointerTest, ButtonsThatCannotBePressedLetThePointerThrough) {
  enum Block { kButton, kGroupInteractable, kGroupRaycasts };
  for (Block block : {kButton, kGroupInteractable, kGroupRaycasts}) {
    SCOPED_TRACE(int(block));
    if (block == kButton) button->interactable = false;
    if (block == kGroupInteractable) canvas->AddComponent<CanvasGroup>().interactable = false;
    if (block == kGroupRaycasts) canvas->AddComponent<CanvasGroup>().blocksRaycasts = false;
    // The pointer goes by the built layout, so the block takes effect only after a rebuild.
    Build();
    Frame("down", inside);
    // The stick being held shows that the press passed through the button instead of being
    // swallowed.
    EXPECT_TRUE(stick->IsHeld());
    Frame("up", inside);
    EXPECT_EQ(clicks, 0);
    // Undoes the block before the next round. The group goes at once, so the next one is added
    // fresh and a single cause is tested at a time.
    button->interactable = true;
    if (auto* g = canvas->GetComponent<CanvasGroup>()) engine.DestroyNow(*g);
  }
}
}  // namespace

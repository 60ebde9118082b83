#include "platform/ui/UiLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace {
constexpr float kPressedScale = 0.92f;
constexpr double kPressFlash = 0.12;  // seconds a click stays pushed in after the press

template <class T>
T* Enabled(const SceneObject& o) {
  T* c = o.GetComponent<T>();
  return c && c->IsEnabled() ? c : nullptr;
}

// A disabled canvas above counts too, so a canvas nested in one does not become a root of its own.
bool HasCanvasAbove(const SceneObject& o) {
  for (const SceneObject* p = o.Parent(); p; p = p->Parent())
    if (p->GetComponent<Canvas>()) return true;
  return false;
}
}  // namespace

float UiLayout::CanvasScale(glm::vec2 screen) {
  // The geometric mean of the width and height ratios.
  const float w = std::max(1.0f, screen.x) / kReferenceSize.x;
  const float h = std::max(1.0f, screen.y) / kReferenceSize.y;
  // A 1280 x 720 screen gives ratios of about 1.185 and 0.375; their product 0.444 has the root
  // 0.667. The floor of one point keeps the scale above zero for an empty window.
  return std::sqrt(w * h);
}

UiLayout::Box UiLayout::Resolve(const RectTransform& rt, Box parent, float scale) const {
  glm::vec2 anchorMin = rt.anchorMin, anchorMax = rt.anchorMax, pivot = rt.pivot, position = rt.anchoredPosition;
  if (m_RightToLeft) {
    // Mirrored about the parent's middle: what sat at the left edge sits at the right one.
    anchorMin.x = 1 - rt.anchorMax.x;
    anchorMax.x = 1 - rt.anchorMin.x;
    pivot.x = 1 - rt.pivot.x;
    position.x = -rt.anchoredPosition.x;
  }
  const glm::vec2 size = parent.max - parent.min;
  const glm::vec2 aMin = parent.min + anchorMin * size;
  const glm::vec2 aMax = parent.min + anchorMax * size;
  const glm::vec2 own = (aMax - aMin) + rt.sizeDelta * scale;
  const glm::vec2 pivotAt = aMin + (aMax - aMin) * pivot + position * scale;
  Box b{pivotAt - own * pivot, pivotAt + own * (glm::vec2(1) - pivot)};
  return b;
}

void UiLayout::Build(const Engine& engine, const UiView& view, const Button* pressed) {
  m_Elements.clear();
  m_Buttons.clear();
  m_Rects.clear();
  m_TopBar.clear();
  m_Screen = view.screenSize;
  m_Pressed = pressed;
  m_RightToLeft = view.rightToLeft;

  struct Root {
    const Canvas* canvas;
    float order;  // world canvases first, far to near; then screen canvases by sorting order
    Box box;
    float scale;
  };
  std::vector<Root> roots;
  const float screenScale = CanvasScale(view.screenSize);
  for (Canvas* canvas : engine.FindObjectsOfType<Canvas>()) {
    if (!canvas->IsActiveAndEnabled() || HasCanvasAbove(canvas->Object())) continue;
    const SceneObject& o = canvas->Object();
    if (!canvas->worldSpace) {
      roots.push_back({canvas, 1e6f + float(canvas->sortingOrder), Box{{0, 0}, view.screenSize}, screenScale});
      continue;
    }
    if (!view.worldToScreen || !view.pointsPerUnit) continue;
    const glm::vec3 worldAt = o.GetTransform().Position();
    const std::optional<glm::vec3> at = view.worldToScreen(worldAt);
    if (!at) continue;  // behind the camera
    // A world canvas unit is the object's scale in world units.
    const float scale = view.pointsPerUnit(at->z) * std::abs(o.GetTransform().LossyScale().x);
    const glm::vec2 centre(at->x, view.screenSize.y - at->y);
    glm::vec2 half(0);
    if (auto* rt = o.GetComponent<RectTransform>()) half = rt->sizeDelta * scale * 0.5f;
    roots.push_back({canvas, -at->z, Box{centre - half, centre + half}, scale});
  }
  std::stable_sort(roots.begin(), roots.end(), [](const Root& a, const Root& b) { return a.order < b.order; });
  std::vector<WorldRoot> world;
  for (const Root& r : roots) {
    const bool inWorld = r.canvas->worldSpace;
    WorldRoot w{m_Elements.size(), 0, m_Buttons.size(), 0, m_Rects.size(), 0};
    Walk(r.canvas->Object(), r.box, Context{r.scale, 1, true}, true);
    if (!inWorld) continue;
    w.elementsEnd = m_Elements.size(), w.buttonsEnd = m_Buttons.size(), w.rectsEnd = m_Rects.size();
    world.push_back(w);
  }
  KeepWorldWidgetsClear(world);
}

void UiLayout::KeepWorldWidgetsClear(const std::vector<WorldRoot>& roots) {
  // The top bar's pieces from the top down, so that a widget pushed below one meets the next.
  std::sort(m_TopBar.begin(), m_TopBar.end(), [](const auto& a, const auto& b) { return a.first.y < b.first.y; });
  constexpr float kGap = 6;  // points between a moved widget and what it moved away from
  for (const WorldRoot& r : roots) {
    if (r.elements == r.elementsEnd) continue;
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (size_t i = r.elements; i < r.elementsEnd; ++i) {
      lo = glm::min(lo, m_Elements[i].min);
      hi = glm::max(hi, m_Elements[i].max);
    }
    float dy = 0;
    for (const auto& [barMin, barMax] : m_TopBar) {
      const bool across = lo.x < barMax.x + kGap && hi.x > barMin.x - kGap;
      if (across && lo.y + dy < barMax.y + kGap && hi.y + dy > barMin.y - kGap) dy = barMax.y + kGap - lo.y;
    }
    // Not into the strip below the laid-out screen (the banner's): a widget across its edge, or in
    // the strip, comes up above it; one further down belongs to something out of view.
    const float height = hi.y - lo.y;
    if (hi.y + dy > m_Screen.y && lo.y < m_Screen.y + height) dy = m_Screen.y - hi.y;
    if (dy == 0) continue;
    for (size_t i = r.elements; i < r.elementsEnd; ++i) m_Elements[i].min.y += dy, m_Elements[i].max.y += dy;
    for (size_t i = r.buttons; i < r.buttonsEnd; ++i) m_Buttons[i].min.y += dy, m_Buttons[i].max.y += dy;
    for (size_t i = r.rects; i < r.rectsEnd; ++i) m_Rects[i].second.min.y -= dy, m_Rects[i].second.max.y -= dy;
  }
}

void UiLayout::Walk(const SceneObject& object, Box parent, Context ctx, bool isRoot) {
  if (!object.ActiveInHierarchy() || !object.InPlay()) return;
  if (auto* group = Enabled<CanvasGroup>(object)) {
    ctx.alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
    ctx.interactable = ctx.interactable && group->interactable && group->blocksRaycasts;
  }
  if (ctx.alpha <= 0.001f) return;

  Box box = parent;
  const RectTransform* rt = isRoot ? nullptr : object.GetComponent<RectTransform>();
  if (rt) box = Resolve(*rt, parent, ctx.scale);
  // The object's own scale grows or shrinks it about its pivot (pulses, pops). A canvas's own scale
  // is already its unit size.
  glm::vec2 scale = isRoot ? glm::vec2(1) : glm::vec2(object.GetTransform().LocalScale());
  Button* button = Enabled<Button>(object);
  glm::vec4 shade(1);
  if (button) {
    const bool pushed = button == m_Pressed ||
                        (button->lastPressTime >= 0 && Time::UnscaledTime() - button->lastPressTime < kPressFlash);
    if (pushed) {
      if (!button->scalesItself) scale *= kPressedScale;
      shade = glm::vec4(0.85f, 0.85f, 0.85f, 1);
    }
  }
  if (scale != glm::vec2(1)) {
    const glm::vec2 pivot = rt ? rt->pivot : glm::vec2(0.5f);
    const glm::vec2 at = box.min + (box.max - box.min) * pivot;
    box.min = at + (box.min - at) * scale;
    box.max = at + (box.max - at) * scale;
    ctx.scale *= (scale.x + scale.y) * 0.5f;
  }
  m_Rects.push_back({&object, box});

  const glm::vec2 smin = ToScreen({box.min.x, box.max.y}), smax = ToScreen({box.max.x, box.min.y});
  // A piece of the top bar: anchored to the top edge of a screen canvas, and something shows.
  const bool atTop = ctx.screenRoot && rt && rt->anchorMin.y >= 0.999f && rt->anchorMax.y >= 0.999f;
  if (atTop && (Enabled<Image>(object) || Enabled<Text>(object))) m_TopBar.push_back({smin, smax});
  if (auto* image = Enabled<Image>(object)) {
    UiElement e;
    e.kind = UiElement::Kind::Image;
    e.min = smin, e.max = smax;
    e.color = image->color * shade * glm::vec4(1, 1, 1, ctx.alpha);
    e.image = image;
    e.fromRight = m_RightToLeft;
    m_Elements.push_back(e);
  }
  if (auto* text = Enabled<Text>(object); text && !text->text.empty()) {
    UiElement e;
    e.kind = UiElement::Kind::Text;
    e.min = smin, e.max = smax;
    e.color = text->color * glm::vec4(1, 1, 1, ctx.alpha);
    e.text = text;
    e.fontSize = text->fontSize * ctx.scale;
    e.alignment = text->alignment;
    if (m_RightToLeft && text->alignment != Text::Align::Center)
      e.alignment = text->alignment == Text::Align::Left ? Text::Align::Right : Text::Align::Left;
    m_Elements.push_back(e);
  }
  if (button && button->interactable && ctx.interactable) m_Buttons.push_back({Ref<Button>(button), smin, smax});

  Context inner = ctx;
  inner.screenRoot = isRoot && !Enabled<Canvas>(object)->worldSpace;
  for (auto& child : object.Children()) Walk(*child, box, inner, false);
}

Button* UiLayout::ButtonAt(glm::vec2 p) const {
  for (auto it = m_Buttons.rbegin(); it != m_Buttons.rend(); ++it) {
    Button* b = it->button.Get();
    if (b && p.x >= it->min.x && p.x <= it->max.x && p.y >= it->min.y && p.y <= it->max.y) return b;
  }
  return nullptr;
}

std::optional<std::pair<glm::vec2, glm::vec2>> UiLayout::RectOf(const SceneObject& object) const {
  for (auto& [o, box] : m_Rects)
    if (o == &object) return std::make_pair(ToScreen({box.min.x, box.max.y}), ToScreen({box.max.x, box.min.y}));
  return std::nullopt;
}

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
  return std::sqrt(w * h);
}

UiLayout::Box UiLayout::Resolve(const RectTransform& rt, Box parent, float scale) const {
  const glm::vec2 size = parent.max - parent.min;
  const glm::vec2 aMin = parent.min + rt.anchorMin * size;
  const glm::vec2 aMax = parent.min + rt.anchorMax * size;
  const glm::vec2 own = (aMax - aMin) + rt.sizeDelta * scale;
  const glm::vec2 pivotAt = aMin + (aMax - aMin) * rt.pivot + rt.anchoredPosition * scale;
  Box b{pivotAt - own * rt.pivot, pivotAt + own * (glm::vec2(1) - rt.pivot)};
  return b;
}

void UiLayout::Build(const Engine& engine, const UiView& view, const Button* pressed) {
  m_Elements.clear();
  m_Buttons.clear();
  m_Rects.clear();
  m_Screen = view.screenSize;
  m_Pressed = pressed;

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
  for (const Root& r : roots) Walk(r.canvas->Object(), r.box, Context{r.scale, 1, true}, true);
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
  if (auto* image = Enabled<Image>(object)) {
    UiElement e;
    e.kind = UiElement::Kind::Image;
    e.min = smin, e.max = smax;
    e.color = image->color * shade * glm::vec4(1, 1, 1, ctx.alpha);
    e.image = image;
    m_Elements.push_back(e);
  }
  if (auto* text = Enabled<Text>(object); text && !text->text.empty()) {
    UiElement e;
    e.kind = UiElement::Kind::Text;
    e.min = smin, e.max = smax;
    e.color = text->color * glm::vec4(1, 1, 1, ctx.alpha);
    e.text = text;
    e.fontSize = text->fontSize * ctx.scale;
    m_Elements.push_back(e);
  }
  if (button && button->interactable && ctx.interactable) m_Buttons.push_back({Ref<Button>(button), smin, smax});

  for (auto& child : object.Children()) Walk(*child, box, ctx, false);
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

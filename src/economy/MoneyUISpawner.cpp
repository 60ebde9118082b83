#include "economy/MoneyUISpawner.h"

#include "audio/The.h"
#include "core/GameManager.h"
#include "core/SaveProgression.h"
#include "economy/MoneyUIPooler.h"
#include "platform/anim/Tweens.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/Widgets.h"

namespace {
// A widget's place on the canvas, measured from the canvas centre: its anchored position from its
// anchor, the anchor's place in its parent (the parent's size, or the whole canvas at the top), and
// so on up to the canvas root.
glm::vec2 PlaceOf(const RectTransform& rt, glm::vec2 canvas) {
  // Example on a 1080 x 1920 canvas: a top-level widget anchored at (1, 1) with anchoredPosition
  // (-100, -50) gives (0.5, 0.5) * canvas + (-100, -50) = (440, 910). The climb stops below the
  // Canvas object, or at a parent without a RectTransform.
  glm::vec2 p(0);
  const RectTransform* at = &rt;
  while (at) {
    const SceneObject* parent = at->Object().Parent();
    const RectTransform* up = parent && !parent->GetComponent<Canvas>() ? parent->GetComponent<RectTransform>() : nullptr;
    const glm::vec2 parentSize = up ? up->sizeDelta : canvas;
    p += at->anchoredPosition + ((at->anchorMin + at->anchorMax) * 0.5f - glm::vec2(0.5f)) * parentSize;
    at = up;
  }
  return p;
}
}  // namespace

glm::vec2 MoneyUISpawner::CanvasSize() {
  // The canvas covers the screen at the interface's scale (a portrait phone is the reference).
  const glm::vec2 screen = Screen::Size();
  return screen / UiLayout::CanvasScale(screen);
}

void MoneyUISpawner::OnStart() {
  if (Engine* e = Engine::Current()) m_MainCamera = Camera::Main(*e);
}

void MoneyUISpawner::SpawnMoneyUI(Transform& position, int32_t moneyValue, bool randomPosition, float delaySpawn,
                                  bool instansSave) {
  RectTransform* icon = m_MoneyUIPooler->SpawnMoneyUI();
  const glm::vec3 from = position.Position();
  if (!icon) {
    // Without icons the coins still reach the wallet.
    if (instansSave)
      if (SaveProgression* w = Wallet()) w->AddMoney(moneyValue);
    return;
  }
  glm::vec3 start = from;
  // A braced list draws left to right on every compiler.
  if (randomPosition) start += glm::vec3{Random::Range(-2.0f, 2.0f), Random::Range(-2.0f, 2.0f), Random::Range(-2.0f, 2.0f)};
  const glm::vec2 startPoint = CanvasPoint(start);
  icon->anchoredPosition = startPoint;
  Transform& t = icon->GetTransform();
  t.SetLocalEulerAngles({0, 0, float(Random::Range(0, 360))});
  icon->Object().SetActive(true);
  ++m_InFlight;

  const RectTransform& target = *m_MovePosition;
  const glm::vec3 goalScale = target.GetTransform().LocalScale();
  const glm::quat goalRotation = target.GetTransform().Rotation();
  const glm::vec2 goal = PlaceOf(target, CanvasSize());
  Tweens::Scale(t, goalScale, kFlight)->SetDelay(delaySpawn)->SetEase(Ease::InOutSine);
  Tweens::Rotate(t, goalRotation, kFlight)->SetDelay(delaySpawn)->SetEase(Ease::InOutSine);
  Ref<RectTransform> flying(icon);
  Tweens::To([flying] { return flying ? glm::vec3(flying->anchoredPosition, 0) : glm::vec3(0); },
             [flying](glm::vec3 p) { if (flying) flying->anchoredPosition = glm::vec2(p); },
             glm::vec3(goal, 0), kFlight)
      ->SetDelay(delaySpawn)
      ->SetEase(Ease::InCubic)
      ->SetTarget(&icon->Object(), Ref<Tracked>(&icon->Object()))
      ->OnComplete([self = Ref<MoneyUISpawner>(this), flying, moneyValue, instansSave] {
        if (RectTransform* i = flying.Get(); i && self) self->Arrived(*i, moneyValue, instansSave);
      });
  ShowRunningSum(from, moneyValue);
}

void MoneyUISpawner::Arrived(RectTransform& icon, int32_t value, bool save) {
  --m_InFlight;
  if (save)
    if (SaveProgression* w = Wallet()) w->AddMoney(value);
  icon.GetTransform().SetLocalScale(glm::vec3(1));
  icon.Object().SetActive(false);
  Tweens::Kill(icon.GetTransform());
  m_MoneyUIPooler->ReturnToPool(icon);
  PulseWallet();
}

void MoneyUISpawner::PulseWallet() {
  SceneObject* counter = m_MovePosition->Object().Parent();
  if (!counter) {
    The::Play(&Sounds::uiCount);
    return;
  }
  Ref<SceneObject> c(counter);
  Tweens::Scale(counter->GetTransform(), 1.05f, 0.1f)->SetEase(Ease::InOutSine)->OnComplete([c] {
    if (!c) return;
    Tweens::Scale(c->GetTransform(), 1.0f, 0.1f)->SetEase(Ease::InOutSine)->OnComplete([c] {
      if (c) Tweens::Kill(c->GetTransform());
      The::Play(&Sounds::uiCount);
    });
  });
}

void MoneyUISpawner::ShowRunningSum(glm::vec3 world, int32_t value) {
  Text* text = m_MoneyText.Get();
  m_MoneyTextIndex += value;
  text->text = "+" + std::to_string(m_MoneyTextIndex);
  if (text->Object().ActiveInHierarchy()) return;
  if (auto* rt = text->GetComponent<RectTransform>()) rt->anchoredPosition = CanvasPoint(world);
  m_MoneyTextIndex = 0;
  text->Object().SetActive(true);
  m_MoneyTextIndex += value;
  text->text = "+" + std::to_string(m_MoneyTextIndex);
}

glm::vec2 MoneyUISpawner::CanvasPoint(glm::vec3 world) const {
  // The interface camera draws the canvas flat on the screen: a screen pixel is a canvas pixel
  // measured from the centre, y up.
  const Camera* camera = m_MainCamera.Get();
  if (!camera) return {0, 0};
  const glm::vec2 canvas = CanvasSize();
  auto screen = camera->WorldToScreen(world, canvas);
  if (!screen) return {0, 0};
  // Moves the origin from the top left corner to the centre and flips y. On a 1080 x 1920 canvas,
  // (810, 480) becomes (270, 480), right of and above the centre.
  return {screen->x - canvas.x / 2, canvas.y / 2 - screen->y};
}

// Prefers the wallet of the assigned game manager and searches the scene only when that gives
// none. May return null, so callers check.
SaveProgression* MoneyUISpawner::Wallet() const {
  if (GameManager* gm = m_GameManager.Get())
    if (SaveProgression* w = gm->ReturnSaveProgression()) return w;
  Engine* e = Engine::Current();
  return e ? e->FindObjectOfType<SaveProgression>() : nullptr;
}

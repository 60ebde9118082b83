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
#include "platform/ui/Widgets.h"

namespace {
// A widget's place on the canvas: the anchored positions down from the canvas root.
glm::vec2 PlaceOf(const RectTransform& rt) {
  glm::vec2 p = rt.anchoredPosition;
  for (SceneObject* o = rt.Object().Parent(); o; o = o->Parent())
    if (auto* up = o->GetComponent<RectTransform>(); up && !o->GetComponent<Canvas>()) p += up->anchoredPosition;
  return p;
}
}  // namespace

void MoneyUISpawner::OnStart() {
  if (Engine* e = Engine::Current()) {
    m_MainCamera = Camera::Main(*e);
    m_GameManager = e->FindObjectOfType<GameManager>();
  }
}

void MoneyUISpawner::SpawnMoneyUI(Transform& position, int32_t moneyValue, bool randomPosition, float delaySpawn,
                                  bool instansSave) {
  MoneyUIPooler* pooler = m_MoneyUIPooler.Get();
  RectTransform* icon = pooler ? pooler->SpawnMoneyUI() : nullptr;
  const glm::vec3 from = position.Position();
  if (!icon) {
    // Without icons the coins still reach the wallet.
    if (instansSave)
      if (SaveProgression* w = Wallet()) w->AddMoney(moneyValue);
    return;
  }
  glm::vec3 start = from;
  if (randomPosition) start += glm::vec3(Random::Range(-2.0f, 2.0f), Random::Range(-2.0f, 2.0f), Random::Range(-2.0f, 2.0f));
  const glm::vec2 startPoint = CanvasPoint(start);
  icon->anchoredPosition = startPoint;
  Transform& t = icon->GetTransform();
  t.SetLocalEulerAngles({0, 0, float(Random::Range(0, 360))});
  icon->Object().SetActive(true);
  ++m_InFlight;

  const RectTransform* target = m_MovePosition.Get();
  const glm::vec3 goalScale = target ? target->GetTransform().LocalScale() : glm::vec3(1);
  const glm::quat goalRotation = target ? target->GetTransform().Rotation() : glm::quat(1, 0, 0, 0);
  const glm::vec2 goal = target ? PlaceOf(*target) : glm::vec2(0);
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
  if (MoneyUIPooler* pooler = m_MoneyUIPooler.Get()) pooler->ReturnToPool(icon);
  PulseWallet();
}

void MoneyUISpawner::PulseWallet() {
  SceneObject* counter = m_MovePosition ? m_MovePosition->Object().Parent() : nullptr;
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
  if (!text) return;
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
  auto screen = camera->WorldToScreen(world, kScreen);
  if (!screen) return {0, 0};
  return {screen->x - kScreen.x / 2, kScreen.y / 2 - screen->y};
}

SaveProgression* MoneyUISpawner::Wallet() const {
  if (GameManager* gm = m_GameManager.Get())
    if (SaveProgression* w = gm->ReturnSaveProgression()) return w;
  Engine* e = Engine::Current();
  return e ? e->FindObjectOfType<SaveProgression>() : nullptr;
}

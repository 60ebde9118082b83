/*
 * Shows a label's whistle state through its sprite, its bar colour and an endless scale pulse that
 * gets larger and quicker with each increase. Both speed changes kill the running tween before
 * Pulse starts the next, so two never drive the same transform.
 */
#include "customers/TrainingLabel.h"

#include "platform/anim/Tweens.h"
#include "platform/core/Transform.h"
#include "platform/ui/Widgets.h"

namespace {
constexpr float kScaleStep = 0.1f;
constexpr float kTimeStep = 0.07f;
// A half pulse never gets shorter than this, however many coaches.
constexpr float kShortestPulse = 0.02f;
}  // namespace

void TrainingLabel::OnCreated() {
  m_BaseScale = GetTransform().LocalScale();
  m_Scale = m_BaseScale;
}

void TrainingLabel::IncreaseWhistleAnimationSpeed() {
  Tweens::Kill(GetTransform());
  m_Scale += glm::vec3(kScaleStep) * m_BaseScale;
  // m_Time itself is not clamped, so a later decrease gives the step back: from 0.2, three
  // increases reach -0.01, which Pulse plays as 0.02.
  m_Time -= kTimeStep;
  Pulse();
  ++index;
}

void TrainingLabel::DecreaseWhistleAnimationSpeed() {
  Tweens::Kill(GetTransform());
  m_Scale -= glm::vec3(kScaleStep) * m_BaseScale;
  m_Time += kTimeStep;
  Pulse();
  --index;
}

void TrainingLabel::EnableWhistleShow() {
  m_IconSpriteRendrer->sprite = m_WhistleSprite;
  m_BarImage->color = m_WhistleBarColor;
}

void TrainingLabel::DisableWhislteShow() {
  m_IconSpriteRendrer->sprite = m_ArmSprite;
  m_BarImage->color = m_ArmBarColor;
  m_Scale = m_BaseScale;
  m_Time = 0.2f;
  GetTransform().SetLocalScale(m_BaseScale);
  Tweens::Kill(GetTransform());
}

void TrainingLabel::Pulse() {
  Tweens::Scale(GetTransform(), m_Scale, std::max(kShortestPulse, m_Time))->SetLoops(-1, LoopType::Yoyo)->SetEase(Ease::InOutSine)->SetCosmetic();
}

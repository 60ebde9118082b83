/*
 * Writes a formatted number and gives the text object a short pop to 1.15 times the scale captured
 * at creation.
 */
#include "economy/LabelText.h"

#include "platform/anim/Tweens.h"
#include "platform/data/TextFormat.h"
#include "platform/ui/Widgets.h"

void LabelText::OnCreated() {
  m_LocalScale = m_TextObject->GetTransform().LocalScale();
}

void LabelText::SetText(float sum) {
  m_Text->text = TextFormat::Float(sum);
}

void LabelText::AnimateTextObject() {
  Transform& t = m_TextObject->GetTransform();
  Tweens::Kill(t);
  // Restarting from rest keeps quick repeated calls from building on a half-finished pop.
  t.SetLocalScale(m_LocalScale);
  const glm::vec3 rest = m_LocalScale;
  Ref<SceneObject> target = m_TextObject;
  Tweens::Scale(t, rest * 1.15f, 0.05f)
      ->SetEase(Ease::InOutSine)
      ->OnComplete([target, rest] {
        // The tween only grows the text; this snaps it back.
        if (target) target->GetTransform().SetLocalScale(rest);
      });
}

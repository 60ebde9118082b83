/*
 * Starts an endless yoyo tween of the object's Image colour towards m_Color, if it has an Image.
 */
#include "staff/BrokenImageAnimation.h"

#include "platform/anim/Tweens.h"
#include "platform/ui/Widgets.h"

void BrokenImageAnimation::OnCreated() {
  if (Image* image = GetComponent<Image>())
    Tweens::Color(*image, m_Color, m_Time)->SetEase(Ease::InOutSine)->SetLoops(-1, LoopType::Yoyo)->SetCosmetic();
}

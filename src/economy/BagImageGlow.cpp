/*
 * Starts an endless back-and-forth fade of the image, one second each way.
 */
#include "economy/BagImageGlow.h"

#include "platform/anim/Tweens.h"
#include "platform/ui/Widgets.h"

void BagImageGlow::OnCreated() {
  Tweens::Fade(*m_Image, 0.5f, 1)->SetEase(Ease::InOutSine)->SetLoops(-1, LoopType::Yoyo)->SetCosmetic();
}

/*
 * Clears the attachments of slots picked by name fragments, doing nothing when no figure is
 * assigned.
 */
#include "player/SetSprite.h"

#include "platform/anim/SkeletonAnimation.h"

void SetSprite::Apply() {
  SkeletonAnimation* figure = skeletonAnim.Get();
  if (!figure) return;
  // Matching is by case-sensitive substring: "arm" hits both "arm_left" and "forearm".
  for (const std::string& text : spriteNames)
    for (const SkeletonAnimation::Slot& slot : figure->Slots())
      if (slot.name.find(text) != std::string::npos) figure->SetAttachment(slot.name, "");
}

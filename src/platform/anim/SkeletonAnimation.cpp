/*
 * Keeps the attachment name of each slot as the state and pushes it to the slot's widget through
 * Show. Apart from that, OnFrame lifts the whole figure above the height that OnStart found, so
 * the breath is an offset and does not add up over frames.
 */
#include "platform/anim/SkeletonAnimation.h"

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Widgets.h"

SkeletonAnimation::Slot& SkeletonAnimation::AddSlot(std::string name, Image& image, std::string attachment) {
  if (attachment.empty()) attachment = image.sprite;
  // Growing the list may move the slots, so a Slot reference from an earlier call must not be
  // kept.
  m_Slots.push_back({std::move(name), &image, std::move(attachment)});
  Show(m_Slots.back());
  return m_Slots.back();
}

SkeletonAnimation::Slot* SkeletonAnimation::FindSlot(const std::string& name) {
  for (Slot& s : m_Slots)
    if (s.name == name) return &s;
  return nullptr;
}

bool SkeletonAnimation::SetAttachment(const std::string& slotName, const std::string& attachment) {
  Slot* s = FindSlot(slotName);
  if (!s) return false;
  s->attachment = attachment;
  Show(*s);
  return true;
}

void SkeletonAnimation::Show(Slot& slot) {
  Image* image = slot.image.Get();
  if (!image) return;
  if (!slot.attachment.empty()) image->sprite = slot.attachment;
  image->Object().SetActive(!slot.attachment.empty());
}

void SkeletonAnimation::OnStart() {
  if (auto* rt = Object().GetComponent<RectTransform>()) m_RestY = rt->anchoredPosition.y;
}

void SkeletonAnimation::OnFrame() {
  if (breathPeriod <= 0) return;
  m_Phase = std::fmod(m_Phase + Time::UnscaledDeltaTime() / breathPeriod, 1.0f);
  // Half of 1 - cos runs from 0 to 1 and back: with breathe 4, phase 0.25 lifts by 2 units and
  // phase 0.5 by 4.
  if (auto* rt = Object().GetComponent<RectTransform>())
    rt->anchoredPosition.y = m_RestY + breathe * 0.5f * (1 - std::cos(m_Phase * 6.2831853f));
}

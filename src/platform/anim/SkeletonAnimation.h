#pragma once
// SkeletonAnimation: a 2D figure shown in the interface, put together from named slots (body, head,
// hat, badge ...), each showing one attachment: a picture of the sprite atlas on a widget. The figure
// breathes gently, on unscaled time so that it moves in a window that freezes the game. A slot whose
// attachment is cleared shows nothing.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Image;

class SkeletonAnimation : public Component {
 public:
  struct Slot {
    std::string name;
    Ref<Image> image;
    std::string attachment;  // the sprite shown; empty hides the slot
  };

  // Adds a slot showing `attachment` on `image` (the image's own sprite when none is given).
  Slot& AddSlot(std::string name, Image& image, std::string attachment = "");
  Slot* FindSlot(const std::string& name);
  // Shows `attachment` in the slot; an empty attachment hides it. False for an unknown slot.
  bool SetAttachment(const std::string& slotName, const std::string& attachment);
  const std::vector<Slot>& Slots() const { return m_Slots; }

  float breathe = 4;            // interface units the figure rises at the top of a breath
  float breathPeriod = 2.4f;    // seconds

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  void Show(Slot& slot);

  std::vector<Slot> m_Slots;
  float m_Phase = 0;
  float m_RestY = 0;
};

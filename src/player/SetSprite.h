#pragma once
// SetSprite: dresses a shared 2D figure of the interface by hiding parts of it. When it is created
// it takes each text of spriteNames in order and clears the attachment of every slot of
// skeletonAnim whose name contains that text.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class SkeletonAnimation;

class SetSprite : public Component {
 public:
  Ref<SkeletonAnimation> skeletonAnim;
  std::vector<std::string> spriteNames;

  // The work done at creation, for a figure dressed again later.
  void Apply();

  template <class V>
  void Visit(V& v) {
    v("skeletonAnim", skeletonAnim);
    v("spriteNames", spriteNames);
  }

 protected:
  void OnCreated() override { Apply(); }
};

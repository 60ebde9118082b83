#pragma once
// IsAdRewardWorking: a developer's light showing whether a rewarded video is ready.
#include "economy/IRewardedVideo.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Image;
class Text;

class IsAdRewardWorking : public Component {
 public:
  Ref<Text> m_text;
  Ref<Image> m_Image;
  // The rewarded video whose readiness the light shows; its builder gives it the publisher's, a test one of its own.
  IRewardedVideo* m_RewardedVideo = nullptr;

  template <class V>
  void Visit(V& v) {
    v("m_text", m_text, kRequired);
    v("m_Image", m_Image, kRequired);
  }

 protected:
  void OnFrame() override;
};

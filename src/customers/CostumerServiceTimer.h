#pragma once
// CostumerServiceTimer: the filling bar of a floating label (the desk's service, a training, a
// repair).
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Image;
class Text;

class CostumerServiceTimer : public Component {
 public:
  void IncreaseTimerFillAmount(float fraction);
  void ResetFillAmountImage() { IncreaseTimerFillAmount(0); }
  void EnableDisableObject(bool active) { Object().SetActive(active); }
  void SetText(float number);
  float ReturnFillAmount() const;

  Ref<Image> m_TimerImage;
  Ref<Text> m_Text;

  template <class V>
  void Visit(V& v) {
    v("m_TimerImage", m_TimerImage, kRequired);
    v("m_Text", m_Text);
  }
};

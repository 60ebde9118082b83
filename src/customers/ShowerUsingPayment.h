#pragma once
// ShowerUsingPayment: the tip a customer leaves after a shower, dropped by the shower's animation.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class CostumerTips;

class ShowerUsingPayment : public Component {
 public:
  void ActivateCostumerTips();

  Ref<CostumerTips> m_CostumerTips;

  template <class V>
  void Visit(V& v) {
    v("m_CostumerTips", m_CostumerTips, kRequired);
  }

 protected:
  void OnCreated() override;
};

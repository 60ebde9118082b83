#pragma once
// OnDestroyMoney: a money object that is switched off stops its flights at once.
#include "platform/core/Component.h"

class OnDestroyMoney : public Component {
 public:
  template <class V>
  void Visit(V&) {}

 protected:
  void OnDisabled() override;
};

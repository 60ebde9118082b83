#pragma once
// TriggerEnter: raises its event when one particular collider walks in.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

class TriggerEnter : public Component {
 public:
  Ref<Collider> colliderObject;
  Event<> onEnteredTrigger;

  template <class V>
  void Visit(V& v) {
    v("colliderObject", colliderObject);
  }

 protected:
  void OnTriggerEnter(Collider& other) override;
};

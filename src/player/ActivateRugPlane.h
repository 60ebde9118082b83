#pragma once
// ActivateRugPlane: on a walker; grows the mats it steps on.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class RugPlane;

class ActivateRugPlane : public Component {
 public:
  Ref<RugPlane> m_RugPlane;

 protected:
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
};

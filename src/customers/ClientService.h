#pragma once
// ClientService: the player serving at the reception desk while standing in its zone.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class ReceptionDesk;

class ClientService : public Component {
 public:
  float m_ClientServiceWaitTime = 2;

  ReceptionDesk* ReturnReceptionDesk() const { return m_ReceptionDesk.Get(); }

  template <class V>
  void Visit(V& v) {
    v("m_ClientServiceWaitTime", m_ClientServiceWaitTime);
  }

 protected:
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  Ref<ReceptionDesk> m_ReceptionDesk;
};

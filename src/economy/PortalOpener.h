#pragma once
// PortalOpener: puts the door to the next gym on offer once the gym it stands in is full. The door's
// spot is no entry of the gym's progression (buying it opens no spot and is no level of the game),
// so its turn is watched here: when every spot it waits for is bought, it goes on offer.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class PurchareArea;

class PortalOpener : public Component {
 public:
  Ref<PurchareArea> m_PurchareArea;
  std::vector<Ref<PurchareArea>> m_NeedToBeUnlocked;

  // True once every awaited spot is bought.
  bool IsGymFull() const;

  template <class V>
  void Visit(V& v) {
    v("m_PurchareArea", m_PurchareArea, kRequired);
    v("m_NeedToBeUnlocked", m_NeedToBeUnlocked);
  }

 protected:
  void OnFrame() override;
};

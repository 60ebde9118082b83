#pragma once
// FixingAreaManager: the repair spots broken now, in the order they broke, for the plumber.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

class FixingArea;

class FixingAreaManager : public Component {
 public:
  void AddToList(FixingArea& spot);
  void RemoveFromList(FixingArea& spot);
  // The first broken spot no plumber has claimed, or nullptr.
  FixingArea* ReturnBrokenEnvironment() const;
  const std::vector<Ref<FixingArea>>& ReturnFixigAreas() const { return m_FixigAreas; }

  template <class V>
  void Visit(V&) {}

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  std::vector<Ref<FixingArea>> m_FixigAreas;
  Subscription m_OnActivate, m_OnDisable;
};

#pragma once
// SaveProgression: the wallet. Every change of the coins shows the new amount and is saved at once.
#include <cstdint>

#include "core/ISaveable.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class UIManager;
class SavingWrapper;
class SaveableEntity;

class SaveProgression : public Component, public ISaveable {
 public:
  void AddMoney(int32_t amount);
  void RemoveMoney(int32_t amount);
  void ResetMoney();
  int32_t ReturnMoney() const { return m_Money; }

  StateMap CaptureState() override;
  void RestoreState(const StateMap& state) override;

  int32_t m_Money = 0;
  Ref<UIManager> m_UIManager;
  Ref<SavingWrapper> m_SavingWrapper;
  Ref<SaveableEntity> m_SaveableEntity;

  template <class V>
  void Visit(V& v) {
    v("m_Money", m_Money);
    v("m_UIManager", m_UIManager);
    v("m_SavingWrapper", m_SavingWrapper);
    v("m_SaveableEntity", m_SaveableEntity);
  }

 private:
  void Changed();
};

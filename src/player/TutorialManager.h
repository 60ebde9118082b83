#pragma once
// TutorialManager: remembers whether the first game's walk-through has been passed, and takes the
// tutorial out of later games.
#include <vector>

#include "core/ISaveable.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

class SavingWrapper;
class SaveableEntity;

class TutorialManager : public Component, public ISaveable {
 public:
  void TutorialPassed();

  StateMap CaptureState() override;
  void RestoreState(const StateMap& state) override;

  bool IsFirstPlay = false;  // true once the tutorial has been passed
  // Scene event raised at start while the tutorial is not passed; the authored objects are its
  // binding (what stays hidden while the newcomer learns).
  Event<> m_Disable;
  std::vector<Ref<SceneObject>> m_DisableTargets;
  Ref<SavingWrapper> m_SavingWrapper;
  Ref<SaveableEntity> m_SaveableEntity;

  template <class V>
  void Visit(V& v) {
    v("m_DisableTargets", m_DisableTargets);
    v("m_SavingWrapper", m_SavingWrapper);
  }

 protected:
  void OnStart() override;
};

#pragma once
// MoneyTutorialAnimation: the newcomer's starting money drops onto the floor, bundle after bundle,
// and then the first tutorial step shows up.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class MoneyTutorialAnimation : public Component {
 public:
  void ActivateTutorialFirst();

  std::vector<Ref<SceneObject>> m_Money;
  Ref<SceneObject> m_FirstTutorial;

  template <class V>
  void Visit(V& v) {
    v("m_Money", m_Money);
    v("m_FirstTutorial", m_FirstTutorial);
  }

 protected:
  void OnStart() override;
};

#pragma once
// InteractiveActivitiesManager: every piece of equipment in play, in two lists, and the first free
// piece of a list on request.
#include <vector>

#include "customers/EnvironmentType.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

class InteractiveEnvironment;

class InteractiveActivitiesManager : public Component {
 public:
  void AddToListActivitie(InteractiveEnvironment& equipment);
  // The first free piece of the type in registration order, or nullptr. Training equipment must
  // also work; a broken shower is handed out (its customer waits for the repair).
  InteractiveEnvironment* ReturnInteractiveObject(EnvironmentType type) const;

  const std::vector<Ref<InteractiveEnvironment>>& TrainingList() const { return m_TrainingEnvironemnt; }
  const std::vector<Ref<InteractiveEnvironment>>& AdditionalList() const { return m_AdditionalActivities; }

  template <class V>
  void Visit(V&) {}

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  std::vector<Ref<InteractiveEnvironment>> m_TrainingEnvironemnt;
  std::vector<Ref<InteractiveEnvironment>> m_AdditionalActivities;
  Subscription m_OnActive;
};

/*
 * While enabled, it listens for equipment announcing itself and files each piece by its type at
 * that moment: trainers in one list, every other type in the second. Lookups scan the matching
 * list in order and skip pieces in use. Nothing here takes an entry out, so a lookup also has to
 * pass over references that have become null.
 */
#include "customers/InteractiveActivitiesManager.h"

#include "customers/InteractiveEnvironment.h"

void InteractiveActivitiesManager::OnEnabled() {
  m_OnActive = InteractiveEnvironment::OnInteractiveEnvironmentActive.Subscribe(
      [this](InteractiveEnvironment& e) { AddToListActivitie(e); });
}

void InteractiveActivitiesManager::OnDisabled() { m_OnActive.Reset(); }

void InteractiveActivitiesManager::AddToListActivitie(InteractiveEnvironment& equipment) {
  if (equipment.ReturnObjectType() == EnvironmentType::Trainers)
    m_TrainingEnvironemnt.emplace_back(equipment);
  else
    m_AdditionalActivities.emplace_back(equipment);
}

InteractiveEnvironment* InteractiveActivitiesManager::ReturnInteractiveObject(EnvironmentType type) const {
  if (type == EnvironmentType::Trainers) {
    for (auto& ref : m_TrainingEnvironemnt) {
      InteractiveEnvironment* e = ref.Get();
      // The type is read again because it can be changed after the piece was filed.
      if (e && !e->IsUsingEnvironment() && e->ReturnObjectType() == EnvironmentType::Trainers &&
          !e->IsItemUnusuable())
        return e;
    }
    return nullptr;
  }
  if (type == EnvironmentType::AdditionalActivities) {
    for (auto& ref : m_AdditionalActivities) {
      InteractiveEnvironment* e = ref.Get();
      if (e && !e->IsUsingEnvironment() && e->ReturnObjectType() == EnvironmentType::AdditionalActivities)
        return e;
    }
  }
  return nullptr;
}

#pragma once
// TrainingAreaManager: the trainings running now, in the order they started, for the trainer.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

class TrainingArea;

class TrainingAreaManager : public Component {
 public:
  void AddToList(TrainingArea& area);
  void RemoveFromList(TrainingArea& area);
  // The first running training no trainer has taken, or nullptr.
  TrainingArea* ReturnTrainingArea() const;
  const std::vector<Ref<TrainingArea>>& ReturnTrainingAreas() const { return m_TrainingAreas; }

  template <class V>
  void Visit(V&) {}

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  std::vector<Ref<TrainingArea>> m_TrainingAreas;
  Subscription m_OnActive, m_OnDisable;
};

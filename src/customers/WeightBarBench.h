#pragma once
// WeightBarBench: the training side of a machine — its animation starts the training and counts
// each use until the machine breaks down and asks for a repair.
#include "customers/IFixingArea.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class InteractiveEnvironment;
class TrainingArea;

class WeightBarBench : public Component {
 public:
  void AcivateTrainingArea();
  void IncreaseUsingCount();
  void RepairItemActivation();
  void SetUsableObjectIndex();

  int ReturnHowMuchUsedObject() const { return m_HowMuchUsedObject; }
  int ReturnUsableObjectIndex() const { return m_UsableObjectIndex; }

  Ref<IFixingArea> m_FixingArea;
  Ref<InteractiveEnvironment> m_InteractiveEnvironment;
  Ref<TrainingArea> m_TrainingArea;
  int m_MinUsableObject = 3;
  int m_MaxUsableObject = 5;

  template <class V>
  void Visit(V& v) {
    v("m_FixingArea", m_FixingArea, kRequired);
    v("m_InteractiveEnvironment", m_InteractiveEnvironment, kRequired);
    v("m_TrainingArea", m_TrainingArea, kRequired);
    v("m_MinUsableObject", m_MinUsableObject);
    v("m_MaxUsableObject", m_MaxUsableObject);
  }

 protected:
  void OnCreated() override;

 private:
  int m_HowMuchUsedObject = 0;
  int m_UsableObjectIndex = 3;
};

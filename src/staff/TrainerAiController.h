#pragma once
// TrainerAiController: a hired worker who walks to a customer's training that nobody else coaches
// and speeds it up until it ends, then looks for the next one; idle, it walks back to its home spot.
#include "platform/core/Ref.h"
#include "staff/AiTrainerStates.h"
#include "staff/WalkingWorker.h"

class AiSpeechPopUpHolder;
class TrainingArea;
class TrainingAreaManager;

class TrainerAiController : public WalkingWorker {
 public:
  void FindEmptyTrainingArea();
  void GoIntroTrainingLocation();
  void StartTraining();

  AiTrainerStates ReturnState() const { return m_AiTrainerStates; }
  TrainingArea* ReturnTrainingArea() const { return m_TrainingArea.Get(); }
  float ReturnTrainingSpeed() const { return m_TrainingSpeed; }

  float m_TrainingSpeed = 0.1f;
  float m_TrainingCostumerAnimationSpeed = 0.5f;
  Ref<AiSpeechPopUpHolder> m_AiSpeechPopUpHolder;

  template <class V>
  void Visit(V& v) {
    v("m_TrainingSpeed", m_TrainingSpeed);
    v("m_TrainingCostumerAnimationSpeed", m_TrainingCostumerAnimationSpeed);
    v("m_MeshRender", m_MeshRender);
    v("m_AiSpeechPopUpHolder", m_AiSpeechPopUpHolder, kRequired);
    v("m_UnlockParticals", m_UnlockParticals);
    v("m_Animator", m_Animator);
    v("m_AiMover", m_AiMover);
    v("m_Saveable", m_Saveable);
    v("m_SavingWrapper", m_SavingWrapper, kHandedOut);
  }

 protected:
  void OnFrame() override;
  void FindJobRegistry(Engine& engine) override;
  void ApplyWorkTime(float workTime) override { m_TrainingSpeed = workTime; }

 private:
  bool IsAreaInPlay() const;
  void ReleaseArea();

  Ref<TrainingArea> m_TrainingArea;
  Ref<TrainingAreaManager> m_TrainingAreaManager;
  AiTrainerStates m_AiTrainerStates = AiTrainerStates::FindEmptyTrainingArea;
};

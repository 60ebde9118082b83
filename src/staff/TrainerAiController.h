#pragma once
// TrainerAiController: a hired worker who walks to a customer's training that nobody else coaches
// and speeds it up until it ends, then looks for the next one; idle, it walks back to its home spot.
#include <glm/glm.hpp>

#include "core/ISaveable.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "staff/AiTrainerStates.h"
#include "staff/IWorkerStats.h"
#include "staff/WorkerStats.h"

class AiMover;
class AiSpeechPopUpHolder;
class Animator;
class MeshRenderer;
class SaveableEntity;
class SavingWrapper;
class TrainingArea;
class TrainingAreaManager;

class TrainerAiController : public Component, public IWorkerStats, public ISaveable {
 public:
  void Upgrade() override;
  void ChangeDetails();
  void FindEmptyTrainingArea();
  void GoIntroTrainingLocation();
  void StartTraining();
  bool MovoToTarget();
  void InstianteParticalsChange();
  StateMap CaptureState() override;
  void RestoreState(const StateMap& state) override;

  int ReturnLevelWorker() const { return m_LevelWorker; }
  bool IsPurcharedWorker() const { return m_IsPurcharedWorker; }
  AiTrainerStates ReturnState() const { return m_AiTrainerStates; }
  TrainingArea* ReturnTrainingArea() const { return m_TrainingArea.Get(); }
  SceneObject* ReturnTarget() const { return m_Target.Get(); }
  float ReturnTrainingSpeed() const { return m_TrainingSpeed; }
  glm::vec3 ReturnDefaultMovePosition() const { return m_DefaultMovePosition; }

  float m_TrainingSpeed = 0.1f;
  float m_TrainingCostumerAnimationSpeed = 0.5f;
  Ref<MeshRenderer> m_MeshRender;
  Ref<AiSpeechPopUpHolder> m_AiSpeechPopUpHolder;
  Ref<SceneObject> m_UnlockParticals;
  WorkerStatsPtr m_WorkerStat;
  Ref<Animator> m_Animator;
  Ref<AiMover> m_AiMover;
  Ref<SaveableEntity> m_Saveable;

  template <class V>
  void Visit(V& v) {
    v("m_TrainingSpeed", m_TrainingSpeed);
    v("m_TrainingCostumerAnimationSpeed", m_TrainingCostumerAnimationSpeed);
    v("m_MeshRender", m_MeshRender);
    v("m_AiSpeechPopUpHolder", m_AiSpeechPopUpHolder);
    v("m_UnlockParticals", m_UnlockParticals);
    v("m_Animator", m_Animator);
    v("m_AiMover", m_AiMover);
    v("m_Saveable", m_Saveable);
  }

 protected:
  void OnCreated() override;
  void OnStart() override;
  void OnFrame() override;

 private:
  bool IsAreaInPlay() const;
  void ReleaseArea();

  int m_LevelWorker = 0;
  bool m_IsPurcharedWorker = false;
  Ref<SceneObject> m_Target;
  Ref<TrainingArea> m_TrainingArea;
  Ref<SavingWrapper> m_SavingWrapper;
  Ref<TrainingAreaManager> m_TrainingAreaManager;
  glm::vec3 m_DefaultMovePosition{0};
  AiTrainerStates m_AiTrainerStates = AiTrainerStates::FindEmptyTrainingArea;
};

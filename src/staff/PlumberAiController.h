#pragma once
// PlumberAiController: a hired worker who takes the oldest broken machine no plumber has claimed,
// walks to it, repairs it and starts over; with nothing broken it waits at its home spot.
#include <glm/glm.hpp>

#include "core/ISaveable.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "staff/AiFixingStates.h"
#include "staff/IWorkerStats.h"
#include "staff/WorkerStats.h"

class AiMover;
class Animator;
class FixingArea;
class FixingAreaManager;
class MeshRenderer;
class SaveableEntity;
class SavingWrapper;

class PlumberAiController : public Component, public IWorkerStats, public ISaveable {
 public:
  void Upgrade() override;
  void ChangeDetails();
  // The search step of the waiting state (named as the trainer's is).
  void FindEmptyTrainingArea();
  void GoIntoFixingLocation();
  void StartFixing();
  bool MovoToTarget();
  void InstianteParticalsChange();
  StateMap CaptureState() override;
  void RestoreState(const StateMap& state) override;

  int ReturnLevelWorker() const { return m_LevelWorker; }
  bool IsPurcharedWorker() const { return m_IsPurcharedWorker; }
  AiFixingStates ReturnState() const { return m_AiFixingStates; }
  FixingArea* ReturnBrokenArea() const { return m_BrokenArea.Get(); }
  SceneObject* ReturnTarget() const { return m_Target.Get(); }
  float ReturnFixingSpeed() const { return m_FixingSpeed; }
  glm::vec3 ReturnDefaultMovePosition() const { return m_DefaultMovePosition; }

  float m_FixingSpeed = 1;
  Ref<MeshRenderer> m_MeshRender;
  WorkerStatsPtr m_WorkerStat;
  Ref<SceneObject> m_UnlockParticals;
  Ref<SaveableEntity> m_Saveable;
  Ref<Animator> m_Animator;
  Ref<AiMover> m_AiMover;

  template <class V>
  void Visit(V& v) {
    v("m_FixingSpeed", m_FixingSpeed);
    v("m_MeshRender", m_MeshRender);
    v("m_UnlockParticals", m_UnlockParticals);
    v("m_Saveable", m_Saveable);
    v("m_Animator", m_Animator);
    v("m_AiMover", m_AiMover);
  }

 protected:
  void OnCreated() override;
  void OnStart() override;
  void OnFrame() override;

 private:
  bool IsSpotInPlay() const;

  int m_LevelWorker = 0;
  bool m_IsPurcharedWorker = false;
  Ref<SavingWrapper> m_SavingWrapper;
  Ref<SceneObject> m_Target;
  Ref<FixingArea> m_BrokenArea;
  Ref<FixingAreaManager> m_FixingAreaManager;
  glm::vec3 m_DefaultMovePosition{0};
  AiFixingStates m_AiFixingStates = AiFixingStates::FindBrokenEnvironment;
};

#pragma once
// WalkingWorker: what the hireable workers who walk to their jobs (the plumber, the trainer) share:
// the parts they are wired to, the level and hiring they save, the home spot they go back to, and
// the steps of being hired or raised. Each worker adds its own job loop, finds its own registry of
// jobs and decides what a level's work time sets.
#include <glm/glm.hpp>

#include "core/ISaveable.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "economy/IWorkerStats.h"
#include "staff/WorkerStats.h"

class AiMover;
class Animator;
class Engine;
class MeshRenderer;
class SaveableEntity;
class SavingWrapper;

class WalkingWorker : public Component, public IWorkerStats, public ISaveable {
 public:
  // The first call hires the worker (shows it); every call raises its level and saves it.
  void Upgrade() override;
  // Puts on the look of the current level and takes that level's work time.
  void ChangeDetails();
  // One frame of walking to m_Target: true once arrived (the target is then cleared) or with none.
  bool MovoToTarget();
  void InstianteParticalsChange();
  StateMap CaptureState() override;
  void RestoreState(const StateMap& state) override;

  int ReturnLevelWorker() const override { return m_LevelWorker; }
  bool IsPurcharedWorker() const { return m_IsPurcharedWorker; }
  SceneObject* ReturnTarget() const { return m_Target.Get(); }
  glm::vec3 ReturnDefaultMovePosition() const { return m_DefaultMovePosition; }

  Ref<MeshRenderer> m_MeshRender;
  WorkerStatsPtr m_WorkerStat;
  Ref<SceneObject> m_UnlockParticals;
  Ref<Animator> m_Animator;
  Ref<AiMover> m_AiMover;
  Ref<SaveableEntity> m_Saveable;

 protected:
  void OnCreated() override;
  void OnStart() override;

  // Looks up the registry the worker takes its jobs from, when it is created.
  virtual void FindJobRegistry(Engine& engine) = 0;
  // Takes a level's work time (how fast this worker does its job).
  virtual void ApplyWorkTime(float workTime) = 0;

  // True once the walk towards m_Target has come to a stop, or there is nothing to walk with or to.
  bool HasStoppedAtTarget() const;

  Ref<SceneObject> m_Target;
  glm::vec3 m_DefaultMovePosition{0};

 public:
  Ref<SavingWrapper> m_SavingWrapper;  // the scene's builder hands it the save system

 private:
  int m_LevelWorker = 0;
  bool m_IsPurcharedWorker = false;
};

#pragma once
// Receptionist: a hired worker who serves the reception desk's queue in place of the player. Once
// hired it stays at the desk for the rest of the game; each level changes its look and how long it
// takes per customer.
#include "core/ISaveable.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "economy/IWorkerStats.h"
#include "staff/WorkerStats.h"

class MeshRenderer;
class ParticleEmitter;
class ReceptionDesk;
class SaveableEntity;
class SavingWrapper;

class Receptionist : public Component, public IWorkerStats, public ISaveable {
 public:
  void Upgrade() override;
  void ChangeDetails();
  StateMap CaptureState() override;
  void RestoreState(const StateMap& state) override;

  int ReturnLevelWorker() const override { return m_LevelWorker; }
  bool IsPurcharedWorker() const { return m_IsPurcharedWorker; }
  ReceptionDesk* ReturnReceptionDesk() const { return m_ReceptionDesk.Get(); }

  float m_ClientServiceWaitTime = 3;
  Ref<ParticleEmitter> m_UnlockParticals;
  Ref<MeshRenderer> m_MeshRender;
  WorkerStatsPtr m_WorkerStat;
  Ref<SaveableEntity> m_Saveable;

  template <class V>
  void Visit(V& v) {
    v("m_ClientServiceWaitTime", m_ClientServiceWaitTime);
    v("m_UnlockParticals", m_UnlockParticals, kRequired);
    v("m_MeshRender", m_MeshRender, kRequired);
    v("m_Saveable", m_Saveable);
    v("m_SavingWrapper", m_SavingWrapper, kHandedOut);
  }

 protected:
  void OnCreated() override;
  void OnStart() override;
  void OnFrame() override;

 private:
  // Finds the desk, switches the player's desk zone off and keeps the service bar showing.
  void TakeOverDesk();

  Ref<ReceptionDesk> m_ReceptionDesk;

 public:
  Ref<SavingWrapper> m_SavingWrapper;  // the scene's builder hands it the save system

 private:
  int m_LevelWorker = 0;
  bool m_IsPurcharedWorker = false;
};

#pragma once
// PlumberAiController: a hired worker who takes the oldest broken machine no plumber has claimed,
// walks to it, repairs it and starts over; with nothing broken it waits at its home spot.
#include "platform/core/Ref.h"
#include "staff/AiFixingStates.h"
#include "staff/WalkingWorker.h"

class FixingArea;
class FixingAreaManager;

class PlumberAiController : public WalkingWorker {
 public:
  // The search step of the waiting state (named as the trainer's is).
  void FindEmptyTrainingArea();
  void GoIntoFixingLocation();
  void StartFixing();

  AiFixingStates ReturnState() const { return m_AiFixingStates; }
  FixingArea* ReturnBrokenArea() const { return m_BrokenArea.Get(); }
  float ReturnFixingSpeed() const { return m_FixingSpeed; }

  float m_FixingSpeed = 1;

  template <class V>
  void Visit(V& v) {
    v("m_FixingSpeed", m_FixingSpeed);
    v("m_MeshRender", m_MeshRender);
    v("m_UnlockParticals", m_UnlockParticals);
    v("m_Saveable", m_Saveable);
    v("m_SavingWrapper", m_SavingWrapper, kHandedOut);
    v("m_Animator", m_Animator);
    v("m_AiMover", m_AiMover);
  }

 protected:
  void OnFrame() override;
  void FindJobRegistry(Engine& engine) override;
  void ApplyWorkTime(float workTime) override { m_FixingSpeed = workTime; }

 private:
  bool IsSpotInPlay() const;

  Ref<FixingArea> m_BrokenArea;
  Ref<FixingAreaManager> m_FixingAreaManager;
  AiFixingStates m_AiFixingStates = AiFixingStates::FindBrokenEnvironment;
};

#pragma once
// ReceptionDesk: spawns customers into its queue and serves the first one while someone works the
// desk: the customer pays, is given free training equipment, and the queue moves up.
#include <cstdint>
#include <vector>

#include "economy/LabelEnum.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

class AiCharacterSpawner;
class AiController;
class ClientPayMoney;
class CostumerServiceTimer;
class InteractiveActivitiesManager;
class Label;
class LabelManager;

class ReceptionDesk : public Component {
 public:
  // One frame of service work; whoever works the desk (the player, the receptionist) calls it.
  void ClientService(float maxServiceTime);
  void EnableCostumerServiceTimerImage();
  void DisableCostumerServiceTimerImage();
  void SpawnCLients();
  bool IsFirstClientPaid() const { return m_FirstClientPaid; }

  const std::vector<Ref<AiController>>& ReturnQueue() const { return m_AiControllers; }
  float ReturnClientServiceTime() const { return m_ClientServiceTime; }
  bool IsSpawning() const { return m_IsActiveClientCoroutineWork; }
  CostumerServiceTimer* ReturnServiceTimer() const { return m_CostumerServiceTimer.Get(); }

  std::vector<Ref<SceneObject>> m_WaitingPositions;
  int32_t m_GymCost = 5;
  float m_ClientSpawnTime = 3;
  Ref<ClientPayMoney> m_ClientPayMoney;
  LabelEnum m_LabelEnum = LabelEnum::ReceptionBarLabel;
  Ref<SceneObject> m_LabelPosition;
  // Handed out by the scene's builder: the pool the customers come from, the gym's machines, the
  // labels over the gym.
  Ref<AiCharacterSpawner> m_AiCharacterSpawner;
  Ref<InteractiveActivitiesManager> m_InteractiveActivitiesManager;
  Ref<LabelManager> m_LabelManager;

  template <class V>
  void Visit(V& v) {
    v("m_WaitingPositions", m_WaitingPositions);
    v("m_GymCost", m_GymCost);
    v("m_ClientSpawnTime", m_ClientSpawnTime);
    v("m_LabelManager", m_LabelManager, kHandedOut);
    v("m_ClientPayMoney", m_ClientPayMoney, kRequired);
    v("m_LabelEnum", m_LabelEnum);
    v("m_LabelPosition", m_LabelPosition, kRequired);
  }

 protected:
  void OnCreated() override;

 private:
  Routine ActivateClients();
  void Serve(AiController& customer);
  void MoveQueueUp();
  size_t Capacity() const { return m_WaitingPositions.size(); }

  std::vector<Ref<AiController>> m_AiControllers;
  float m_ClientServiceTime = 0;
  bool m_IsActiveClientCoroutineWork = false;
  bool m_FirstClientPaid = false;
  Ref<Label> m_Label;
  Ref<CostumerServiceTimer> m_CostumerServiceTimer;
};

/*
 * A timed routine fills the queue up to the number of waiting positions, while per-frame service
 * calls collect time for the customer at the front. Once that time reaches the limit, the customer
 * pays, takes a free machine and leaves the queue, and the others move up. The flag
 * m_IsActiveClientCoroutineWork links the two halves: service starts a new spawn routine only when
 * the last one has ended.
 */
#include "customers/ReceptionDesk.h"

#include <algorithm>

#include "audio/The.h"
#include "customers/AiCharacterSpawner.h"
#include "customers/AiController.h"
#include "customers/ClientPayMoney.h"
#include "customers/CostumerServiceTimer.h"
#include "customers/InteractiveActivitiesManager.h"
#include "customers/InteractiveEnvironment.h"
#include "economy/Label.h"
#include "economy/LabelManager.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace {
// Each served customer pays two bundles of the gym's price.
constexpr int kBundlesPerVisit = 2;
}

void ReceptionDesk::OnCreated() {
  m_AiControllers.clear();
  StartRoutine(ActivateClients());
  m_Label = m_LabelManager->ReturnLabel(m_LabelEnum);
  if (Label* label = m_Label.Get()) {
    label->GetTransform().SetPosition(m_LabelPosition->GetTransform().Position());
    m_CostumerServiceTimer = label->GetComponent<CostumerServiceTimer>();
    label->Object().SetActive(false);
  }
}

void ReceptionDesk::SpawnCLients() { StartRoutine(ActivateClients()); }

Routine ReceptionDesk::ActivateClients() {
  m_IsActiveClientCoroutineWork = true;
  while (m_AiControllers.size() < Capacity()) {
    co_await WaitRealtime{m_ClientSpawnTime};
    AiCharacterSpawner* spawner = m_AiCharacterSpawner.Get();
    AiController* customer = spawner ? spawner->SpawnAiCharacter() : nullptr;
    if (!customer) break;  // no pool to take from: nothing more can come in
    spawner->OnTakeAiCharacterFromPool(*customer);
    m_AiControllers.emplace_back(customer);
    const size_t place = m_AiControllers.size() - 1;
    // The queue was measured before the wait and may have grown since, so the index is held to the
    // last position. With no positions the loop is never entered, so the subtraction cannot wrap
    // below zero.
    customer->SetTarget(m_WaitingPositions[std::min(place, Capacity() - 1)].Get());
  }
  // A break also ends up here, so the next completed service tries to spawn again.
  m_IsActiveClientCoroutineWork = false;
}

void ReceptionDesk::ClientService(float maxServiceTime) {
  // Customers gone from play (a broken level) leave the queue rather than block it.
  std::erase_if(m_AiControllers, [](const Ref<AiController>& c) { return !c; });
  if (m_AiControllers.empty()) return;
  AiController* first = m_AiControllers.front().Get();
  // No time is collected while the front customer still has a target, such as the one SetTarget
  // gives on joining or moving up.
  if (!first->IsTargetNull()) return;
  if (!m_InteractiveActivitiesManager) return;
  InteractiveEnvironment* equipment = m_InteractiveActivitiesManager->ReturnInteractiveObject(EnvironmentType::Trainers);
  // With no free machine the collected time is kept, and service goes on from there later.
  if (!equipment) return;
  // The test comes before the addition: with a limit of 2 and frames of 0.5, four calls collect
  // the time and the fifth completes the service.
  if (m_ClientServiceTime >= maxServiceTime) {
    m_FirstClientPaid = true;
    if (ClientPayMoney* pile = m_ClientPayMoney.Get()) pile->ClientPay(m_GymCost, kBundlesPerVisit);
    // This marks the machine as in use, so the next lookup passes over it.
    equipment->EnvironmentUsingStarts(first);
    first->SetInteractiveObject(*equipment);
    // The served customer must be gone before the queue moves up, because a customer's index is
    // also its waiting position.
    m_AiControllers.erase(m_AiControllers.begin());
    MoveQueueUp();
    m_ClientServiceTime = 0;
    if (CostumerServiceTimer* bar = m_CostumerServiceTimer.Get()) bar->ResetFillAmountImage();
    if (!m_IsActiveClientCoroutineWork) SpawnCLients();
    return;
  }
  if (CostumerServiceTimer* bar = m_CostumerServiceTimer.Get())
    bar->IncreaseTimerFillAmount(maxServiceTime > 0 ? m_ClientServiceTime / maxServiceTime : 1);
  m_ClientServiceTime += Time::DeltaTime();
}

void ReceptionDesk::MoveQueueUp() {
  for (size_t i = 0; i < m_AiControllers.size() && i < Capacity(); ++i)
    if (AiController* c = m_AiControllers[i].Get()) c->SetTarget(m_WaitingPositions[i].Get());
}

void ReceptionDesk::EnableCostumerServiceTimerImage() {
  if (CostumerServiceTimer* bar = m_CostumerServiceTimer.Get()) bar->EnableDisableObject(true);
  The::Play(&Sounds::customerServiceTimerStart);
}

void ReceptionDesk::DisableCostumerServiceTimerImage() {
  if (CostumerServiceTimer* bar = m_CostumerServiceTimer.Get()) bar->EnableDisableObject(false);
  The::Play(&Sounds::customerServiceTimerStop);
}

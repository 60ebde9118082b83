/*
 * Keeps two running counts and writes them to the panel as they change. While enabled it listens
 * to the environments' shared events for free places and to the door's events for people;
 * disabling drops all four subscriptions.
 */
#include "customers/TvPanelManager.h"

#include "customers/InteractiveEnvironment.h"
#include "platform/ui/Widgets.h"

void TvPanelManager::OnEnabled() {
  // Mind the signs: the usable event takes a free place away and the not-usable event gives one
  // back.
  m_OnUsable = InteractiveEnvironment::OnUsableEnvironment.Subscribe([this] { ChangeFreePlaces(-1); });
  m_OnNotUsable = InteractiveEnvironment::OnNotUsableEnvironment.Subscribe([this] { ChangeFreePlaces(+1); });
  // The door events are optional here, but they are read only at this moment, so wiring them later
  // has no effect until the next enable.
  if (m_OnComingIntoGym) m_OnComing = m_OnComingIntoGym->Subscribe([this] { PeopleComeIn(); });
  if (m_OnLeavingGym) m_OnLeaving = m_OnLeavingGym->Subscribe([this] { PeopleLeave(); });
}

void TvPanelManager::OnDisabled() {
  m_OnUsable.Reset();
  m_OnNotUsable.Reset();
  m_OnComing.Reset();
  m_OnLeaving.Reset();
}

void TvPanelManager::ChangePeople(int by) {
  m_PeopleIndex += by;
  m_PeopleText->text = std::to_string(m_PeopleIndex);
}

void TvPanelManager::ChangeFreePlaces(int by) {
  m_FreeTrainingSpotIndex += by;
  const bool free = m_FreeTrainingSpotIndex != 0;
  m_FreeTrainingSpotText->text = std::to_string(m_FreeTrainingSpotIndex);
  m_FreeTrainingSpotText->color = free ? m_HantelTextColorGreen : m_HantelTextColorRed;
  m_HantelImage->sprite = free ? m_HantelGreen : m_HantelRed;
}

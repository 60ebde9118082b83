/*
 * The coaching timer and the money call share one slot, m_SpeechSelected: the timer waits while
 * the slot is taken, whereas the money call clears it first.
 */
#pragma once
// SpeechPopUpHolder: the player's speech bubbles — a random one now and then while coaching, and a
// money bubble after many pickups.
#include <glm/glm.hpp>
#include <vector>

#include "economy/IMoneyPickUpPopUp.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class SpeechPopUpHolder : public Component, public IMoneyPickUpPopUp {
 public:
  // One step of the coaching-bubble timer.
  void ActivatePopUp();
  void ResetTimer();
  // Draws a new waiting time only; the elapsed time and a bubble on show are left as they are.
  void ResetPopUp();
  void ActivateMoneyPickUPPOpUp() override;
  void PopUpFollowPlayer(glm::vec3 position);
  // Also switches the selected bubble on, and does nothing when none is selected.
  void ChangePositionPOpUp(glm::vec3 position);
  void DiActivatePOpUp();

  SceneObject* ReturnSpeechSelected() const { return m_SpeechSelected.Get(); }
  float ReturnTime() const { return m_Time; }
  float ReturnMaxTime() const { return m_MaxTime; }

  std::vector<Ref<SceneObject>> m_SpeechPopUps;
  float m_SpeechPopUpMinTime = 2;
  float m_SpeechPopUpMaxTime = 4;
  // Added to the character's position without any rotation, so the bubble stays overhead whichever
  // way the character faces.
  glm::vec3 m_Offset{0, 2.6f, 0};
  Ref<SceneObject> m_MoneyPickUpPopUp;

  template <class V>
  void Visit(V& v) {
    v("m_SpeechPopUps", m_SpeechPopUps);
    v("m_SpeechPopUpMinTime", m_SpeechPopUpMinTime);
    v("m_SpeechPopUpMaxTime", m_SpeechPopUpMaxTime);
    v("m_Offset", m_Offset);
    v("m_MoneyPickUpPopUp", m_MoneyPickUpPopUp, kRequired);
  }

 protected:
  void OnCreated() override;
  void OnFrame() override;

 private:
  void Show(SceneObject& bubble);
  glm::vec3 CharacterPosition() const;

  float m_MaxTime = 0;
  float m_Time = 0;
  // Null means that no bubble is up, which is what lets the coaching timer run.
  Ref<SceneObject> m_SpeechSelected;
};

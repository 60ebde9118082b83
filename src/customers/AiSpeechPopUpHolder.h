/*
 * Keeps two lists of bubbles and the one bubble currently selected. Arrivals and training draw
 * from the first list, departures from the second. A caller that wants the bubble to move with the
 * character has to keep passing positions to PopUpFollowPlayer.
 */
#pragma once
// AiSpeechPopUpHolder: the speech bubbles over a customer or a worker — a greeting, a farewell, a
// coaching bubble.
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class AiSpeechPopUpHolder : public Component {
 public:
  void ComeIntoGymSpeechPopUp(float startDelay, float endDelay);
  void LeaveGymSpeechPopUp(float startDelay, float endDelay);
  void StartTrainingSpeechPopUp(float startDelay);
  void EndTrainingSpeechPopUp(float endDelay);
  void PopUpFollowPlayer(glm::vec3 position);
  void ChangePositionPOpUp(glm::vec3 position);
  void DiActivatePOpUp();

  SceneObject* ReturnSpeechSelected() const { return m_SpeechSelected.Get(); }

  std::vector<Ref<SceneObject>> m_IntoGymSpeechPopUps;
  std::vector<Ref<SceneObject>> m_LeaveGymSpeechPopUps;
  // Added to the character's position, so a character at (1, 0, 3) has its bubble at (1, 2.6, 3).
  glm::vec3 m_Offset{0, 2.6f, 0};

  template <class V>
  void Visit(V& v) {
    v("m_IntoGymSpeechPopUps", m_IntoGymSpeechPopUps);
    v("m_LeaveGymSpeechPopUps", m_LeaveGymSpeechPopUps);
    v("m_Offset", m_Offset);
  }

 private:
  SceneObject* Show(const std::vector<Ref<SceneObject>>& bubbles);
  void ShowForAWhile(const std::vector<Ref<SceneObject>>& bubbles, float startDelay, float endDelay);
  void Hide(SceneObject& bubble);
  glm::vec3 CharacterPosition() const;

  // Empty when no bubble is selected; a newer bubble takes the place of the older one.
  Ref<SceneObject> m_SpeechSelected;
};

/*
 * Holds the boost values and the state of one coaching session, which the trigger handlers drive.
 * The area is remembered after the player leaves, so IsAddingSpeed, not the area, tells whether
 * help is being given.
 */
#pragma once
// ClientTrainer: the player coaching a customer — standing in a training zone speeds the training.
#include "economy/IPlayerMover.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Animator;
class SpeechPopUpHolder;
class TrainingArea;

class ClientTrainer : public Component {
 public:
  static constexpr float kInterstitialDelay = 1;

  bool IsAddingSpeed() const { return m_AddSpeed; }
  TrainingArea* ReturnTrainingArea() const { return m_TrainingArea.Get(); }

  // Both amounts are passed once to raise the speed and once to lower it, so they must not change
  // while a boost is active.
  float m_ClientTrainingSpeed = 0.15f;
  float m_ClientAnimationTrainingSpeed = 1;
  Ref<Animator> m_Animator;
  Ref<SpeechPopUpHolder> m_SpeechPopUpHolder;

  template <class V>
  void Visit(V& v) {
    v("m_ClientTrainingSpeed", m_ClientTrainingSpeed);
    v("m_ClientAnimationTrainingSpeed", m_ClientAnimationTrainingSpeed);
    v("m_Animator", m_Animator, kRequired);
    v("m_SpeechPopUpHolder", m_SpeechPopUpHolder, kRequired);
  }

 protected:
  void OnCreated() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void OnDisabled() override;

 private:
  void DisableTraining();
  void SetTrainingAnimation(bool on);

  // May be empty when neither the object nor its parents have a mover.
  Ref<IPlayerMover> m_Mover;
  Ref<TrainingArea> m_TrainingArea;
  bool m_AddSpeed = false;
};

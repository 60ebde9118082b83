/*
 * Declares the player's repair component, which works through its required animator, mover and
 * wrench references and remembers the spot it touches.
 */
#pragma once
// Fixing: the player repairing broken equipment by standing on its repair spot.
#include "economy/IPlayerMover.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Animator;
class FixingArea;
class FixingWrenchActivation;

class Fixing : public Component {
 public:
  static constexpr float kInterstitialDelay = 1;

  // The last spot touched; leaving it does not clear this.
  FixingArea* ReturnFixingArea() const { return m_FixingArea.Get(); }

  Ref<Animator> m_Animator;
  Ref<IPlayerMover> m_Mover;
  Ref<FixingWrenchActivation> m_FixingWrenchActivation;
  // Multiplies frame time: at 1.3 a spot with a maximum of 3 fills in about 2.3 seconds.
  float m_FixingSpeed = 1.3f;

  template <class V>
  void Visit(V& v) {
    v("m_Animator", m_Animator, kRequired);
    v("m_Mover", m_Mover, kRequired);
    v("m_FixingWrenchActivation", m_FixingWrenchActivation, kRequired);
    v("m_FixingSpeed", m_FixingSpeed);
  }

 protected:
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  void Wrench(bool shown);
  void SetFixingAnimation(bool on);

  Ref<FixingArea> m_FixingArea;
};

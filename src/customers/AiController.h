/*
 * Holds what one customer carries from frame to frame: the current state, the target to walk to,
 * the equipment in use and the leaving flag. These stay private and are read through the Return
 * methods, while the references to the customer's other components are public. OnFrame is the hook
 * for per-frame work, and the private list has a method for most of the states. A target is a Ref,
 * so an empty one is a normal condition and not an error.
 */
#pragma once
// AiController: a customer's visit as a state machine — queue at the desk, walk to the equipment,
// train, maybe shower, walk out and go back to the pool.
#include "customers/AiControllerStates.h"
#include "platform/anim/AnimatorOverrideSet.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Activities;
class AiMover;
class AiSpeechPopUpHolder;
class Animator;
class CostumerChangeSkin;
class FatController;
class InteractiveActivitiesManager;
class InteractiveEnvironment;
class NavAgent;
class ShowerActivitie;

class AiController : public Component {
 public:
  static constexpr float kWalkInSpeed = 2;
  static constexpr float kWalkOnSpeed = 3;
  static constexpr float kEndAnimationSpeed = 5;

  void OnActivateObject(SceneObject& spawnPoint);
  void SetInteractiveObject(InteractiveEnvironment& equipment);
  // Null is accepted and simply leaves the customer without a target, which IsTargetNull then
  // reports.
  void SetTarget(SceneObject* target) { m_Target = target; }
  bool IsTargetNull() const { return !m_Target; }
  void EndActivitie();
  bool ReturnIsleavingGym() const { return m_IsLeavingGym; }
  Animator* ReturnAnimator() const { return m_Animator.Get(); }
  void IncreaseAnimationSpeed(float speed);
  void ResetAnimationSpeed();
  void LeaveOrStartAnotherActivitieAnimator();

  // The two pointer getters below can return null, so a caller has to test the result before using
  // it.
  AiControllerStates ReturnState() const { return m_AiControllerStates; }
  SceneObject* ReturnTarget() const { return m_Target.Get(); }
  InteractiveEnvironment* ReturnInteractiveActivitie() const { return m_InteractiveActivitie.Get(); }

  Ref<AiMover> m_Mover;
  Ref<Activities> m_Activities;
  Ref<FatController> m_FatController;
  Ref<ShowerActivitie> m_ShoverActivitie;
  OverrideSetPtr m_DefaultAnimationOverrideController;
  Ref<AiSpeechPopUpHolder> m_AiSpeechPopUpHolder;
  Ref<CostumerChangeSkin> m_CostumerChangeSkin;
  // AiMover has its own NavAgent reference and switches that agent off for the last unit before a
  // spot, so a disabled agent does not by itself mean that the walk is over.
  Ref<NavAgent> m_NavMeshAgent;
  Ref<Animator> m_Animator;
  // The gym's machines, handed over by the scene's builder or by the spawner that makes the customer.
  Ref<InteractiveActivitiesManager> m_InteractiveActivitiesManager;

  // The visitor is given the component references only. The state, target and equipment are left
  // out, and so are m_InteractiveActivitiesManager and m_DefaultAnimationOverrideController, which
  // therefore have to be set by other means.
  template <class V>
  void Visit(V& v) {
    v("m_Mover", m_Mover);
    v("m_Activities", m_Activities);
    v("m_FatController", m_FatController);
    v("m_ShoverActivitie", m_ShoverActivitie);
    v("m_AiSpeechPopUpHolder", m_AiSpeechPopUpHolder);
    v("m_CostumerChangeSkin", m_CostumerChangeSkin);
    v("m_NavMeshAgent", m_NavMeshAgent);
    v("m_Animator", m_Animator);
  }

 protected:
  void OnFrame() override;

 private:
  bool MovoToTarget();
  void EnterGymState();
  void StartActivitieState();
  void WaitUnusuableObjectFixState();
  void LoopActivitieState();
  void LeaveGymState();
  void StartActivity(InteractiveEnvironment& equipment);
  void GoTo(InteractiveEnvironment& equipment);
  void HeadForTheExit();
  void OnDisableObject();
  void FollowBubble();
  void EnableAgent(float speed);

  Ref<SceneObject> m_Target;
  Ref<InteractiveEnvironment> m_InteractiveActivitie;
  Ref<SceneObject> m_LeaveStorePosition;
  bool m_IsLeavingGym = false;
  // A new controller starts in the first state of the visit, with no target, no equipment and the
  // leaving flag down.
  AiControllerStates m_AiControllerStates = AiControllerStates::EnterGym;
};

/*
 * Drives one customer's visit as a state machine stepped once a frame: walk in, wait for or use
 * the equipment, end the activity, then go on to another one or out. SetInteractiveObject starts
 * the walk to a machine. The loop state ends by itself only for a shower; other equipment waits
 * for a call to EndActivitie. After that the frame step does nothing until
 * LeaveOrStartAnotherActivitieAnimator chooses the next target. Reaching the exit deactivates the
 * object and resets the state for the next OnActivateObject.
 */
#include "customers/AiController.h"

#include "audio/The.h"
#include "customers/Activities.h"
#include "customers/AiMover.h"
#include "customers/AiSpeechPopUpHolder.h"
#include "customers/CostumerChangeSkin.h"
#include "customers/FatController.h"
#include "customers/InteractiveActivitiesManager.h"
#include "customers/InteractiveEnvironment.h"
#include "customers/ShowerActivitie.h"
#include "platform/anim/Animator.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavAgent.h"

namespace {
// Above this draw a customer says something as it comes in or leaves: about one in five.
constexpr float kChatty = 0.8f;
constexpr float kBubbleEndDelay = 4;

bool IsShower(const InteractiveEnvironment& e) { return e.ReturnObjectTypeName() == InteractiveObjectEnum::Shower; }
}  // namespace

void AiController::OnActivateObject(SceneObject& spawnPoint) {
  // The agent stays off while the customer is moved, and comes back on only when it stands at the
  // spawn point and its object is active.
  if (NavAgent* agent = m_NavMeshAgent.Get()) agent->SetEnabled(false);
  GetTransform().SetPosition(spawnPoint.GetTransform().Position());
  // The spawn point is also the exit that HeadForTheExit walks back to.
  m_LeaveStorePosition = &spawnPoint;
  if (CostumerChangeSkin* skin = m_CostumerChangeSkin.Get()) skin->ChangeSkin();
  Object().SetActive(true);
  if (NavAgent* agent = m_NavMeshAgent.Get()) agent->speed = kWalkInSpeed;
  if (Animator* a = m_Animator.Get()) a->SetOverrideSet(m_DefaultAnimationOverrideController);
  if (NavAgent* agent = m_NavMeshAgent.Get()) agent->SetEnabled(true);
  if (Random::Value() > kChatty)
    if (AiSpeechPopUpHolder* bubbles = m_AiSpeechPopUpHolder.Get())
      bubbles->ComeIntoGymSpeechPopUp(Random::Range(2.0f, 3.0f), kBubbleEndDelay);
  m_IsLeavingGym = false;
}

// Unlike GoTo, this neither calls EnvironmentUsingStarts nor looks at whether the equipment is
// usable; StartActivitieState checks the latter on arrival.
void AiController::SetInteractiveObject(InteractiveEnvironment& equipment) {
  m_InteractiveActivitie = &equipment;
  m_Target = equipment.ReturnInteractivePosition();
  m_AiControllerStates = AiControllerStates::StartActivitie;
}

void AiController::OnFrame() {
  switch (m_AiControllerStates) {
    case AiControllerStates::EnterGym: EnterGymState(); break;
    case AiControllerStates::WaitUnusuableObjectFix: WaitUnusuableObjectFixState(); break;
    case AiControllerStates::StartActivitie: StartActivitieState(); break;
    case AiControllerStates::LoopActivitie: LoopActivitieState(); break;
    case AiControllerStates::EndActivitie: break;  // the end animation decides what comes next
    case AiControllerStates::LeaveGym: LeaveGymState(); break;
  }
}

bool AiController::MovoToTarget() { return AiMover::WalkToTarget(m_Mover.Get(), GetTransform(), m_Target); }

// Nothing in this state ends it: the customer heads for m_Target and stays in it until
// SetInteractiveObject is called.
void AiController::EnterGymState() {
  MovoToTarget();
  FollowBubble();
}

void AiController::StartActivitieState() {
  if (!MovoToTarget()) return;
  InteractiveEnvironment* equipment = m_InteractiveActivitie.Get();
  if (!equipment) {
    // The equipment is gone (a broken level); the visit ends rather than hanging.
    HeadForTheExit();
    return;
  }
  // Usability is checked on arrival, since it can change during the walk. A customer sent to the
  // waiting spot comes back through StartActivitie and is checked here again.
  if (equipment->IsItemUnusuable()) {
    m_Target = equipment->ReturnWaitingForUnusablePositionFix();
    m_AiControllerStates = AiControllerStates::WaitUnusuableObjectFix;
    return;
  }
  StartActivity(*equipment);
  m_AiControllerStates = AiControllerStates::LoopActivitie;
}

void AiController::WaitUnusuableObjectFixState() {
  MovoToTarget();
  InteractiveEnvironment* equipment = m_InteractiveActivitie.Get();
  if (!equipment) {
    HeadForTheExit();
    return;
  }
  // This is asked each frame, even before the waiting spot is reached, so a repair turns the
  // customer towards the equipment at once.
  if (equipment->IsItemUnusuable()) return;
  m_Target = equipment->ReturnInteractivePosition();
  m_AiControllerStates = AiControllerStates::StartActivitie;
}

void AiController::LoopActivitieState() {
  InteractiveEnvironment* equipment = m_InteractiveActivitie.Get();
  if (!equipment || equipment->ReturnObjectType() == EnvironmentType::Trainers || !IsShower(*equipment)) return;
  ShowerActivitie* stay = m_ShoverActivitie.Get();
  // Without a ShowerActivitie there is no time to wait for, and the stay ends on the first frame
  // of the loop.
  if (stay && !stay->IsTimePassedInShower(*equipment)) return;
  // The stay is over: the loops go back to their normal pace for whoever comes next.
  if (stay) stay->ResetAnimationSpeed(*equipment);
  equipment->EnvironmentUsingFinish();
  EndActivitie();
}

void AiController::LeaveGymState() {
  FollowBubble();
  if (MovoToTarget()) OnDisableObject();
}

void AiController::StartActivity(InteractiveEnvironment& equipment) {
  // The override set goes in before the trigger, so the start animation is the one for this
  // equipment.
  if (Activities* a = m_Activities.Get()) a->OverrideAnimations(equipment.ReturnObjectTypeName());
  if (IsShower(equipment))
    if (ShowerActivitie* stay = m_ShoverActivitie.Get()) stay->StartStay();
  if (Animator* a = m_Animator.Get()) a->SetTrigger("StartActivitie");
  if (Animator* a = equipment.ReturnAnimator()) a->SetTrigger("StartActivitie");
  // The agent is off during the activity, so whatever sends the customer walking afterwards must
  // call EnableAgent first, or its agent stays off.
  if (NavAgent* agent = m_NavMeshAgent.Get()) agent->SetEnabled(false);
}

void AiController::EndActivitie() {
  InteractiveEnvironment* equipment = m_InteractiveActivitie.Get();
  if (Animator* a = m_Animator.Get()) a->SetTrigger("EndActivitie");
  if (Animator* a = equipment ? equipment->ReturnAnimator() : nullptr) a->SetTrigger("EndActivitie");
  // The end animations of other equipment run at kEndAnimationSpeed, customer and machine
  // together; a shower keeps its present pace.
  if (!equipment || !IsShower(*equipment)) IncreaseAnimationSpeed(kEndAnimationSpeed);
  if (FatController* fat = m_FatController.Get()) fat->DicreaseFat();
  m_AiControllerStates = AiControllerStates::EndActivitie;
  The::Play3D(&Sounds::smokePuff, GetTransform().Position());
}

// Sets the speed rather than adding to it, on the customer and on the equipment it currently
// holds, so that the two animators stay in step. A value of 1 is the normal pace.
void AiController::IncreaseAnimationSpeed(float speed) {
  if (Animator* a = m_Animator.Get()) a->speed = speed;
  if (InteractiveEnvironment* e = m_InteractiveActivitie.Get())
    if (Animator* a = e->ReturnAnimator()) a->speed = speed;
}

void AiController::ResetAnimationSpeed() { IncreaseAnimationSpeed(1); }

void AiController::LeaveOrStartAnotherActivitieAnimator() {
  // Only the customer that has just ended an activity decides; a stray call changes nothing.
  if (m_AiControllerStates != AiControllerStates::EndActivitie) return;
  if (Animator* a = m_Animator.Get()) a->speed = 1;
  InteractiveEnvironment* finished = m_InteractiveActivitie.Get();
  // Equipment of the Trainers type leads on to an additional activity if the manager returns one.
  // Anything else, or no such activity, leads to the exit.
  if (finished && finished->ReturnObjectType() == EnvironmentType::Trainers) {
    EnableAgent(kWalkOnSpeed);
    m_InteractiveActivitie = nullptr;
    InteractiveEnvironment* shower = m_InteractiveActivitiesManager
        ? m_InteractiveActivitiesManager->ReturnInteractiveObject(EnvironmentType::AdditionalActivities)
        : nullptr;
    if (shower) {
      GoTo(*shower);
      return;
    }
  }
  HeadForTheExit();
}

void AiController::GoTo(InteractiveEnvironment& equipment) {
  // The equipment is told of the customer before its condition is looked at, so one that has to
  // wait for a repair has already been announced.
  equipment.EnvironmentUsingStarts(this);
  m_InteractiveActivitie = &equipment;
  if (equipment.IsItemUnusuable()) {
    m_Target = equipment.ReturnWaitingForUnusablePositionFix();
    m_AiControllerStates = AiControllerStates::WaitUnusuableObjectFix;
  } else {
    m_Target = equipment.ReturnInteractivePosition();
    m_AiControllerStates = AiControllerStates::StartActivitie;
  }
}

// Serves both a finished activity and equipment that has vanished. The agent is switched on in
// either case, because after an activity it is off.
void AiController::HeadForTheExit() {
  m_Target = m_LeaveStorePosition;
  EnableAgent(kWalkOnSpeed);
  m_IsLeavingGym = true;
  if (Random::Value() > kChatty)
    if (AiSpeechPopUpHolder* bubbles = m_AiSpeechPopUpHolder.Get())
      bubbles->LeaveGymSpeechPopUp(Random::Range(0.0f, 2.0f), kBubbleEndDelay);
  m_AiControllerStates = AiControllerStates::LeaveGym;
}

// Being inactive is what makes the customer free in the spawner's pool. The state must go back to
// EnterGym, or the next visit would begin in LeaveGym, already on its way out.
void AiController::OnDisableObject() {
  Object().SetActive(false);
  if (FatController* fat = m_FatController.Get()) fat->ResetFat();
  if (NavAgent* agent = m_NavMeshAgent.Get()) agent->SetEnabled(false);
  m_AiControllerStates = AiControllerStates::EnterGym;
}

void AiController::FollowBubble() {
  if (AiSpeechPopUpHolder* bubbles = m_AiSpeechPopUpHolder.Get()) bubbles->PopUpFollowPlayer(GetTransform().Position());
}

void AiController::EnableAgent(float speed) {
  if (NavAgent* agent = m_NavMeshAgent.Get()) {
    agent->SetEnabled(true);
    agent->speed = speed;
  }
}

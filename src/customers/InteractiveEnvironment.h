#pragma once
// InteractiveEnvironment: a piece of gym equipment — where a customer uses it, where it waits while
// the piece is broken, its kind, and whether it is occupied or broken.
#include "customers/EnvironmentType.h"
#include "customers/InteractiveObjectEnum.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

class AiController;
class Animator;

class InteractiveEnvironment : public Component {
 public:
  void EnvironmentUsingStarts(AiController* customer);
  void EnvironmentUsingFinish();
  // true: broken; false: repaired.
  void ItemUsuable(bool broken);

  SceneObject* ReturnInteractivePosition() const { return m_StartInteractivePosition.Get(); }
  SceneObject* ReturnWaitingForUnusablePositionFix() const { return m_WaitingPositionForUnusuableObject.Get(); }
  bool IsUsingEnvironment() const { return m_IsUsed; }
  bool IsItemUnusuable() const { return m_IsItemUnusable; }
  Animator* ReturnAnimator() const { return m_Animator.Get(); }
  InteractiveObjectEnum ReturnObjectTypeName() const { return m_InteractiveObjectName; }
  EnvironmentType ReturnObjectType() const { return m_EnvironmentType; }
  AiController* ReturnAiController() const { return m_Aicontroller.Get(); }

  // A piece came into play; a training place was taken; a training place became free.
  static inline Event<InteractiveEnvironment&> OnInteractiveEnvironmentActive;
  static inline Event<> OnUsableEnvironment;
  static inline Event<> OnNotUsableEnvironment;

  Ref<SceneObject> m_StartInteractivePosition;
  Ref<SceneObject> m_WaitingPositionForUnusuableObject;
  Ref<Animator> m_Animator;
  InteractiveObjectEnum m_InteractiveObjectName = InteractiveObjectEnum::WeightBar_Bench;
  EnvironmentType m_EnvironmentType = EnvironmentType::Trainers;

  template <class V>
  void Visit(V& v) {
    v("m_StartInteractivePosition", m_StartInteractivePosition, kRequired);
    v("m_WaitingPositionForUnusuableObject", m_WaitingPositionForUnusuableObject, kRequired);
    v("m_Animator", m_Animator, kRequired);
    v("m_InteractiveObjectName", m_InteractiveObjectName);
    v("m_EnvironmentType", m_EnvironmentType);
  }

 protected:
  void OnCreated() override;
  void OnStart() override;

 private:
  bool CountsAsTrainingPlace() const { return m_InteractiveObjectName != InteractiveObjectEnum::Shower; }

  bool m_IsUsed = false;
  bool m_IsItemUnusable = false;
  Ref<AiController> m_Aicontroller;
};

/*
 * A session is steered by three things: the collected time, the speed at which it grows, and two
 * flags telling who is helping. The flags and the speed are set by separate calls, so a coach who
 * arrives or leaves has to change both.
 */
#pragma once
// TrainingArea: the training zone of one piece of equipment — active while a customer trains there;
// its progress runs slowly alone and faster while the player or the trainer coaches.
#include <vector>

#include "economy/LabelEnum.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

class CostumerServiceTimer;
class CostumerTips;
class InteractiveEnvironment;
class Label;
class LabelManager;
class ParticleEmitter;
class TrainingLabel;

class TrainingArea : public Component {
 public:
  // The pace with nobody coaching, and the lowest that DicreaseSpeed allows.
  static constexpr float kBaseSpeed = 0.05f;

  void StartTraining();
  // Ends a running session whether or not it is complete, and does nothing if none is running.
  void EndTraining();
  // True once the training is complete.
  bool IsTraining() const { return m_TrainingTime >= m_MaxTrainingTime; }
  void IncreaseSpeed(float speed, float animationSpeed);
  void DicreaseSpeed(float speed, float animationSpeed);
  void LoopAnimationSpeed(float value);
  void CancelAnimationAndTimeTrainingSpeed();
  // Reaches the animators only; m_TrainingAnimationSpeed keeps its value and is applied again at
  // the next start or change of speed.
  void CancelAnimationLoopSpeed() { LoopAnimationSpeed(1); }
  void AiTrainerHelpsTraining() { m_IsAiTrainerCome = true; }
  void AiTrainerStopHelpTraining() { m_IsAiTrainerCome = false; }
  // True while a trainer is already helping, so an area still open to one answers false.
  bool IsNeededAiTrainer() const { return m_IsAiTrainerCome; }
  // Besides its effect on the tip, a true value keeps a complete session from ending by itself.
  void PlayerTrainerHelpsTraining(bool helping) { m_IsPlayerTrainerCome = helping; }
  bool IsPlayerTrainerCome() const { return m_IsPlayerTrainerCome; }
  // Turns true when the first session ends and stays true.
  bool IsFirstClientEndTraining() const { return m_FirstClient; }
  SceneObject* ReturnAiTrainerMovePosition() const;

  float ReturnTrainingTime() const { return m_TrainingTime; }
  float ReturnTrainingSpeed() const { return m_TrainingSpeed; }
  float ReturnTrainingAnimationSpeed() const { return m_TrainingAnimationSpeed; }
  InteractiveEnvironment* ReturnInteractiveEnvironment() const { return m_InteractiveEnvironment.Get(); }
  Label* ReturnLabel() const { return m_Label.Get(); }

  static inline Event<TrainingArea&> m_OnActiveTrainingArea;
  // Raised before the tip and before the customer is released, so subscribers can still find the
  // customer through the equipment.
  static inline Event<TrainingArea&> m_OnDisableTrainingArea;

  // Counted in training time, not on the clock: 3 takes 60 seconds at the base speed of 0.05, and
  // 3 seconds at a speed of 1.
  float m_MaxTrainingTime = 3;
  // Has to be set before OnCreated, which takes it as the floor; coaching then moves it up and
  // down from there.
  float m_TrainingAnimationSpeed = 1;
  Ref<InteractiveEnvironment> m_InteractiveEnvironment;
  Ref<CostumerTips> m_CostumerTip;
  Ref<ParticleEmitter> m_TrainingEndParticalSystem;
  Ref<ParticleEmitter> m_SweatParticals;
  // May be empty, in which case ReturnAiTrainerMovePosition gives nullptr.
  std::vector<Ref<SceneObject>> m_AiTrainerMovePositions;
  LabelEnum m_LabelEnum = LabelEnum::TrainingBarLabel;
  Ref<SceneObject> m_LabelPosition;

  // The labels over the gym, handed out by the scene's builder.
  Ref<LabelManager> m_LabelManager;

  template <class V>
  void Visit(V& v) {
    v("m_MaxTrainingTime", m_MaxTrainingTime);
    v("m_TrainingAnimationSpeed", m_TrainingAnimationSpeed);
    v("m_InteractiveEnvironment", m_InteractiveEnvironment, kRequired);
    v("m_LabelManager", m_LabelManager, kHandedOut);
    v("m_CostumerTip", m_CostumerTip, kRequired);
    v("m_TrainingEndParticalSystem", m_TrainingEndParticalSystem, kRequired);
    v("m_SweatParticals", m_SweatParticals, kRequired);
    v("m_AiTrainerMovePositions", m_AiTrainerMovePositions);
    v("m_LabelEnum", m_LabelEnum);
    v("m_LabelPosition", m_LabelPosition, kRequired);
  }

 protected:
  void OnCreated() override;
  void OnFrame() override;

 private:
  void Tip();
  void ShowBar(bool shown);

  float m_TrainingTime = 0;
  float m_TrainingSpeed = kBaseSpeed;
  float m_MinimumTrainingAnimationSpeed = 1;
  bool m_IsAiTrainerCome = false;
  bool m_IsPlayerTrainerCome = false;
  bool m_FirstClient = false;
  // Pairs each end with a start, so a session is closed and tipped once.
  bool m_Running = false;
  Ref<Label> m_Label;
  Ref<CostumerServiceTimer> m_CostumerServiceTimer;
  Ref<TrainingLabel> m_TrainingLabel;
};

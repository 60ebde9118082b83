#pragma once
// FixingArea: the repair spot beside a piece of equipment — raised when the piece breaks down, with
// a progress label and a broken icon; repair work from the player or the plumber makes the piece
// usable again.
#include <vector>

#include "customers/IFixingArea.h"
#include "economy/LabelEnum.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

class CostumerServiceTimer;
class FixLabel;
class InteractiveEnvironment;
class Label;
class LabelManager;

class FixingArea : public Component, public IFixingArea {
 public:
  void ActivateFixingArea() override;
  // One frame of repair work at a speed.
  void Fix(float fixingSpeed);
  bool IsFixed() const { return m_FixTime >= m_MaxFixingTime; }
  void Fixed();
  bool IsNeededAiPlumber() const { return m_IsPlumberCome; }
  void PlumberComeToFix() { m_IsPlumberCome = true; }
  void PlumberEndFix() { m_IsPlumberCome = false; }
  void IsPlayerFixing(bool fixing) { m_IsPlayerFixing = fixing; }
  SceneObject* ReturnAiPlumberMovePosition() const;

  float ReturnFixTime() const { return m_FixTime; }
  bool ReturnIsPlayerFixing() const { return m_IsPlayerFixing; }
  InteractiveEnvironment* ReturnInteractiveEnvironment() const { return m_InteractiveEnvironment.Get(); }
  Label* ReturnLabel() const { return m_Label.Get(); }
  FixLabel* ReturnFixLabel() const { return m_FixLabel.Get(); }
  CostumerServiceTimer* ReturnServiceTimer() const { return m_CostumerServiceTimer.Get(); }

  static inline Event<FixingArea&> m_OnActivateObject;
  static inline Event<FixingArea&> m_OnDisableObject;
  // What the level hangs on a breakdown and on a finished repair.
  Event<> m_ActivateFixArea;
  Event<> m_DisableFixArea;

  Ref<InteractiveEnvironment> m_InteractiveEnvironment;
  LabelEnum m_LabelEnum = LabelEnum::FixBarLabel;
  Ref<SceneObject> m_LabelPosition;
  float m_MaxFixingTime = 3;
  std::vector<Ref<SceneObject>> m_AiPlumberMovePositions;

  // The labels over the gym, handed out by the scene's builder.
  Ref<LabelManager> m_LabelManager;

  template <class V>
  void Visit(V& v) {
    v("m_InteractiveEnvironment", m_InteractiveEnvironment, kRequired);
    v("m_LabelManager", m_LabelManager, kHandedOut);
    v("m_LabelEnum", m_LabelEnum);
    v("m_LabelPosition", m_LabelPosition, kRequired);
    v("m_MaxFixingTime", m_MaxFixingTime);
    v("m_AiPlumberMovePositions", m_AiPlumberMovePositions);
  }

 protected:
  void OnCreated() override;

 private:
  void ShowLabel(bool shown);
  void ShowBrokenIcon(bool shown);

  Ref<CostumerServiceTimer> m_CostumerServiceTimer;
  Ref<Label> m_Label;
  Ref<FixLabel> m_FixLabel;
  bool m_IsPlumberCome = false;
  float m_FixTime = 0;
  bool m_IsPlayerFixing = false;
  bool m_Broken = false;
};

/*
 * The use count and its limit both begin at 0, and the limit gets its first drawn value when the
 * component is created.
 */
#pragma once
// Shower: a shower's water, and the count of its uses until it breaks down and asks for a repair.
#include "customers/IFixingArea.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class InteractiveEnvironment;
class ParticleEmitter;

class Shower : public Component {
 public:
  void ActivateShowerWater();
  void DisableShowerWater();
  void IncreaseUsingCount();
  // Does nothing while the count is below the limit, so an animation can fire it after each use.
  void RepairItemActivation();
  void SetUsableObjectIndex();

  int ReturnHowMuchUsedObject() const { return m_HowMuchUsedObject; }
  int ReturnUsableObjectIndex() const { return m_UsableObjectIndex; }

  Ref<IFixingArea> m_FixingArea;
  Ref<InteractiveEnvironment> m_InteractiveEnvironment;
  Ref<ParticleEmitter> m_WaterParticals;
  // Bounds for the random limit. A change counts from the next draw on and leaves the limit
  // already in force alone.
  int m_MinUsableObject = 0;
  int m_MaxUsableObject = 2;

  template <class V>
  void Visit(V& v) {
    v("m_FixingArea", m_FixingArea, kRequired);
    v("m_InteractiveEnvironment", m_InteractiveEnvironment, kRequired);
    v("m_WaterParticals", m_WaterParticals, kRequired);
    v("m_MinUsableObject", m_MinUsableObject);
    v("m_MaxUsableObject", m_MaxUsableObject);
  }

 protected:
  void OnCreated() override;

 private:
  int m_HowMuchUsedObject = 0;
  int m_UsableObjectIndex = 0;
};

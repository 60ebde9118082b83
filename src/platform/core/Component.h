#pragma once
// Component: a piece of behaviour on a scene object. The engine calls its hooks at fixed moments of
// the frame (see Engine.h); an inactive object's components get none of them.
#include <cstdint>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

class SceneObject;
class Transform;
class Collider;
class Scene;

// A type's name as the type system prints it: namespace parts joined by ".", no decoration.
std::string TypeNameOf(const std::type_info& type);

class Component : public Tracked {
 public:
  Component() = default;
  ~Component() override;

  SceneObject& Object() const { return *m_Object; }
  Transform& GetTransform() const;
  const std::string& Name() const;

  bool IsEnabled() const { return m_Enabled; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  bool IsCreated() const { return m_Created; }

  // The type name as the type system prints it: namespace parts joined by ".", no decoration.
  std::string TypeName() const;

  template <class T>
  T* GetComponent() const;

  // Routines: owned by this component; stopped when it is destroyed or its object is deactivated.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();

 protected:
  // Hooks, in the order a component first meets them.
  virtual void OnCreated() {}
  virtual void OnEnabled() {}
  virtual void OnStart() {}
  virtual void OnDisabled() {}
  virtual void OnDestroyed() {}
  virtual void OnFocus(bool hasFocus) {}
  virtual void OnPause(bool paused) {}

 private:
  friend class SceneObject;
  friend class Engine;
  friend class ComponentHooks;

  // The hooks that run every frame or every physics step. Most components have a few of them;
  // the first call that reaches one of these empty bodies marks the hook as one this component
  // does not have, and the engine and the physics world call it no more. They are private so that
  // an override cannot call them and be taken for having none (overriding a private hook is fine).
  enum Idle : std::uint8_t {
    kIdlePhysicsStep = 1,
    kIdleFrame = 2,
    kIdleAfterFrame = 4,
    kIdleTriggerEnter = 8,
    kIdleTriggerStay = 16,
    kIdleTriggerExit = 32
  };
  virtual void OnPhysicsStep() { m_Idle |= kIdlePhysicsStep; }
  virtual void OnFrame() { m_Idle |= kIdleFrame; }
  virtual void OnAfterFrame() { m_Idle |= kIdleAfterFrame; }
  virtual void OnTriggerEnter(Collider& other) { m_Idle |= kIdleTriggerEnter; }
  virtual void OnTriggerStay(Collider& other) { m_Idle |= kIdleTriggerStay; }
  virtual void OnTriggerExit(Collider& other) { m_Idle |= kIdleTriggerExit; }
  bool Has(Idle hook) const { return !(m_Idle & hook); }

  std::uint8_t m_Idle = 0;
  SceneObject* m_Object = nullptr;
  bool m_Enabled = true;
  bool m_Created = false;
  bool m_Started = false;
  bool m_Live = false;  // created, enabled and on an object active in play
  int m_LiveIndex = -1;
  int m_HookIndex[3] = {-1, -1, -1};  // place in the engine's lists of physics-step, frame and after-frame hooks
  std::vector<RoutineHandle> m_Routines;
};

// Lets platform services (physics, presentation) deliver the hooks they own.
class ComponentHooks {
 public:
  static void TriggerEnter(Component& c, Collider& other) { c.OnTriggerEnter(other); }
  static void TriggerStay(Component& c, Collider& other) { c.OnTriggerStay(other); }
  static void TriggerExit(Component& c, Collider& other) { c.OnTriggerExit(other); }
  // Whether the component has a trigger hook of its own (false once its empty one was reached).
  static bool HasTriggerEnter(const Component& c) { return c.Has(Component::kIdleTriggerEnter); }
  static bool HasTriggerStay(const Component& c) { return c.Has(Component::kIdleTriggerStay); }
  static bool HasTriggerExit(const Component& c) { return c.Has(Component::kIdleTriggerExit); }
  static void Focus(Component& c, bool focus) { c.OnFocus(focus); }
  static void Pause(Component& c, bool paused) { c.OnPause(paused); }
};

// Component::GetComponent is defined with SceneObject; every user of a component gets both.
#include "platform/core/SceneObject.h"

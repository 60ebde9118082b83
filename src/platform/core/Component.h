#pragma once
// Component: a piece of behaviour on a scene object. The engine calls its hooks at fixed moments of
// the frame (see Engine.h); an inactive object's components get none of them.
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
  virtual void OnPhysicsStep() {}
  virtual void OnFrame() {}
  virtual void OnAfterFrame() {}
  virtual void OnDisabled() {}
  virtual void OnDestroyed() {}
  virtual void OnTriggerEnter(Collider& other) {}
  virtual void OnTriggerStay(Collider& other) {}
  virtual void OnTriggerExit(Collider& other) {}
  virtual void OnFocus(bool hasFocus) {}
  virtual void OnPause(bool paused) {}

 private:
  friend class SceneObject;
  friend class Engine;
  friend class ComponentHooks;
  SceneObject* m_Object = nullptr;
  bool m_Enabled = true;
  bool m_Created = false;
  bool m_Started = false;
  bool m_Live = false;  // created, enabled and on an object active in play
  int m_LiveIndex = -1;
  std::vector<RoutineHandle> m_Routines;
};

// Lets platform services (physics, presentation) deliver the hooks they own.
class ComponentHooks {
 public:
  static void TriggerEnter(Component& c, Collider& other) { c.OnTriggerEnter(other); }
  static void TriggerStay(Component& c, Collider& other) { c.OnTriggerStay(other); }
  static void TriggerExit(Component& c, Collider& other) { c.OnTriggerExit(other); }
  static void Focus(Component& c, bool focus) { c.OnFocus(focus); }
  static void Pause(Component& c, bool paused) { c.OnPause(paused); }
};

// Component::GetComponent is defined with SceneObject; every user of a component gets both.
#include "platform/core/SceneObject.h"

/*
 * Handles a component's switching, type naming and routines. SetEnabled tells the engine of a
 * change and then calls the matching hook, but only for a created component on an active object in
 * an activated scene. Routines run in the engine's runner, while the component keeps their handles
 * so that it can stop them together.
 */
#include "platform/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

Component::~Component() = default;

Transform& Component::GetTransform() const { return m_Object->GetTransform(); }
const std::string& Component::Name() const { return m_Object->Name(); }

bool Component::IsActiveAndEnabled() const {
  return m_Enabled && m_Object && m_Object->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (m_Enabled == enabled) return;
  m_Enabled = enabled;
  // Before creation or during destruction only the flag changes; no hook runs.
  if (!m_Object || !m_Created || IsBeingDestroyed()) return;
  Scene* scene = m_Object->GetScene();
  if (!scene || !scene->IsActivated() || !m_Object->InPlay() || !m_Object->ActiveInHierarchy()) return;
  Engine& engine = scene->GetEngine();
  if (enabled) {
    engine.GoLive(*this);
    Engine::Guard([&] { OnEnabled(); });
  } else if (m_Live) {
    engine.GoDead(*this);
    Engine::Guard([&] { OnDisabled(); });
  }
}

// Component is polymorphic, so typeid on the object gives its actual derived class.
std::string Component::TypeName() const { return TypeNameOf(typeid(*this)); }

std::string TypeNameOf(const std::type_info& type) {
  const char* mangled = type.name();
  int status = 0;
  // __cxa_demangle returns memory from malloc, hence std::free; if it fails, the mangled name is
  // used.
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : mangled;
  // "ns::Outer::Inner" prints as "ns.Outer.Inner".
  std::string out;
  for (size_t i = 0; i < name.size(); ++i) {
    if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
      out += '.';
      ++i;
    } else {
      out += name[i];
    }
  }
  return out;
}

RoutineHandle Component::StartRoutine(Routine routine) {
  Engine* engine = Engine::Current();
  if (!engine || IsBeingDestroyed()) return RoutineHandle();
  auto handle = engine->Routines().Start(std::move(routine), this);
  if (handle.IsRunning()) {
    // Finished handles are dropped whenever a new one is kept, so the list does not grow with
    // routines long over.
    std::erase_if(m_Routines, [](const RoutineHandle& h) { return h.IsDone(); });
    m_Routines.push_back(handle);
  }
  return handle;
}

void Component::StopRoutine(const RoutineHandle& handle) {
  if (Engine* engine = Engine::Current()) engine->Routines().Stop(handle);
}

void Component::StopAllRoutines() {
  Engine* engine = Engine::Current();
  for (auto& h : m_Routines)
    if (engine) engine->Routines().Stop(h);
  m_Routines.clear();
}

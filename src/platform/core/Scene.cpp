/*
 * Owns the root objects of a scene and, through them, their whole trees. CreateObject hands a new
 * object to its parent or to the roots, while TakeRoot and AddRoot pass ownership out and in when
 * an object changes place.
 */
#include "platform/core/Scene.h"

#include <algorithm>

Scene::~Scene() = default;

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
  auto object = std::make_unique<SceneObject>(std::move(name), this);
  SceneObject& ref = *object;
  if (parent) {
    object->m_Parent = parent;
    // The parent's scene wins, even when it is not this one.
    object->m_Scene = parent->m_Scene;
    object->m_ParentsActive = parent->ActiveInHierarchy();
    parent->m_Children.push_back(std::move(object));
  } else {
    m_Roots.push_back(std::move(object));
  }
  return ref;
}

SceneObject* Scene::Find(std::string_view path) const {
  const size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (auto& root : m_Roots) {
    if (root->Name() != first || root->IsBeingDestroyed()) continue;
    if (slash == std::string_view::npos) return root.get();
    // A miss below one root goes on to the next root of the same name.
    if (SceneObject* found = root->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

std::unique_ptr<SceneObject> Scene::TakeRoot(SceneObject* o) {
  auto it = std::find_if(m_Roots.begin(), m_Roots.end(), [&](auto& p) { return p.get() == o; });
  if (it == m_Roots.end()) return nullptr;
  auto owned = std::move(*it);
  m_Roots.erase(it);
  return owned;
}

void Scene::AddRoot(std::unique_ptr<SceneObject> o) {
  // Must come before TakeParentsState, which counts an object without a parent as having active
  // parents.
  o->m_Parent = nullptr;
  o->TakeParentsState();
  o->SetSceneRecursive(this);
  m_Roots.push_back(std::move(o));
}

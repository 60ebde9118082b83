#pragma once
// Scene: a set of root objects loaded together. The engine keeps the loaded scenes and one scene of
// objects kept across scene changes.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/SceneObject.h"

class Engine;

class Scene {
 public:
  Scene(Engine& engine, std::string name, int buildIndex)
      : m_Engine(&engine), m_Name(std::move(name)), m_BuildIndex(buildIndex) {}
  ~Scene();

  const std::string& Name() const { return m_Name; }
  int BuildIndex() const { return m_BuildIndex; }
  Engine& GetEngine() const { return *m_Engine; }
  bool IsActivated() const { return m_Activated; }

  // A new object, dormant until the engine places it (Engine::Place or scene activation).
  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return m_Roots; }
  // Finds an object by path from the roots, e.g. "Reception/Desk".
  SceneObject* Find(std::string_view path) const;

 private:
  friend class Engine;
  friend class SceneObject;
  std::unique_ptr<SceneObject> TakeRoot(SceneObject* o);
  void AddRoot(std::unique_ptr<SceneObject> o);

  Engine* m_Engine;
  std::string m_Name;
  int m_BuildIndex;
  bool m_Activated = false;
  std::vector<std::unique_ptr<SceneObject>> m_Roots;
};

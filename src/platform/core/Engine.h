#pragma once
// Engine: owns the scenes and runs the frame.
//
// One frame: input -> scene loads -> physics steps at 50 Hz of scaled time (physics-step hooks, then
// the physics service with its trigger callbacks) -> every-frame hooks -> routines -> tweens ->
// animators -> after-frame hooks -> end-of-frame destruction -> draw.
//
// Objects come into play dormant-free: a builder creates a tree (Scene::CreateObject), sets its
// fields, and Place() brings it into play, where each component hears "created" when its object is
// first active, "enabled" whenever it becomes live, and "start" before its first frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

enum class FramePhase { Input, PhysicsStep, Tweens, Animators, Draw };

// An asynchronous scene load. Progress stops at 0.9 while activation is held back.
class SceneLoad {
 public:
  float Progress() const { return m_Progress; }
  bool IsDone() const { return m_Done; }
  bool allowSceneActivation = true;
  const std::string& SceneName() const { return m_SceneName; }
  Event<> completed;

 private:
  friend class Engine;
  std::string m_SceneName;
  int m_Index = -1;
  int m_Frames = 0;
  float m_Progress = 0;
  bool m_Done = false;
};

using SceneBuilder = std::function<void(Scene&)>;

struct EngineOptions {
  int sceneLoadFrames = 12;       // frames an asynchronous load takes to reach 0.9
  float maxPhysicsCatchUp = 0.34f;  // seconds of scaled time simulated at most in one frame
};

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine* Current() { return s_Current; }
  // Unique for the life of the process: an engine made where an old one was is another engine.
  std::uint64_t Serial() const { return m_Serial; }

  // Scene catalogue: the build index is the order of registration.
  int RegisterScene(std::string name, SceneBuilder builder);
  int SceneIndex(std::string_view name) const;
  int SceneCountInBuild() const { return static_cast<int>(m_Catalogue.size()); }
  // Replaces the loaded scenes at once (outside a frame: start-up, tests).
  Scene& LoadSceneNow(std::string_view name);
  // Starts an asynchronous load that replaces the loaded scenes; nullptr for an unknown scene.
  std::shared_ptr<SceneLoad> LoadSceneAsync(std::string_view name);
  std::shared_ptr<SceneLoad> LoadSceneAsync(int buildIndex);
  Scene* ActiveScene() const { return m_Scenes.empty() ? nullptr : m_Scenes.back().get(); }
  // How many scenes this engine has built: a change says that what was looked up in the scenes
  // may be gone and new objects there.
  std::uint64_t SceneBuilds() const { return m_SceneBuilds; }
  Scene& PersistentScene() { return *m_Persistent; }
  std::vector<Scene*> LoadedScenes() const;  // the loaded scenes, then the persistent one

  // Objects.
  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  void Place(SceneObject& root);
  // Builds a tree with the builder (which returns its root) and places it.
  SceneObject* Instantiate(const std::function<SceneObject*(Scene&)>& builder);
  void KeepAcrossScenes(SceneObject& object);
  void Destroy(SceneObject& object);
  void Destroy(Component& component);
  // Runs the destruction hooks now; the memory goes at the end of the frame.
  void DestroyNow(SceneObject& object);
  void DestroyNow(Component& component);

  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Scene* s : LoadedScenes())
      for (auto& root : s->Roots()) root->GetComponentsInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (Scene* s : LoadedScenes())
      for (auto& root : s->Roots())
        if (auto* t = root->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  SceneObject* FindWithTag(std::string_view tag) const;
  std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag) const;
  SceneObject* Find(std::string_view path) const;

  // The frame.
  void Step(float deltaTime) { Step(deltaTime, deltaTime); }
  void Step(float deltaTime, float realDeltaTime);
  [[nodiscard]] Subscription AddPhaseHook(FramePhase phase, std::function<void()> hook);
  // Between the start of a frame and the end of its after-frame hooks (the picture not yet drawn).
  bool InFrame() const { return m_InFrame; }
  RoutineScheduler& Routines() { return m_Routines; }

  // Application focus and pause, delivered to every live component.
  void SetFocus(bool hasFocus);
  void SetPaused(bool paused);
  bool HasFocus() const { return m_HasFocus; }

  // Live components (created, enabled, on an active object in play), in the order they went live.
  template <class F>
  void ForEachLive(F&& f) {
    const size_t n = m_Live.size();
    for (size_t i = 0; i < n; ++i)
      if (Component* c = m_Live[i]) f(*c);
  }

  // Runs a hook, writing anything it throws to the log.
  template <class F>
  static void Guard(F&& f);

 private:
  friend class SceneObject;
  friend class Component;
  friend class Scene;

  struct CatalogueEntry {
    std::string name;
    SceneBuilder builder;
  };

  void OnObjectAttached(SceneObject& o, Component& c);
  void Activate(SceneObject& o);
  void Deactivate(SceneObject& o);
  void GoLive(Component& c);
  void GoDead(Component& c);
  void RunPendingStarts();
  void Kill(SceneObject& o);
  void KillComponent(Component& c);
  void Reap();
  void FreeDead();
  void AdvanceLoads();
  void ActivateLoad(SceneLoad& load);
  void UnloadScenes();
  void RunPhase(FramePhase phase);
  Scene& BuildScene(int index);

  // The live components that have a physics-step, a frame or an after-frame hook, in the order
  // they went live: a frame walks these rather than every live component. A component found to
  // lack the hook leaves its list when the list is next tidied.
  enum Hook { kPhysicsStepHook, kFrameHook, kAfterFrameHook };
  struct HookList {
    std::vector<Component*> items;
    bool untidy = false;
  };
  template <class Call>
  void RunHook(Hook hook, Call call);
  void TidyHooks();
  static Component::Idle IdleBit(int hook);

  bool CanReapNow() const { return !m_InFrame && !m_Reaping && s_HookDepth == 0; }
  static inline Engine* s_Current = nullptr;
  static inline std::uint64_t s_Serials = 0;
  const std::uint64_t m_Serial = ++s_Serials;
  std::uint64_t m_SceneBuilds = 0;
  static inline int s_HookDepth = 0;
  EngineOptions m_Options;
  std::vector<CatalogueEntry> m_Catalogue;
  std::vector<std::unique_ptr<Scene>> m_Scenes;
  std::unique_ptr<Scene> m_Persistent;
  std::vector<std::unique_ptr<Scene>> m_Unloaded;  // freed at the end of the frame
  std::vector<Component*> m_Live;
  HookList m_Hooked[3];
  std::vector<Ref<Component>> m_PendingStart;
  std::vector<Ref<SceneObject>> m_DestroyObjects;
  std::vector<Ref<Component>> m_DestroyComponents;
  std::vector<SceneObject*> m_DeadObjects;     // killed, memory not yet freed
  std::vector<Component*> m_DeadComponents;
  std::vector<std::shared_ptr<SceneLoad>> m_Loads;
  Event<> m_Phases[5];
  RoutineScheduler m_Routines;
  float m_PhysicsAccumulator = 0;
  bool m_LiveHoles = false;
  bool m_HasFocus = true;
  bool m_InFrame = false;
  bool m_Reaping = false;
};

#include <exception>

#include "platform/core/Log.h"

template <class F>
void Engine::Guard(F&& f) {
  // Objects destroyed inside a hook keep their memory until the end of the frame (or the next
  // frame, outside one), so the code that called the hook never touches freed memory.
  ++s_HookDepth;
  try {
    f();
  } catch (const std::exception& e) {
    Log::Exception(e.what());
  }
  --s_HookDepth;
}

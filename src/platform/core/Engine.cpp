/*
 * Drives scenes, objects and components through their life, one frame per call of Step, which
 * fixes the order in which loads, starts, physics, frame hooks, routines, phases, destruction and
 * drawing happen. A component enters the live list and the hook lists through GoLive and leaves
 * through GoDead, which only empties its slots, so hooks may switch components on and off while a
 * list is walked. Destruction also has two stages: Kill and KillComponent run the last hooks and
 * expire the references, then FreeDead releases the memory. Scene changes follow the same path,
 * since UnloadScenes destroys every root before BuildScene fills the next scene.
 */
#include "platform/core/Engine.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

// The persistent scene stands outside the catalogue, hence index -1. It counts as activated from
// the start, because no BuildScene pass will ever do that for it.
Engine::Engine(EngineOptions options) : m_Options(options) {
  m_Persistent = std::make_unique<Scene>(*this, "KeptAcrossScenes", -1);
  m_Persistent->m_Activated = true;
  s_Current = this;
}

// The lists of bare component pointers are emptied before the scenes that own those components go.
// Another engine may have become current meanwhile, so s_Current is cleared only if it still
// points here.
Engine::~Engine() {
  m_Routines.Clear();
  m_Live.clear();
  for (auto& list : m_Hooked) list.items.clear();
  m_PendingStart.clear();
  m_Scenes.clear();
  m_Unloaded.clear();
  m_Persistent.reset();
  if (s_Current == this) s_Current = nullptr;
}

int Engine::RegisterScene(std::string name, SceneBuilder builder) {
  m_Catalogue.push_back({std::move(name), std::move(builder)});
  return static_cast<int>(m_Catalogue.size()) - 1;
}

// Returns the build index, which is the place in order of registration. Of two scenes with the
// same name the first registered is found; an unknown name gives -1.
int Engine::SceneIndex(std::string_view name) const {
  for (size_t i = 0; i < m_Catalogue.size(); ++i)
    if (m_Catalogue[i].name == name) return static_cast<int>(i);
  return -1;
}

// The persistent scene comes last, so the searches below prefer a match in an ordinary scene.
std::vector<Scene*> Engine::LoadedScenes() const {
  std::vector<Scene*> out;
  for (auto& s : m_Scenes) out.push_back(s.get());
  out.push_back(m_Persistent.get());
  return out;
}

// Callers must have checked the index. The builder runs while the scene is not yet activated, and
// the loop after it then brings the finished trees into play.
Scene& Engine::BuildScene(int index) {
  ++m_SceneBuilds;
  auto scene = std::make_unique<Scene>(*this, m_Catalogue[index].name, index);
  Scene& ref = *scene;
  m_Scenes.push_back(std::move(scene));
  m_Catalogue[index].builder(ref);
  ref.m_Activated = true;
  // Hooks that run while the scene comes into play may move objects to its roots (a restored
  // purchase puts its built machine in place): keep going until every root is in play.
  for (bool placed = true; placed;) {
    placed = false;
    // Works from a copy of weak references, because the hooks run by Place may add, move or
    // destroy roots. Each one is tested again before its turn, as an earlier root's hooks may have
    // destroyed it or put it in play.
    std::vector<Ref<SceneObject>> roots;
    for (auto& r : ref.m_Roots)
      if (!r->InPlay()) roots.emplace_back(r.get());
    for (auto& r : roots)
      if (SceneObject* o = r.Get(); o && !o->InPlay()) {
        Place(*o);
        placed = true;
      }
  }
  return ref;
}

// The name is checked before anything is unloaded, so an unknown scene throws and leaves the
// current ones standing.
Scene& Engine::LoadSceneNow(std::string_view name) {
  const int index = SceneIndex(name);
  if (index < 0) throw std::runtime_error("Unknown scene: " + std::string(name));
  UnloadScenes();
  Scene& scene = BuildScene(index);
  return scene;
}

std::shared_ptr<SceneLoad> Engine::LoadSceneAsync(std::string_view name) {
  const int index = SceneIndex(name);
  if (index < 0) {
    Log::Error("Scene '" + std::string(name) + "' is not in the build and cannot be loaded.");
    return nullptr;
  }
  return LoadSceneAsync(index);
}

// Only queues the load; the current scenes stay until ActivateLoad. A bad index is logged and
// gives null, so callers must test the result.
std::shared_ptr<SceneLoad> Engine::LoadSceneAsync(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= SceneCountInBuild()) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not in the build.");
    return nullptr;
  }
  auto load = std::make_shared<SceneLoad>();
  load->m_Index = buildIndex;
  load->m_SceneName = m_Catalogue[buildIndex].name;
  m_Loads.push_back(load);
  return load;
}

void Engine::AdvanceLoads() {
  // One load at a time, in the order they were asked for.
  while (!m_Loads.empty()) {
    auto load = m_Loads.front();
    // At least one frame, which also keeps the division below from dividing by zero. With 3 frames
    // the progress reads 0.3, 0.6, 0.9 and then stays at 0.9 until activation is allowed; a load
    // held there also holds those queued behind it.
    const int frames = std::max(1, m_Options.sceneLoadFrames);
    if (load->m_Frames < frames) {
      ++load->m_Frames;
      load->m_Progress = 0.9f * static_cast<float>(load->m_Frames) / static_cast<float>(frames);
    }
    if (load->m_Frames < frames || !load->allowSceneActivation) return;
    // Taken off the queue before any hook runs. The local shared pointer keeps the load alive
    // through its completed event, even if the caller dropped its own.
    m_Loads.erase(m_Loads.begin());
    ActivateLoad(*load);
  }
}

void Engine::ActivateLoad(SceneLoad& load) {
  UnloadScenes();
  BuildScene(load.m_Index);
  load.m_Progress = 1;
  load.m_Done = true;
  Guard([&] { load.completed.Invoke(); });
}

void Engine::UnloadScenes() {
  for (auto& scene : m_Scenes) {
    std::vector<Ref<SceneObject>> roots;
    for (auto& r : scene->m_Roots) roots.emplace_back(r.get());
    for (auto& r : roots)
      if (SceneObject* o = r.Get()) DestroyNow(*o);
    scene->m_Activated = false;
    // The scene is parked, not freed: its dead objects are still owned by it and listed in
    // m_DeadObjects, which FreeDead reads before it clears m_Unloaded.
    m_Unloaded.push_back(std::move(scene));
  }
  m_Scenes.clear();
  if (CanReapNow()) Reap();
}

SceneObject& Engine::CreateObject(std::string name, SceneObject* parent) {
  Scene* scene = parent ? parent->GetScene() : ActiveScene();
  if (!scene) scene = m_Persistent.get();
  return scene->CreateObject(std::move(name), parent);
}

// Marks the whole tree in play before activating any of it, because Activate skips children that
// are not. In a scene still being built only the marks are set.
void Engine::Place(SceneObject& root) {
  std::vector<SceneObject*> stack{&root};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    o->m_InPlay = true;
    for (auto& c : o->m_Children) stack.push_back(c.get());
  }
  if (root.GetScene() && root.GetScene()->IsActivated() && root.ActiveInHierarchy()) Activate(root);
}

SceneObject* Engine::Instantiate(const std::function<SceneObject*(Scene&)>& builder) {
  Scene* scene = ActiveScene() ? ActiveScene() : m_Persistent.get();
  SceneObject* root = builder(*scene);
  if (root) Place(*root);
  return root;
}

// Moves the whole tree the object belongs to, since only a root can change scene. An object
// already in the persistent scene is left alone.
void Engine::KeepAcrossScenes(SceneObject& object) {
  SceneObject* root = &object;
  while (root->Parent()) root = root->Parent();
  if (root->GetScene() == m_Persistent.get()) return;
  auto owned = root->GetScene()->TakeRoot(root);
  if (owned) m_Persistent->AddRoot(std::move(owned));
}

// The created flag is set before the hook, so an activation from inside OnCreated does not call it
// twice. All conditions are tested after the hook, which may have disabled, destroyed or already
// enabled the component.
void Engine::OnObjectAttached(SceneObject& o, Component& c) {
  c.m_Created = true;
  Guard([&] { c.OnCreated(); });
  if (c.m_Enabled && !c.m_Live && o.ActiveInHierarchy() && !c.IsBeingDestroyed()) {
    GoLive(c);
    Guard([&] { c.OnEnabled(); });
  }
}

// Goes parent first, each component getting OnCreated and OnEnabled before the next one is
// touched. Any hook may destroy or deactivate the object or add to it, hence the loops by index
// and the repeated checks of `self` and the active state.
void Engine::Activate(SceneObject& o) {
  Ref<SceneObject> self(o);
  for (size_t i = 0; i < o.m_Components.size(); ++i) {
    if (!self || !o.ActiveInHierarchy()) return;
    Component& c = *o.m_Components[i];
    if (c.IsBeingDestroyed()) continue;
    if (!c.m_Created) {
      c.m_Created = true;
      Guard([&] { c.OnCreated(); });
    }
    if (!self || !o.ActiveInHierarchy()) return;
    if (c.m_Enabled && !c.m_Live && !c.IsBeingDestroyed()) {
      GoLive(c);
      Guard([&] { c.OnEnabled(); });
    }
  }
  for (size_t i = 0; i < o.m_Children.size(); ++i) {
    if (!self || !o.ActiveInHierarchy()) return;
    SceneObject& child = *o.m_Children[i];
    if (child.m_ActiveSelf && child.m_InPlay && !child.IsBeingDestroyed()) Activate(child);
  }
}

// The reverse of Activate: children go first. Routines are stopped even for components that are
// not live, as a disabled one may still own some.
void Engine::Deactivate(SceneObject& o) {
  for (size_t i = 0; i < o.m_Children.size(); ++i) {
    SceneObject& child = *o.m_Children[i];
    if (child.m_ActiveSelf) Deactivate(child);
  }
  for (size_t i = 0; i < o.m_Components.size(); ++i) {
    Component& c = *o.m_Components[i];
    m_Routines.StopOwnedBy(&c);
    c.m_Routines.clear();
    if (c.m_Live) {
      GoDead(c);
      Guard([&] { c.OnDisabled(); });
    }
  }
}

// A component already known to lack a hook is left out of that hook's list. OnStart is queued only
// until it has run once, so enabling again later does not repeat it.
void Engine::GoLive(Component& c) {
  c.m_Live = true;
  c.m_LiveIndex = static_cast<int>(m_Live.size());
  m_Live.push_back(&c);
  for (int h = 0; h < 3; ++h) {
    c.m_HookIndex[h] = -1;
    if (!c.Has(IdleBit(h))) continue;
    c.m_HookIndex[h] = static_cast<int>(m_Hooked[h].items.size());
    m_Hooked[h].items.push_back(&c);
  }
  if (!c.m_Started) m_PendingStart.emplace_back(&c);
}

// Slots are set to null, not erased, so a walk in progress and the indices of other components
// stay valid. FreeDead closes the holes.
void Engine::GoDead(Component& c) {
  if (c.m_LiveIndex >= 0 && c.m_LiveIndex < static_cast<int>(m_Live.size()) &&
      m_Live[c.m_LiveIndex] == &c) {
    m_Live[c.m_LiveIndex] = nullptr;
    m_LiveHoles = true;
  }
  c.m_Live = false;
  c.m_LiveIndex = -1;
  for (int h = 0; h < 3; ++h) {
    auto& items = m_Hooked[h].items;
    const int i = c.m_HookIndex[h];
    if (i >= 0 && i < static_cast<int>(items.size()) && items[i] == &c) {
      items[i] = nullptr;
      m_Hooked[h].untidy = true;
    }
    c.m_HookIndex[h] = -1;
  }
}

// The order must match Hook, m_Hooked and m_HookIndex: 0 is the physics step, 1 the frame, 2 the
// after-frame.
Component::Idle Engine::IdleBit(int hook) {
  static constexpr Component::Idle bits[3] = {Component::kIdlePhysicsStep, Component::kIdleFrame, Component::kIdleAfterFrame};
  return bits[hook];
}

template <class Call>
void Engine::RunHook(Hook hook, Call call) {
  // As with every live component: the ones that go live meanwhile wait for the next pass, the
  // ones that go dead are skipped.
  HookList& list = m_Hooked[hook];
  const size_t n = list.items.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list.items[i];
    if (!c || !c->Has(IdleBit(hook))) continue;
    Guard([&] { call(*c); });
    // An empty base body has just set its idle bit. The component is called once for nothing, then
    // TidyHooks drops it from the list.
    if (!c->Has(IdleBit(hook))) list.untidy = true;
  }
}

void Engine::TidyHooks() {
  for (int h = 0; h < 3; ++h) {
    HookList& list = m_Hooked[h];
    if (!list.untidy) continue;
    std::erase_if(list.items, [&](Component* c) {
      if (c && c->Has(IdleBit(h))) return false;
      if (c) c->m_HookIndex[h] = -1;
      return true;
    });
    for (size_t i = 0; i < list.items.size(); ++i) list.items[i]->m_HookIndex[h] = static_cast<int>(i);
    list.untidy = false;
  }
}

// Repeats until no start is left, since OnStart may bring more components to life. One that went
// dead before its turn is dropped unstarted, and GoLive queues it again; one queued twice is
// stopped by m_Started.
void Engine::RunPendingStarts() {
  while (!m_PendingStart.empty()) {
    auto pending = std::move(m_PendingStart);
    m_PendingStart.clear();
    for (auto& ref : pending) {
      Component* c = ref.Get();
      if (!c || c->m_Started || !c->m_Live) continue;
      c->m_Started = true;
      Guard([&] { c->OnStart(); });
    }
  }
}

// Only notes the request as a weak reference for Reap; a target destroyed before then is skipped.
void Engine::Destroy(SceneObject& object) { m_DestroyObjects.emplace_back(&object); }
void Engine::Destroy(Component& component) { m_DestroyComponents.emplace_back(&component); }

void Engine::DestroyNow(SceneObject& object) {
  if (object.IsBeingDestroyed()) return;
  Kill(object);
  m_DeadObjects.push_back(&object);
  if (CanReapNow()) Reap();
}

void Engine::DestroyNow(Component& component) {
  if (component.IsBeingDestroyed()) return;
  KillComponent(component);
  m_DeadComponents.push_back(&component);
  if (CanReapNow()) Reap();
}

// Dying is marked and references expire after both hooks, so inside them the component can still
// be reached. One that never had OnCreated gets no OnDestroyed.
void Engine::KillComponent(Component& c) {
  m_Routines.StopOwnedBy(&c);
  c.m_Routines.clear();
  if (c.m_Live) {
    GoDead(c);
    Guard([&] { c.OnDisabled(); });
  }
  if (c.m_Created) Guard([&] { c.OnDestroyed(); });
  c.MarkDying();
  SceneObject::ComponentsChanged();
  SceneObject::ClassTicked(c, false);
  c.Expire();
}

// Children die before their parent, and components before their object. Only the top object is
// listed for freeing by DestroyNow; the rest goes with it by ownership.
void Engine::Kill(SceneObject& o) {
  for (size_t i = 0; i < o.m_Children.size(); ++i)
    if (!o.m_Children[i]->IsBeingDestroyed()) Kill(*o.m_Children[i]);
  for (size_t i = 0; i < o.m_Components.size(); ++i)
    if (!o.m_Components[i]->IsBeingDestroyed()) KillComponent(*o.m_Components[i]);
  o.MarkDying();
  SceneObject::Restructured();
  o.Expire();
}

void Engine::Reap() {
  m_Reaping = true;
  // Destruction hooks may ask for more destruction; keep going until nothing is pending.
  while (!m_DestroyComponents.empty() || !m_DestroyObjects.empty()) {
    auto components = std::move(m_DestroyComponents);
    m_DestroyComponents.clear();
    for (auto& ref : components)
      if (Component* c = ref.Get()) DestroyNow(*c);
    auto objects = std::move(m_DestroyObjects);
    m_DestroyObjects.clear();
    for (auto& ref : objects)
      if (SceneObject* o = ref.Get()) DestroyNow(*o);
  }
  FreeDead();
  m_Reaping = false;
}

void Engine::FreeDead() {
  if (!m_DeadComponents.empty() || !m_DeadObjects.empty()) SceneObject::ComponentsChanged();
  // Components go before objects, because finding the owning list reads the component's object,
  // which must still exist.
  for (Component* c : m_DeadComponents) {
    auto& list = c->m_Object->m_Components;
    std::erase_if(list, [&](auto& p) { return p.get() == c; });
  }
  m_DeadComponents.clear();
  auto dead = std::move(m_DeadObjects);
  m_DeadObjects.clear();
  for (SceneObject* o : dead) {
    if (SceneObject* parent = o->m_Parent) {
      std::erase_if(parent->m_Children, [&](auto& p) { return p.get() == o; });
    } else if (Scene* scene = o->m_Scene) {
      std::erase_if(scene->m_Roots, [&](auto& p) { return p.get() == o; });
    }
  }
  m_Unloaded.clear();

  // Components that went dead leave holes in the live list; close them.
  if (m_LiveHoles) {
    std::erase(m_Live, nullptr);
    for (size_t i = 0; i < m_Live.size(); ++i) m_Live[i]->m_LiveIndex = static_cast<int>(i);
    m_LiveHoles = false;
  }
  TidyHooks();
}

Subscription Engine::AddPhaseHook(FramePhase phase, std::function<void()> hook) {
  return m_Phases[static_cast<int>(phase)].Subscribe(std::move(hook));
}

void Engine::RunPhase(FramePhase phase) {
  Guard([&] { m_Phases[static_cast<int>(phase)].Invoke(); });
}

void Engine::Step(float deltaTime, float realDeltaTime) {
  s_Current = this;
  m_InFrame = true;
  Time::BeginFrame(deltaTime, realDeltaTime);
  RunPhase(FramePhase::Input);
  AdvanceLoads();
  RunPendingStarts();

  // The cap limits how many physics steps one long frame can cause. Time left over carries into
  // the next frame: if the step were 0.02, a frame of 0.05 would run two steps and keep 0.01.
  m_PhysicsAccumulator += std::min(Time::DeltaTime(), m_Options.maxPhysicsCatchUp);
  // The small tolerance keeps rounding from putting off a step that is due. It can leave the
  // remainder just below zero, which is reset after the loop.
  while (m_PhysicsAccumulator >= Time::kPhysicsStep - 1e-5f) {
    m_PhysicsAccumulator -= Time::kPhysicsStep;
    Time::SetInPhysicsStep(true);
    RunPendingStarts();
    RunHook(kPhysicsStepHook, [](Component& c) { c.OnPhysicsStep(); });
    RunPhase(FramePhase::PhysicsStep);
    Time::SetInPhysicsStep(false);
  }
  if (m_PhysicsAccumulator < 0) m_PhysicsAccumulator = 0;

  RunPendingStarts();
  RunHook(kFrameHook, [](Component& c) { c.OnFrame(); });
  m_Routines.Step();
  RunPhase(FramePhase::Tweens);
  RunPhase(FramePhase::Animators);
  RunHook(kAfterFrameHook, [](Component& c) { c.OnAfterFrame(); });
  m_InFrame = false;
  // Runs once the frame's hooks are done and before Draw, so objects whose destruction was asked
  // for this frame are not drawn.
  Reap();
  RunPhase(FramePhase::Draw);
}

void Engine::SetFocus(bool hasFocus) {
  // Stored before the hooks run, so they already see the new state.
  m_HasFocus = hasFocus;
  ForEachLive([&](Component& c) { Guard([&] { ComponentHooks::Focus(c, hasFocus); }); });
}

void Engine::SetPaused(bool paused) {
  ForEachLive([&](Component& c) { Guard([&] { ComponentHooks::Pause(c, paused); }); });
}

namespace {
// Depth first, parent before children; an inactive object hides its whole subtree from the search.
SceneObject* FindTagIn(SceneObject& o, std::string_view tag) {
  if (!o.ActiveInHierarchy()) return nullptr;
  if (o.CompareTag(tag)) return &o;
  for (auto& c : o.Children())
    if (SceneObject* f = FindTagIn(*c, tag)) return f;
  return nullptr;
}
void CollectTag(SceneObject& o, std::string_view tag, std::vector<SceneObject*>& out) {
  if (!o.ActiveInHierarchy()) return;
  if (o.CompareTag(tag)) out.push_back(&o);
  for (auto& c : o.Children()) CollectTag(*c, tag, out);
}
}  // namespace

SceneObject* Engine::FindWithTag(std::string_view tag) const {
  for (Scene* s : LoadedScenes())
    for (auto& r : s->Roots())
      if (SceneObject* f = FindTagIn(*r, tag)) return f;
  return nullptr;
}

std::vector<SceneObject*> Engine::FindObjectsWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  for (Scene* s : LoadedScenes())
    for (auto& r : s->Roots()) CollectTag(*r, tag, out);
  return out;
}

SceneObject* Engine::Find(std::string_view path) const {
  for (Scene* s : LoadedScenes())
    if (SceneObject* o = s->Find(path)) return o;
  return nullptr;
}

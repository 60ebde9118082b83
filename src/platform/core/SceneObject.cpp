#include "platform/core/SceneObject.h"

#include <algorithm>
#include <unordered_map>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

SceneObject::SceneObject(std::string name, Scene* scene)
    : m_Name(std::move(name)), m_Scene(scene), m_Transform(*this) {}

SceneObject::~SceneObject() {
  // Children go first, each with everything under it before its own components, then our components
  // (they may look at the object while they go). A loop over the branch being taken down, not a
  // recursion, so that a tree of any depth goes on the stack a thread has: a child is destroyed
  // once it has no children left, and the object above it is taken up again after it.
  std::vector<std::pair<SceneObject*, size_t>> branch{{this, 0}};
  while (!branch.empty()) {
    SceneObject* o = branch.back().first;
    size_t& next = branch.back().second;
    if (next == o->m_Children.size()) {
      o->m_Children.clear();
      branch.pop_back();
      continue;
    }
    SceneObject* child = o->m_Children[next].get();
    if (child && !child->m_Children.empty()) {
      branch.emplace_back(child, 0);  // `next` is not used again before this child is done
      continue;
    }
    o->m_Children[next].reset();
    ++next;
  }
  m_Components.clear();
}

bool SceneObject::ActiveInHierarchy() const {
  return m_ActiveSelf && m_ParentsActive && !IsBeingDestroyed();
}

// Relies on each child's m_ParentsActive matching its parent's answer before the change. A child
// that is itself switched off takes the new flag, but its own answer stays false, so the walk ends
// there.
void SceneObject::RefreshBelow() {
  // Only where an object's own answer changes does its subtree need a look; a loop, not a
  // recursion, however deep the tree.
  std::vector<SceneObject*> stack{this};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    const bool active = o->ActiveInHierarchy();
    for (auto& child : o->m_Children)
      if (child->m_ParentsActive != active) {
        child->m_ParentsActive = active;
        stack.push_back(child.get());
      }
  }
}

void SceneObject::TakeParentsState() {
  const bool before = ActiveInHierarchy();
  m_ParentsActive = !m_Parent || m_Parent->ActiveInHierarchy();
  if (before != ActiveInHierarchy()) RefreshBelow();
}

namespace {
bool IsLiveInPlay(const SceneObject& o) {
  Scene* s = o.GetScene();
  return s && s->IsActivated() && o.InPlay() && o.ActiveInHierarchy();
}
}  // namespace

void SceneObject::SetActive(bool active) {
  if (m_ActiveSelf == active) return;
  // Read before the flag changes, to be compared with the state afterwards.
  const bool was = IsLiveInPlay(*this);
  m_ActiveSelf = active;
  // Under an inactive parent the object's own answer is false either way, so nothing below it
  // changes.
  if (m_ParentsActive && !IsBeingDestroyed()) RefreshBelow();
  const bool now = IsLiveInPlay(*this);
  if (was == now) return;
  Engine& engine = m_Scene->GetEngine();
  if (now)
    engine.Activate(*this);
  else
    engine.Deactivate(*this);
}

void SceneObject::Attach(std::unique_ptr<Component> c) {
  Component& ref = *c;
  // Set first, because a component reaches its object and its siblings through m_Object.
  ref.m_Object = this;
  m_Components.push_back(std::move(c));
  ComponentsChanged();
  ClassTicked(ref, true);
  if (IsLiveInPlay(*this)) m_Scene->GetEngine().OnObjectAttached(*this, ref);
}

// typeid gives the object's own class only while it is whole; inside a base destructor it would
// give the base. A class's number is its index in s_ClassClocks, so entries must never be removed
// or reordered: the first class gets 0, the next 1.
void SceneObject::ClassTicked(Component& c, bool added) {
  static std::unordered_map<std::type_index, size_t> numbers;
  const std::type_index type(typeid(c));
  auto [at, fresh] = numbers.try_emplace(type, s_ClassClocks.size());
  if (fresh) s_ClassClocks.push_back({type, 0, {}});
  ClassClock& clock = s_ClassClocks[at->second];
  ++clock.ticks;
  if (added) clock.latest = Ref<Component>(&c);
}

void SceneObject::SetSceneRecursive(Scene* scene) {
  std::vector<SceneObject*> stack{this};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    o->m_Scene = scene;
    for (auto& c : o->m_Children) stack.push_back(c.get());
  }
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorld) {
  if (parent == m_Parent) return;
  for (SceneObject* p = parent; p; p = p->m_Parent)
    if (p == this) return;  // would make a cycle
  // World values are read while the old parents still apply; after the move they would come out
  // differently.
  const glm::vec3 pos = m_Transform.Position();
  const glm::quat rot = m_Transform.Rotation();
  const glm::vec3 scale = m_Transform.LossyScale();
  const bool was = IsLiveInPlay(*this);

  std::unique_ptr<SceneObject> self;
  if (m_Parent) {
    auto& siblings = m_Parent->m_Children;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& p) { return p.get() == this; });
    // Ownership is held in self during the move; erasing the entry while it still owned this
    // object would destroy it.
    self = std::move(*it);
    siblings.erase(it);
  } else {
    self = m_Scene->TakeRoot(this);
  }
  m_Parent = parent;
  // The local values have not changed, so this is what shows cached world values to be stale under
  // the new parent.
  m_Transform.Touch();
  Restructured();
  Moved();
  if (parent) {
    SetSceneRecursive(parent->m_Scene);
    parent->m_Children.push_back(std::move(self));
  } else {
    m_Scene->AddRoot(std::move(self));
  }
  TakeParentsState();
  if (keepWorld) {
    m_Transform.SetPosition(pos);
    m_Transform.SetRotation(rot);
    const glm::vec3 parentScale = parent ? parent->GetTransform().LossyScale() : glm::vec3(1);
    // Scale is kept axis by axis: a world scale of 2 under a parent of 4 becomes a local 0.5. The
    // floor avoids dividing by zero.
    m_Transform.SetLocalScale(scale / glm::max(parentScale, glm::vec3(1e-6f)));
  }
  const bool now = IsLiveInPlay(*this);
  // Moving under an inactive parent, or into a scene not yet activated, can change this. The
  // engine hears of it only once the links and flags are final.
  if (was != now) {
    Engine& engine = m_Scene->GetEngine();
    if (now)
      engine.Activate(*this);
    else
      engine.Deactivate(*this);
  }
}

// An empty path gives the object itself. Each level takes the first live child of that name and
// does not go back: with two children named "Desk", only the first is searched for "QueuePlace1".
SceneObject* SceneObject::Find(std::string_view path) const {
  const SceneObject* current = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const SceneObject* next = nullptr;
    for (auto& c : current->m_Children)
      if (c->m_Name == part && !c->IsBeingDestroyed()) {
        next = c.get();
        break;
      }
    if (!next) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<SceneObject*>(current);
}

std::string SceneObject::Path() const {
  size_t length = 0;
  std::vector<const std::string*> names;
  for (const SceneObject* o = this; o; o = o->m_Parent) {
    names.push_back(&o->m_Name);
    length += o->m_Name.size() + 1;
  }
  std::string path;
  path.reserve(length);
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    // The second test still puts a slash after a root whose name is empty.
    if (!path.empty() || it != names.rbegin()) path += '/';
    path += **it;
  }
  return path;
}

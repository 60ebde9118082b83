/*
 * Keeps one table for the whole process, from a component's address to the handlers it registered
 * by name. Dispatch looks up each component of an object there, gathers the handlers that match
 * the event and then calls them. Since addresses can be reused, each entry carries a Ref that
 * tells whether its component still lives.
 */
#include "platform/anim/AnimationEvents.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace {
struct Entry {
  Ref<Component> alive;
  std::vector<std::pair<std::string, AnimationEvents::Handler>> handlers;
};

std::unordered_map<const Component*, Entry>& Table() {
  static std::unordered_map<const Component*, Entry> table;
  return table;
}
}  // namespace

void AnimationEvents::Add(Component& c, std::string function, Handler h) {
  auto& table = Table();
  // Pooled characters come and go; drop the entries of destroyed components now and then.
  static size_t pruneAt = 256;
  if (table.size() >= pruneAt) {
    std::erase_if(table, [](const auto& kv) { return !kv.second.alive; });
    // With 300 entries left, the next pruning waits for 600, so its cost stays small per
    // registration.
    pruneAt = std::max<size_t>(256, table.size() * 2);
  }
  auto& e = table[&c];
  if (e.alive.Get() != &c) e = Entry{Ref<Component>(c), {}};  // a new component at a freed address
  e.handlers.emplace_back(std::move(function), std::move(h));
}

void AnimationEvents::Unregister(Component& c) { Table().erase(&c); }

bool AnimationEvents::Dispatch(SceneObject& object, const ClipEvent& event, const std::string& clipName) {
  auto& table = Table();
  // Handlers are copied out first because one of them may register or unregister and so change the
  // table under the loop.
  std::vector<std::pair<Ref<Component>, Handler>> calls;
  for (auto& comp : object.Components()) {
    auto it = table.find(comp.get());
    if (it == table.end()) continue;
    if (it->second.alive.Get() != comp.get()) {
      table.erase(it);
      continue;
    }
    for (auto& [name, h] : it->second.handlers)
      if (name == event.function) calls.emplace_back(Ref<Component>(comp.get()), h);
  }
  if (calls.empty()) {
    Log::Warning("Animation event '" + event.function + "'" + (clipName.empty() ? "" : " of clip '" + clipName + "'") +
                 " on '" + object.Name() + "' has no receiver.");
    return false;
  }
  for (auto& call : calls) {
    auto& handler = call.second;
    // An earlier handler may have destroyed this component.
    if (call.first) Engine::Guard([&] { handler(event); });
  }
  return true;
}

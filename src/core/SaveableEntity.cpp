/*
 * Gathers the text maps of an object's saveable components into one JSON object and hands the
 * parts back on restore. Both directions walk the same filtered list, so a component being
 * destroyed neither saves nor loads. Parts are checked as they are reached: a bad one throws after
 * earlier components have already taken theirs.
 */
#include "core/SaveableEntity.h"

#include "platform/core/SceneObject.h"

namespace {
std::vector<std::pair<ISaveable*, Component*>> SaveablesOn(const SceneObject& object) {
  std::vector<std::pair<ISaveable*, Component*>> out;
  for (auto& c : object.Components())
    if (auto* s = dynamic_cast<ISaveable*>(c.get()); s && !c->IsBeingDestroyed()) out.emplace_back(s, c.get());
  return out;
}

StateMap ToStateMap(const std::string& typeName, const Json& part) {
  if (!part.is_object())
    throw SaveDataError("The saved state of " + typeName + " is not a map of text values.");
  StateMap map;
  for (auto& [key, value] : part.items()) {
    if (!value.is_string())
      throw SaveDataError("The saved value of \"" + key + "\" in " + typeName + " is not text.");
    map.Set(key, value.get<std::string>());
  }
  return map;
}
}  // namespace

Json SaveableEntity::CaptureState() {
  Json state = Json::object();
  for (auto [saveable, component] : SaveablesOn(Object())) {
    const StateMap captured = saveable->CaptureState();
    Json part = Json::object();
    for (auto& [key, value] : captured.Entries()) part[key] = value;
    state[component->TypeName()] = std::move(part);  // a second of the same type replaces the first
  }
  return state;
}

void SaveableEntity::RestoreState(const Json& state) {
  if (!state.is_object())
    throw SaveDataError("The saved record of \"" + uniqueIdentifier + "\" is not a JSON object.");
  for (auto [saveable, component] : SaveablesOn(Object())) {
    const std::string type = component->TypeName();
    auto it = state.find(type);
    // A component with no part in the record is not called and keeps its present values.
    if (it == state.end()) continue;
    saveable->RestoreState(ToStateMap(type, *it));
  }
}

bool SaveableEntity::StillAsUnread(const Json& state) {
  if (!m_Unread) return false;
  // The whole JSON value is compared. The first difference drops the mark, so a later return to
  // the old state is written like any other.
  if (*m_Unread == state) return true;
  m_Unread.reset();
  return false;
}

bool SaveableEntity::IsUnique(const std::string& candidate) {
  auto it = globalLookup.find(candidate);
  if (it == globalLookup.end()) return true;
  SaveableEntity* owner = it->second.Get();
  if (owner == this) return true;
  // An entry whose entity is gone or now bears another id is stale: it is erased and the id counts
  // as free.
  if (!owner || owner->GetUniqueIdentifier() != candidate) {
    globalLookup.erase(it);
    return true;
  }
  return false;
}

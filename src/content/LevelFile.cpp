/*
 * Builds a tree of scene objects from a level's JSON, or destroys what it made and throws. Build
 * walks the "objects" list through Builder, which makes each object bare or from a registered
 * prefab and hands its component fields to FieldReaders. Those readers are kept until the whole
 * tree stands; then references are resolved, save identifiers prefixed and compared, prices tested
 * and required fields checked, in that order. The shared prefab table must be filled beforehand.
 */
#include "content/LevelFile.h"

#include <cmath>
#include <deque>
#include <memory>

#include "content/ComponentTypes.h"
#include "core/SaveableEntity.h"
#include "economy/PurchareArea.h"
#include "platform/core/Engine.h"
#include "platform/data/DataPaths.h"
#include "platform/data/TextFormat.h"

namespace {

struct Builder {
  Scene& scene;
  std::string file;
  std::vector<std::unique_ptr<FieldReader>> readers;
  std::deque<Json> keep;  // the field documents the readers point into (a deque never moves them)

  std::string Where(const SceneObject& o) const { return file + ": object \"" + o.Path() + "\""; }

  // The finite test follows the conversion, since 1e39 is a valid JSON number but exceeds a
  // float's largest value, about 3.4e38. The message dumps the JSON value, so it shows that number
  // rather than infinity.
  static glm::vec3 Vec3(const Json& j, const std::string& where, const char* what) {
    if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
      throw LevelError(where + ": \"" + what + "\" must be a list of 3 numbers");
    const glm::vec3 v{j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    // A number too large for the game's floats reads as infinity: no place in any gym.
    for (int i = 0; i < 3; ++i)
      if (!std::isfinite(v[i]))
        throw LevelError(where + ": \"" + what + "\" must hold finite numbers, and " + j[i].dump() + " is not one");
    return v;
  }

  // Makes one object and recurses into its children. Top-level objects come in at depth 1, and the
  // depth test stands before anything is made, so runaway nesting ends in a LevelError rather than
  // an exhausted stack.
  void Object(const Json& j, SceneObject* parent, int depth) {
    const std::string context = file + (parent ? ": under \"" + parent->Path() + "\"" : "");
    if (depth > LevelFile::kDeepestNesting)
      throw LevelError(context + ": \"children\" are nested more than " + std::to_string(LevelFile::kDeepestNesting) +
                       " deep; no level needs that many");
    if (!j.is_object()) throw LevelError(context + ": an object must be a JSON object");
    // A closed set of keys makes a misspelling such as "postion" an error instead of a setting
    // silently dropped.
    static const std::set<std::string> known = {"name",   "prefab", "position", "rotation", "scale", "active",
                                                "tag",    "layer",  "saveId",   "components", "children"};
    for (auto& [key, value] : j.items())
      if (!known.count(key)) throw LevelError(context + ": unknown key \"" + key + "\" in an object");

    SceneObject* o;
    if (auto p = j.find("prefab"); p != j.end()) {
      if (!p->is_string()) throw LevelError(context + ": \"prefab\" must be a name");
      const std::string prefab = p->get<std::string>();
      if (!LevelFile::HasPrefab(prefab)) throw LevelError(context + ": unknown prefab \"" + prefab + "\"");
      // MakePrefab is used rather than BuildPrefab because required fields may still be unset
      // here: this object's "components" can fill them later, and Build checks the whole tree at
      // its end.
      o = &LevelFile::MakePrefab(prefab, scene, parent);
    } else {
      o = &scene.CreateObject("Object", parent);
    }
    if (auto n = j.find("name"); n != j.end()) {
      if (!n->is_string()) throw LevelError(context + ": \"name\" must be text");
      o->SetName(n->get<std::string>());
    }
    const std::string where = Where(*o);
    Transform& t = o->GetTransform();
    if (auto v = j.find("position"); v != j.end()) t.SetLocalPosition(Vec3(*v, where, "position"));
    if (auto v = j.find("rotation"); v != j.end()) t.SetLocalEulerAngles(Vec3(*v, where, "rotation"));
    if (auto v = j.find("scale"); v != j.end()) {
      const glm::vec3 scale = Vec3(*v, where, "scale");
      // A scale of 0 flattens the object and everything under it out of the game's reach.
      if (scale.x == 0 || scale.y == 0 || scale.z == 0) throw LevelError(where + ": \"scale\" must not be 0 on any axis");
      t.SetLocalScale(scale);
    }
    if (auto v = j.find("tag"); v != j.end()) {
      if (!v->is_string()) throw LevelError(where + ": \"tag\" must be text");
      o->SetTag(v->get<std::string>());
    }
    if (auto v = j.find("layer"); v != j.end()) {
      if (!v->is_number_integer()) throw LevelError(where + ": \"layer\" must be a whole number");
      o->SetLayer(v->get<int>());
    }
    if (auto v = j.find("saveId"); v != j.end()) {
      if (!v->is_string() || v->get<std::string>().empty())
        throw LevelError(where + ": \"saveId\" must be a non-empty identifier");
      // A prefab may already carry a SaveableEntity, which is then reused. A level's
      // "saveIdPrefix" is put before this value later, so "spot" with "gym2." ends as "gym2.spot".
      auto* entity = o->GetComponent<SaveableEntity>();
      if (!entity) entity = &o->AddComponent<SaveableEntity>();
      entity->SetUniqueIdentifier(v->get<std::string>());
    }
    if (auto v = j.find("children"); v != j.end()) {
      if (!v->is_array()) throw LevelError(where + ": \"children\" must be a list");
      for (auto& child : *v) Object(child, o, depth + 1);
    }
    // Components last, so that paths to children exist.
    if (auto v = j.find("components"); v != j.end()) {
      if (!v->is_object()) throw LevelError(where + ": \"components\" must be a map of component names");
      for (auto& [key, fields] : v->items()) Configure(*o, key, fields);
    }
    if (auto v = j.find("active"); v != j.end()) {
      if (!v->is_boolean()) throw LevelError(where + ": \"active\" must be true or false");
      o->SetActive(v->get<bool>());
    }
  }

  // A key is a component type, or a child and a type split at the last colon: on a PortalDoor,
  // "Way:Portal" finds the child "Way" and sets up its Portal. The component must already be on
  // the target, as nothing here adds one.
  void Configure(SceneObject& o, const std::string& key, const Json& fields) {
    SceneObject* target = &o;
    std::string type = key;
    if (const size_t colon = key.rfind(':'); colon != std::string::npos) {
      target = o.Find(key.substr(0, colon));
      type = key.substr(colon + 1);
      if (!target) throw LevelError(Where(o) + ": there is no child \"" + key.substr(0, colon) + "\"");
    }
    const std::string where = Where(*target) + ", component " + type;
    if (!fields.is_object()) throw LevelError(where + ": fields must be a JSON object");
    const ComponentTypes::Entry* entry = ComponentTypes::Find(type);
    if (!entry) throw LevelError(where + ": unknown component type");
    Component* component = nullptr;
    for (auto& c : target->Components())
      if (c->TypeName() == type) component = c.get();
    if (!component) throw LevelError(where + ": the object has no such component");
    // The copy goes in first because the reader is built on keep.back(), and it must last as long
    // as the reader, which Build uses again after the walk.
    keep.push_back(fields);
    auto reader = std::make_unique<FieldReader>(keep.back(), where);
    entry->read(*component, *reader);
    reader->CheckAllUsed();
    readers.push_back(std::move(reader));
  }
};

}  // namespace

std::map<std::string, Prefab>& LevelFile::Prefabs() {
  static std::map<std::string, Prefab> prefabs;
  return prefabs;
}
void LevelFile::RegisterPrefab(const std::string& name, Prefab prefab) { Prefabs()[name] = std::move(prefab); }
bool LevelFile::HasPrefab(const std::string& name) { return Prefabs().count(name) != 0; }

// The name must be registered: at() throws std::out_of_range, not LevelError, for an unknown one,
// so Object asks HasPrefab first.
SceneObject& LevelFile::MakePrefab(const std::string& prefab, Scene& scene, SceneObject* parent) {
  return LevelFile::Prefabs().at(prefab)(scene, parent);
}

// Both forms walk the tree the same way and differ in the flag each component's check receives.
// This one runs while building, before the scene has handed out its shared objects; CheckWired is
// for after SceneServices has wired them.
void LevelFile::CheckRequired(const SceneObject& o, const std::string& source) { Check(o, source, false); }
void LevelFile::CheckWired(const SceneObject& o, const std::string& source) { Check(o, source, true); }

void LevelFile::Check(const SceneObject& o, const std::string& source, bool wired) {
  for (auto& c : o.Components()) {
    const ComponentTypes::Entry* entry = ComponentTypes::Find(c->TypeName());
    if (!entry) continue;
    RequiredCheck check{wired};
    entry->check(*c, check);
    if (!check.missing.empty())
      throw LevelError(source + ": object \"" + o.Path() + "\", component " + c->TypeName() + ": field \"" +
                       check.missing.front() + "\" is required and not set");
  }
  for (auto& child : o.Children()) Check(*child, source, wired);
}

namespace {

// Two objects with one save identifier would load one record and save over each other's progress:
// the identifiers of the level's objects differ from each other and from those of the scene's own
// systems (the wallet, the game manager) built before it.
void CheckSaveIds(const Scene& scene, const SceneObject& root, const std::string& fileName) {
  std::map<std::string, const SceneObject*> owners;
  auto take = [&](const SceneObject& top, bool inLevel) {
    for (SaveableEntity* e : top.GetComponentsInChildren<SaveableEntity>(true)) {
      const std::string& id = e->GetUniqueIdentifier();
      if (id.empty()) continue;
      auto [it, fresh] = owners.emplace(id, &e->Object());
      if (!fresh && inLevel)
        throw LevelError(fileName + ": object \"" + e->Object().Path() + "\": the save identifier " + JsonReader::Quote(id) +
                         " is already that of \"" + it->second->Path() + "\"; each saved object needs its own");
    }
  };
  // The other roots go first so that a clash is laid on the level's object. The level's root is
  // itself among the scene's roots; without the skip, its identifiers would be taken twice and
  // each would clash with itself.
  for (auto& top : scene.Roots())
    if (top.get() != &root) take(*top, false);
  take(root, true);
}

// A level whose progress is a set of records of its own (a second gym beside the first) puts a
// prefix before every save identifier of its objects, those its prefabs give included.
void PrefixSaveIds(SceneObject& root, const Json& prefix, const std::string& fileName) {
  // The string test comes first, as the later terms read the value as text. "gym2." passes; "gym
  // 2" is refused because the search stops at the space, index 3, and does not return npos.
  const bool plain = prefix.is_string() && !prefix.get<std::string>().empty() &&
                     prefix.get<std::string>().find_first_not_of(
                         "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._-") == std::string::npos;
  if (!plain) throw LevelError(fileName + ": \"saveIdPrefix\" must be letters, digits, '.', '_' or '-'");
  const std::string text = prefix.get<std::string>();
  // Empty identifiers stay empty: prefixed, two of them would both become "gym2." and CheckSaveIds
  // would report a clash.
  for (SaveableEntity* e : root.GetComponentsInChildren<SaveableEntity>(true))
    if (!e->GetUniqueIdentifier().empty()) e->SetUniqueIdentifier(text + e->GetUniqueIdentifier());
}

// A spot that costs nothing never takes a coin, so it never opens and the gym's growth stops there.
void CheckPrices(const SceneObject& root, const std::string& fileName) {
  // The test is written as not >= 1 so that NaN, for which every ordering comparison is false, is
  // refused along with 0 or 0.5.
  for (PurchareArea* spot : root.GetComponentsInChildren<PurchareArea>(true))
    if (!(spot->m_PurchareCost >= 1))
      throw LevelError(fileName + ": object \"" + spot->Object().Path() + "\", component " + spot->TypeName() + ": field \"m_PurchareCost\" must be a price of at least 1 coin, and " +
                       TextFormat::Float(spot->m_PurchareCost) + " is not one");
}

}  // namespace

SceneObject& LevelFile::BuildPrefab(const std::string& name, Scene& scene, SceneObject* parent) {
  auto it = Prefabs().find(name);
  if (it == Prefabs().end()) throw LevelError("unknown prefab \"" + name + "\"");
  return Checked("prefab " + name, it->second)(scene, parent);
}

// The returned function owns its name and prefab, so it can be called after this one returns. On a
// failed check it destroys the new object before passing the error on, and the caller never
// receives an incomplete one.
Prefab LevelFile::Checked(std::string name, Prefab prefab) {
  return [name = std::move(name), prefab = std::move(prefab)](Scene& scene, SceneObject* parent) -> SceneObject& {
    SceneObject& o = prefab(scene, parent);
    try {
      CheckRequired(o, name);
    } catch (...) {
      scene.GetEngine().DestroyNow(o);
      throw;
    }
    return o;
  };
}

SceneObject& LevelFile::Build(Scene& scene, const Json& level, const std::string& fileName) {
  if (!level.is_object()) throw LevelError(fileName + ": a level must be a JSON object");
  std::string name = "Level";
  if (auto n = level.find("name"); n != level.end() && n->is_string()) name = n->get<std::string>();
  SceneObject& root = scene.CreateObject(name);
  Builder b{scene, fileName, {}, {}};
  try {
    auto objects = level.find("objects");
    if (objects == level.end() || !objects->is_array())
      throw LevelError(fileName + ": a level needs an \"objects\" list");
    // An empty gym has nothing to buy, serve or walk to: a level like that is a file that lost its objects.
    if (objects->empty()) throw LevelError(fileName + ": the \"objects\" list is empty; a level needs at least one object");
    for (auto& o : *objects) b.Object(o, &root, 1);
    Engine& engine = scene.GetEngine();
    // The part after the last colon is cut off, so "Way:Portal" looks for "Way". The level is
    // searched before the rest of the scene and the engine, so its own object wins when a path
    // exists in more than one.
    PathResolver resolve = [&](const std::string& full) -> SceneObject* {
      const std::string path = full.substr(0, full.rfind(':') == std::string::npos ? full.size() : full.rfind(':'));
      if (SceneObject* o = root.Find(path)) return o;
      if (SceneObject* o = scene.Find(path)) return o;
      return engine.Find(path);
    };
    // Waiting until here lets a field refer to an object listed later in the file.
    for (auto& r : b.readers) r->ResolveReferences(resolve);
    // Prefixing precedes the comparison: a level's "Wallet" with prefix "gym2." becomes
    // "gym2.Wallet" and does not clash with a "Wallet" among the scene's systems.
    if (auto p = level.find("saveIdPrefix"); p != level.end()) PrefixSaveIds(root, *p, fileName);
    CheckSaveIds(scene, root, fileName);
    CheckPrices(root, fileName);
    CheckRequired(root, fileName);
  } catch (...) {
    scene.GetEngine().DestroyNow(root);
    throw;
  }
  return root;
}

// Level lists are read through here too, so the document's shape is left to the callers to check.
Json LevelFile::ReadFile(const std::string& path) {
  auto text = DataPaths::ReadTextFile(path);
  if (!text) throw LevelError(path + ": the level file cannot be read: " + DataPaths::WhyUnreadable(path));
  return ParseText(*text, path);
}

Json LevelFile::ParseText(std::string_view text, const std::string& source) {
  auto read = JsonReader::Parse(text, kLimits);
  if (!read) throw LevelError(source + ": " + read.error);
  return std::move(*read.value);
}

SceneObject& LevelFile::BuildFile(Scene& scene, const std::string& path) {
  return Build(scene, ReadFile(path), path);
}

#pragma once
// LevelFile: builds a level designer's file (assets/levels/*.json) into a scene: objects placed from
// prefabs, authored fields set through each component's Visit list, references wired by object
// path, save identifiers given. A file with an unknown prefab, component, field or reference is
// refused as a whole with a LevelError that names it.
//
//   { "name": "gym",
//     "objects": [
//       { "name": "Reception", "prefab": "ReceptionDesk", "position": [0, 0, 4], "rotation": [0, 180, 0],
//         "saveId": "reception", "active": true, "tag": "Untagged",
//         "components": { "ReceptionDesk": { "m_ClientSpawnTime": 3 },
//                         "Queue/Place1:Transform": { } },
//         "children": [ { "name": "Spot", "position": [1, 0, 0] } ] } ] }
//
// A reference is the path of an object from the level's root ("Reception/Queue/Place1"), or from the
// roots of the loaded scenes; "Path:TypeName" picks one component of that object.
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "content/Fields.h"
#include "platform/core/Prefab.h"
#include "platform/data/Json.h"
#include "platform/data/JsonReader.h"

class Scene;
class SceneObject;

class LevelFile {
 public:
  static void RegisterPrefab(const std::string& name, Prefab prefab);
  static bool HasPrefab(const std::string& name);
  // Builds a prefab for a level, which wires and checks it afterwards.
  static SceneObject& MakePrefab(const std::string& name, Scene& scene, SceneObject* parent);
  // Builds a prefab on its own, outside any level, and refuses it (LevelError) as CheckRequired does.
  static SceneObject& BuildPrefab(const std::string& name, Scene& scene, SceneObject* parent);
  // The same builder, checking every object it builds: what pools and spawners hold for the objects
  // they make during the game, where no level file comes after to wire what the prefab left out.
  // `name` heads the error ("prefab Customer: object ...").
  static Prefab Checked(std::string name, Prefab prefab);

  // Every reference marked required on every object under root is set, or a LevelError names the
  // first that is not: "<source>: object "Gym/Pump", component Pump: field "m_Machine" is required
  // and not set". A missing one would otherwise be an object that quietly does nothing.
  static void CheckRequired(const SceneObject& root, const std::string& source);
  // The same once the scene's builder has handed out the scene's shared objects: the references
  // marked kHandedOut are required too.
  static void CheckWired(const SceneObject& root, const std::string& source);

  // Builds the level under a new root object named after it; the objects stay dormant until the
  // scene (or the caller) brings them into play. Throws LevelError; nothing is left behind then.
  static SceneObject& Build(Scene& scene, const Json& level, const std::string& fileName);
  // Reads and builds a file. Throws LevelError for a file that cannot be read or parsed.
  static SceneObject& BuildFile(Scene& scene, const std::string& path);
  static Json ReadFile(const std::string& path);
  // Parses a level's text within kLimits; `source` heads the LevelError.
  static Json ParseText(std::string_view text, const std::string& source);

  // Objects nest this deep at most: the gym needs a handful of levels, and every step through a
  // tree (building, bringing into play, destroying) goes down it one level at a time.
  static constexpr int kDeepestNesting = 64;
  // What a level file may be: objects nested kDeepestNesting deep take two levels of JSON each, and
  // their component fields a few more; a key named twice in one object is a designer's slip that
  // would otherwise keep only one of the two.
  static constexpr JsonLimits kLimits{
      .maxBytes = 16u << 20, .maxDepth = 2 * kDeepestNesting + 16, .maxValues = 1u << 20, .refuseDuplicateKeys = true};

 private:
  static void Check(const SceneObject& root, const std::string& source, bool wired);
  static std::map<std::string, Prefab>& Prefabs();
};

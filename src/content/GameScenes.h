#pragma once
// GameScenes: the scenes of the build, in build order: the loading scene (0) and "GameScene" (1).
#include <string>

class Engine;
class Scene;
class SceneObject;

namespace GameScenes {
constexpr const char* kLoading = "Loading";
constexpr const char* kGame = "GameScene";
// Save identifiers of the core's entities; they must never change, or saved progress is lost.
constexpr const char* kGameManagerId = "GameManager";
constexpr const char* kWalletId = "Wallet";

// The game scene builds the core's systems and then the level file (default: the built-in gym).
void Register(Engine& engine, const std::string& levelFile = "");
// What every game scene carries before its level: the core's systems ("Systems") and the panels,
// the game manager showing restored switches through the options window. Returns the systems' root.
SceneObject& BuildSystemsAndPanels(Scene& scene);
// The level file a game scene is built from when none is named and there is no level list.
std::string DefaultLevelFile();
// The game's list of gyms (assets/levels/levels.json), played when no level is named.
std::string DefaultLevelList();
// The object under the systems that holds the level loader.
constexpr const char* kLevels = "Levels";
// Builds the level (each level of a level list) in a scratch scene and throws it away; the
// LevelError's text names the fault.
// Call it before the game's engine exists.
void CheckLevelFile(const std::string& levelFile);
}  // namespace GameScenes

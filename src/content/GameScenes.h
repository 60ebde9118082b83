#pragma once
// GameScenes: the scenes of the build, in build order: the loading scene (0) and "GameScene" (1).
class Engine;

namespace GameScenes {
constexpr const char* kLoading = "Loading";
constexpr const char* kGame = "GameScene";
// Save identifiers of the core's entities; they must never change, or saved progress is lost.
constexpr const char* kGameManagerId = "GameManager";
constexpr const char* kWalletId = "Wallet";

void Register(Engine& engine);
}  // namespace GameScenes

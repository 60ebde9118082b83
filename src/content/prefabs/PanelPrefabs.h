#pragma once
// PanelPrefabs: the game's panels as a prefab — a screen canvas with the settings button on the HUD,
// the options window it opens (sound, music and vibration switches) and the developer window behind
// the developer key (ads, fast-forward, palettes) — and the registration a level needs.
#include <memory>
#include <vector>

#include "player/Textures.h"

class Material;
class Scene;
class SceneObject;

// Registers the "Panels" prefab and the panel components a level may configure.
void RegisterPanelPrefabs();

namespace PanelPrefabs {
inline constexpr const char* kPanels = "Panels";

// The panels' canvas, dormant until placed. Its root carries the OptionPanel (the game manager's
// m_OptionPanel, "Panels:OptionPanel" in a level), the DebugPanel and the PalleteColorChange.
SceneObject& Panels(Scene& scene, SceneObject* parent = nullptr);
// Gives the developer panel and the remote palette choice the gym's two shared materials, with the
// gym's palettes made from their current textures. Call before the panels are placed, so the remote
// choice is applied when they come into play.
void UsePalettes(SceneObject& panels, std::shared_ptr<Material> palette, std::shared_ptr<Material> ground);
// The same with the palettes given (made once from the textures as built, so that a game scene made
// again after a palette change still starts its round from the gym's own colours).
void UsePalettes(SceneObject& panels, std::shared_ptr<Material> palette, std::shared_ptr<Material> ground,
                 const std::vector<Textures>& palettes);
}  // namespace PanelPrefabs

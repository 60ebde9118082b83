#pragma once
// Prefabs of the growing gym: purchase spots and what they build, unlock groups, sinking walls,
// the entrance door, mats, the office and shower floors, the progression and camera systems, the
// tutorial with its arrows and starting money, and the money bag with its offer window.
class LabelManager;
class SceneObject;

void RegisterGrowthPrefabs();

namespace GrowthPrefabs {
// Gives a label manager the price labels of every kind a purchase spot asks for.
void AddPriceLabelTemplates(LabelManager& manager);
// The parts the player carries for buying, taking bags, mats and the floor zones.
void AttachPlayerParts(SceneObject& player);
}  // namespace GrowthPrefabs

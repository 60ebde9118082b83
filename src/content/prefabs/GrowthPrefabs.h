#pragma once
// Prefabs of the growing gym: purchase spots and what they build, unlock groups, sinking walls,
// the entrance door, mats, the office and shower floors, the progression and camera systems, the
// tutorial with its arrows and starting money, and the money bag with its offer window.
class LabelManager;
class Scene;
class SceneObject;

void RegisterGrowthPrefabs();

namespace GrowthPrefabs {
// Gives a label manager the price labels of every kind a purchase spot asks for.
void AddPriceLabelTemplates(LabelManager& manager);
// The parts the player carries for buying, taking bags, mats and the floor zones.
void AttachPlayerParts(SceneObject& player);
// "PurchaseSpot" (hire: "HireSpot"): the spot the player stands on to pay, with its zone, marker and
// save entity; the level gives it its save identifier, its price and what it builds.
SceneObject& PurchaseSpot(Scene& s, SceneObject* parent, bool hire = false);
// "BuiltObject": what a spot builds when the level names nothing else, hidden until it is bought.
SceneObject& BuiltObject(Scene& s, SceneObject* parent);
// "UnlockGroup": spots that go on offer together once the spot that opens them is built; the level
// gives it its save identifier.
SceneObject& UnlockGroup(Scene& s, SceneObject* parent);
// "GameProgressionManager": offers the spots in their order and flies the camera over what it offers.
SceneObject& ProgressionManager(Scene& s, SceneObject* parent);
// The tutorial: "TutorialManager" (its save entity for the level to name) and its "TutorialStep"s,
// each a zone with its arrow.
SceneObject& TutorialManager(Scene& s, SceneObject* parent);
SceneObject& TutorialStep(Scene& s, SceneObject* parent);
// "StartingMoney": the newcomer's first bundles, which land one after the other; "ControlHint": the
// hint how to walk.
SceneObject& StartingMoney(Scene& s, SceneObject* parent);
SceneObject& ControlHint(Scene& s, SceneObject* parent);
// "UnlockCount": the counter of what has been built.
SceneObject& UnlockCount(Scene& s, SceneObject* parent);
// The building's moving parts: "EntranceDoor" (counts who comes in and goes out, swings open for
// them), a "Mat" that gives underfoot, a "SinkingWall", the "OfficeFloor" and "ShowerFloor" zones the
// player's sound follows, and a "TriggerZone".
SceneObject& EntranceDoor(Scene& s, SceneObject* parent);
SceneObject& Mat(Scene& s, SceneObject* parent);
SceneObject& SinkingWall(Scene& s, SceneObject* parent);
SceneObject& OfficeFloor(Scene& s, SceneObject* parent);
SceneObject& ShowerFloor(Scene& s, SceneObject* parent);
SceneObject& TriggerZone(Scene& s, SceneObject* parent);
// "PriceLabels": a label manager with the price labels of every kind.
SceneObject& PriceLabels(Scene& s, SceneObject* parent);
// "CameraHolder": flies the camera to what a spot built and back.
SceneObject& CameraHolder(Scene& s, SceneObject* parent);
// "CameraTransition": flies the camera to a worker an upgrade raised and back.
SceneObject& CameraTransition(Scene& s, SceneObject* parent);
// The money bag: "RewardManager" that puts "MoneyBag"s out at "RewardSpawnPoint"s, and the offer
// window "RewardPanel" a bag opens.
SceneObject& RewardManager(Scene& s, SceneObject* parent);
SceneObject& MoneyBag(Scene& s, SceneObject* parent);
SceneObject& RewardSpawnPoint(Scene& s, SceneObject* parent);
SceneObject& RewardPanel(Scene& s, SceneObject* parent);
}  // namespace GrowthPrefabs

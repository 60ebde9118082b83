#pragma once
// VisitPrefabs: the objects of a customer's visit, built in code and registered by name for level
// files: customers and their spawner, the reception desk with its queue and money pile, the
// television, the seven kinds of equipment, repair spots, money bundles and their pools, the floating
// labels, the flying wallet icons and the player's visit side.
//
// Each builder makes a dormant tree under the parent and returns its root; the caller (the level
// loader, a pool, a test) places it. Scene-wide systems are looked up when the objects come into
// play, so a level places "VisitSystems", "LabelManager", "MoneyPool" and "MoneyHud" once.
#include "customers/InteractiveObjectEnum.h"
#include "platform/core/Prefab.h"

class MeshRenderer;
class Scene;
class SceneObject;

void RegisterVisitPrefabs();

namespace VisitPrefabs {
SceneObject& VisitSystems(Scene& s, SceneObject* parent);
SceneObject& LabelManager(Scene& s, SceneObject* parent);
SceneObject& BarLabel(Scene& s, SceneObject* parent);
SceneObject& PriceLabel(Scene& s, SceneObject* parent);
SceneObject& MoneyBundle(Scene& s, SceneObject* parent);
SceneObject& MoneyPool(Scene& s, SceneObject* parent);
SceneObject& MoneyHud(Scene& s, SceneObject* parent);
SceneObject& Customer(Scene& s, SceneObject* parent);
// A customer's figure under its root: "Body" (its torso and head, fat at first, which the clips
// move onto a machine) with the limbs "Body/ArmL", "ArmR", "LegL" and "LegR" the clips pose. Returns
// the body's renderer.
MeshRenderer& CustomerBody(Scene& s, SceneObject& root);
// A spawner of the given customer (the game's own by default; a test may hand it one whose stays it
// shortened).
SceneObject& CustomerSpawner(Scene& s, SceneObject* parent, Prefab customer = &Customer);
// The desk with its queue of waiting places and the spots of its money pile; the game's desk has
// four of each.
inline constexpr int kDeskPlaces = 4;
inline constexpr int kDeskStackSpots = 4;
SceneObject& ReceptionDesk(Scene& s, SceneObject* parent, int places = kDeskPlaces, int stackSpots = kDeskStackSpots);
SceneObject& TvPanel(Scene& s, SceneObject* parent);
SceneObject& Equipment(Scene& s, SceneObject* parent, InteractiveObjectEnum kind);
SceneObject& RepairSpot(Scene& s, SceneObject* parent);
SceneObject& Player(Scene& s, SceneObject* parent);
// The owner's figure under a character's root: "Body" (what the clips bob, lean and breathe), the
// figure a little larger than a customer under it, its limbs hanging from their joints and the ring
// on the floor. The limbs are "Body/Figure/ArmL", "ArmR", "LegL", "LegR".
struct OwnerLimbs {
  SceneObject *body, *armL, *armR, *legL, *legR;
};
OwnerLimbs OwnerFigure(Scene& s, SceneObject& root, float yaw = 0);
// The keyboard character (arrow keys) in the owner's figure, its limbs swinging as it walks.
SceneObject& KeyboardCharacter(Scene& s, SceneObject* parent);
// The prefab name of a kind of equipment ("WeightBar_Bench", "Tredmil", ..., "Shower").
const char* EquipmentName(InteractiveObjectEnum kind);
}  // namespace VisitPrefabs

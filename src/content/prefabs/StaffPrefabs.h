#pragma once
// StaffPrefabs: the three hireable workers (each with its three looks and its level data), the
// upgrade panel window with one row per worker, and the office's upgrade zone, registered by name
// for level files: "Receptionist", "Trainer", "Plumber", "UpgradePanel", "GymUpgradeZone".
//
// A level wires each row to its worker ("UpgradePanel/Window/Holder/TrainerRow:WorkerUpgrade":
// {"m_IWorker": "Trainer"}) and may change its prices ("m_ButtonCosts"). The player's character
// needs the upgrade zone's trigger side, which AddPlayerParts puts on it.
#include <vector>

#include "content/prefabs/StaffKit.h"

class Scene;
class SceneObject;

void RegisterStaffPrefabs();

namespace StaffPrefabs {
// Each worker with its level data: the game's (StaffKit::Stats) unless a caller hands in its own.
// Its save identifier is "worker.<worker>".
SceneObject& Receptionist(Scene& s, SceneObject* parent, WorkerStatsPtr stats = nullptr);
SceneObject& Trainer(Scene& s, SceneObject* parent, WorkerStatsPtr stats = nullptr);
SceneObject& Plumber(Scene& s, SceneObject* parent, WorkerStatsPtr stats = nullptr);
// The upgrade panel, dormant and shut, with a row for each worker given, top to bottom; the game's has
// all three. A row's save identifier is "upgrade.<worker>", its object "<Worker>Row".
inline const std::vector<StaffKit::Worker> kAllWorkers = {StaffKit::Worker::Receptionist, StaffKit::Worker::Trainer,
                                                          StaffKit::Worker::Plumber};
SceneObject& UpgradePanel(Scene& s, SceneObject* parent, const std::vector<StaffKit::Worker>& workers = kAllWorkers);
SceneObject& GymUpgradeZone(Scene& s, SceneObject* parent);
// What the player's character carries to open the panel in the office.
void AddPlayerParts(SceneObject& player);
}  // namespace StaffPrefabs

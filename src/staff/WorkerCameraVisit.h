#pragma once
// WorkerCameraVisit: the camera's visit to a worker whose upgrade button hired it — the panel
// closes and the controls lock, the camera flies over the worker, the worker is raised on arrival,
// and the camera flies back before the controls and the panel return.
#include <glm/glm.hpp>

class IWorkerStats;
class SceneObject;
class UpgradePanel;

namespace WorkerCameraVisit {
// The camera sits this far above and behind the worker it shows.
constexpr glm::vec3 kViewOffset{0, 14.5f, -12.5f};
// With no camera to fly (headless tools), the worker is raised at once and the panel reopened.
void CameraMoveAnimation(SceneObject& target, IWorkerStats& worker, UpgradePanel* panel);
}  // namespace WorkerCameraVisit

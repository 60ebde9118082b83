#pragma once
// IWorkerCameraVisit: the camera visit that a worker upgrade asks for: the row's panel closes, the
// camera flies to the worker, the worker is upgraded on arrival, the camera comes back and the panel
// opens again. The player's camera implements it.
#include <functional>

class Component;
class IWorkerStats;
class SceneObject;

class IWorkerCameraVisit {
 public:
  using PanelAction = std::function<void(Component& panel)>;
  virtual ~IWorkerCameraVisit() = default;
  virtual void VisitWorker(SceneObject& target, IWorkerStats& worker, Component* panel, PanelAction closePanel,
                           PanelAction openPanel) = 0;
};

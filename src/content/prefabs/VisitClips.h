#pragma once
// VisitClips: the animation graphs and clips of the visit, as data. The customer's activity clips
// are replaced per kind of equipment through override sets; the clips call the named operations
// of the visit at their moments (getting up, the shower look, starting the training, counting a
// use, raising the repair spot, freeing the machine, the shower's water and tip).
#include "customers/ActivitieAnimations.h"
#include "platform/anim/AnimatorController.h"

namespace VisitClips {

ControllerPtr CustomerController();
// The walking set a customer wears when it comes in (no replacements).
OverrideSetPtr DefaultCustomerSet();
// One entry per kind of equipment.
ActivitieAnimationsPtr CustomerActivitySets();
ControllerPtr EquipmentController(InteractiveObjectEnum kind);
ControllerPtr PlayerController();

}  // namespace VisitClips

#pragma once
// LoadingController: sits in the loading scene and asks the loader for the game scene.
#include "platform/core/Component.h"

class LoadingController : public Component {
 protected:
  void OnStart() override;
};

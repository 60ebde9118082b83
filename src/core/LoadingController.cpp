/*
 * Requests the game scene when the component starts, or logs an error without a loader.
 */
#include "core/LoadingController.h"

#include "core/SceneLoader.h"
#include "platform/core/Log.h"

void LoadingController::OnStart() {
  if (!SceneLoader::Instance) {
    Log::Error("There is no scene loader to load the game scene with.");
    return;
  }
  SceneLoader::Instance->LoadGameScene();
}

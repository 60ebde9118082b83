/*
 * Puts process-wide state back to its starting values: the core's and publisher's directly, then
 * whatever other folders registered, in registration order.
 */
#include "core/ProcessState.h"

#include <string>
#include <utility>
#include <vector>

#include "core/GameEvents.h"
#include "core/GameManager.h"
#include "core/PeristentObjectSpawner.h"
#include "core/SaveableEntity.h"
#include "core/SceneLoader.h"
#include "platform/core/Application.h"
#include "platform/core/Time.h"
#include "platform/ui/Input.h"
#include "platform/ui/Joystick.h"
#include "publisher/Orvale.h"
#include "publisher/OrvaleRemoteConfig.h"

namespace {
struct Registered {
  std::string what;
  std::function<void()> reset;
};
// Built on first use: the resetters of other files register during static initialisation.
std::vector<Registered>& Registry() {
  static std::vector<Registered> registry;
  return registry;
}
}  // namespace

// The name is copied, so the caller's text need not outlive the call. Registering twice makes both
// callbacks run.
void ProcessState::Register(const char* what, std::function<void()> reset) {
  Registry().push_back({what, std::move(reset)});
}

void ProcessState::Reset() {
  GameManager::ResetProcessState();
  Orvale::ResetForNewProcess();
  Orvale::OnEventRequested.Clear();  // the facade's listeners (tools and tests) are not the next run's
  OrvaleRemoteConfig::ResetForNewProcess();
  PeristentObjectSpawner::hasSpawned = false;
  SceneLoader::Instance = nullptr;
  SaveableEntity::globalLookup.clear();
  Time::Reset();
  // A GameManager sets its own frame rate and touch mode again once it is created and enabled.
  Application::targetFrameRate = -1;
  Application::multiTouchEnabled = true;
  Input::Reset();
  Joystick::ReleaseSteer();
  // Listeners must subscribe after the reset, as GameManager does in OnEnabled.
  GameEvents::BagColide.Clear();
  GameEvents::OptionsSave.Clear();
  GameEvents::AdDisableEnable.Clear();
  GameEvents::ProjectTimeIncreaseDisableEnable.Clear();
  GameEvents::IncreaseHowMuchObjectCountUnlocked.Clear();
  // These run last, so they find the core already reset. The list is kept for the next Reset.
  for (auto& r : Registry()) r.reset();
}

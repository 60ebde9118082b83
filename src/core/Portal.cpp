#include "core/Portal.h"

#include "core/Fader.h"
#include "core/SavingWrapper.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"

void Portal::OnTriggerEnter(Collider& other) {
  // A collider's tag is the tag of the object it sits on.
  if (other.Object().CompareTag("Player")) PlayerEntered();
}

void Portal::PlayerEntered() {
  if (m_Transiting) return;
  StartRoutine(Transition());
}

Routine Portal::Transition() {
  if (sceneToLoad < 0) {
    Log::Error("Scene to load not set.");
    co_return;
  }
  m_Transiting = true;
  Engine& engine = *Engine::Current();
  engine.KeepAcrossScenes(Object());
  Ref<Fader> fader = engine.FindObjectOfType<Fader>();
  Ref<SavingWrapper> wrapper = engine.FindObjectOfType<SavingWrapper>();

  if (fader) co_await fader->FadeOut(fadeOutTime);
  if (wrapper) wrapper->SaveAll();

  auto load = engine.LoadSceneAsync(sceneToLoad);
  co_await WaitFor(load);

  // A wrapper that lived in the old scene went with it; the new scene brings its own.
  if (!wrapper) wrapper = engine.FindObjectOfType<SavingWrapper>();
  if (wrapper) {
    wrapper->Load();
    wrapper->SaveAll();
  }
  co_await Wait{fadeWaitTime};
  if (!fader) fader = engine.FindObjectOfType<Fader>();
  if (fader) fader->FadeIn(fadeInTime);
  engine.Destroy(Object());
}

#include "core/Portal.h"

#include "core/Fader.h"
#include "core/LevelLoader.h"
#include "core/SavingWrapper.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Widgets.h"
#include "publisher/Orvale.h"

void Portal::OnTriggerEnter(Collider& other) {
  // A collider's tag is the tag of the object it sits on.
  if (other.Object().CompareTag("Player")) PlayerEntered(&other.Object());
}

void Portal::PlayerEntered(SceneObject* traveller) {
  if (m_Transiting) return;
  m_Traveller = traveller;
  StartRoutine(Transition());
}

Routine Portal::Transition() {
  if (sceneToLoad < 0) {
    Log::Error("Scene to load not set.");
    co_return;
  }
  m_Transiting = true;
  Engine& engine = *Engine::Current();
  // The portal goes on alone: the scene it leaves (its door, its gym) goes with the change.
  if (Object().Parent()) Object().SetParent(nullptr, true);
  engine.KeepAcrossScenes(Object());
  Ref<Fader> fader = engine.FindObjectOfType<Fader>();
  Ref<SavingWrapper> wrapper = engine.FindObjectOfType<SavingWrapper>();

  if (fader) co_await fader->FadeOut(fadeOutTime);
  if (m_Level >= 0)
    if (auto* loader = engine.FindObjectOfType<LevelLoader>()) loader->level = m_Level;
  if (SceneObject* traveller = m_Traveller.Get(); traveller && spawnPoint)
    traveller->GetTransform().SetPosition(spawnPoint->GetTransform().Position());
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

void PortalSign::OnStart() {
  if (Text* text = m_Text.Get()) text->text = Orvale::GetLocalizedText("portal.sign", std::to_string(m_Gym));
}

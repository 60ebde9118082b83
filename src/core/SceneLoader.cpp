/*
 * Runs a scene load behind a progress screen. LoadScene starts the load with activation held back,
 * and OnFrame then moves the bar and releases the scene once it is loaded and the publisher
 * services are ready or their wait has run out. The completed callback comes after that release
 * and hides the screen if asked to.
 */
#include "core/SceneLoader.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/ui/Widgets.h"
#include "publisher/Orvale.h"

void SceneLoader::OnCreated() {
  if (Instance && Instance != this) {
    m_Duplicate = true;
    // The first loader stays in Instance; OnDestroyed clears it only for its owner, so destroying
    // this duplicate leaves it set.
    Engine::Current()->DestroyNow(Object());
    return;
  }
  Instance = this;
  Object().SetActive(false);
  if (canvas) canvas->SetEnabled(true);
}

void SceneLoader::OnDestroyed() {
  if (Instance == this) Instance = nullptr;
}

void SceneLoader::OnEnabled() {
  if (fillImage) fillImage->SetFill(0);
}

void SceneLoader::LoadScene(const std::string& name, bool hide) {
  OnStartLoad.Invoke(name);
  Object().SetActive(true);
  sceneLoaded = false;
  hideOnLoad = hide;
  sceneLoading = Engine::Current()->LoadSceneAsync(name);
  if (!sceneLoading) return;  // the engine has logged the unknown scene
  sceneLoading->allowSceneActivation = false;
  m_LoadCompleted = sceneLoading->completed.Subscribe([this] {
    sceneLoaded = true;
    Log::Info("Scene \"" + sceneLoading->SceneName() + "\" is in play.");
    // The loading screen has done its work once the scene is in: it goes out of sight.
    if (hideOnLoad) Object().SetActive(false);
  });
  loading = true;
  progressRemote = Orvale::initialized ? 1.0f : 0.0f;
  Log::Info("Loading scene \"" + name + "\".");
}

void SceneLoader::ShowProgress(float shown) {
  const float fill = Mathf::Clamp01(shown);
  if (fillImage) fillImage->SetFill(fill);
  if (m_Fatty && fillImage) {
    auto* bar = fillImage->GetComponent<RectTransform>();
    const float w = bar ? bar->Width() : 0;
    // The marker runs from one edge of the bar to the other around its centre: width 200 and fill
    // 0.25 give 50 - 100 = -50.
    m_Fatty->anchoredPosition.x = w * fill - 0.5f * w;
  }
}

void SceneLoader::OnFrame() {
  if (!loading || !sceneLoading) return;
  remoteDone = Orvale::initialized;

  float p = sceneLoading->Progress();
  // Within this band the bar keeps the last value from outside it: after 0.6, a reading of 0.725
  // still shows 0.6.
  if (p >= 0.72f && p <= 0.73f)
    p = progressScene;
  else
    progressScene = p;

  float shown;
  if (remoteDone) {
    shown = p;
    progressRemote = 1;
  } else {
    progressRemote = remoteLoadTime / REMOTE_MAX_LOAD_TIME;
    // Scene and services count half each: progress 0.6 after 2.5 of 5 s shows 0.3 + 0.25 = 0.55.
    shown = 0.5f * p + 0.5f * progressRemote;
  }
  ShowProgress(shown);

  if (progressScene > 0.89f) sceneLoaded = true;

  if (!remoteDone) {
    remoteLoadTime += Time::DeltaTime();
    if (remoteLoadTime > REMOTE_MAX_LOAD_TIME) {
      remoteDone = true;
      Log::Info("The publisher services are not ready after 5 s; the game goes on without them.");
    } else {
      return;
    }
  }
  if (sceneLoaded) {
    sceneLoading->allowSceneActivation = true;
    loading = false;
  }
}

#pragma once
// SceneLoader: the loading screen. Loads a scene with activation held back, fills the bar with the
// scene's progress and the wait for the publisher services, and lets the scene in once it is ready
// and the services are ready (or have been waited for long enough).
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

class Canvas;
class Image;
class RectTransform;
class SceneObject;
class SceneLoad;

class SceneLoader : public Component {
 public:
  static constexpr float REMOTE_MAX_LOAD_TIME = 5.0f;
  static inline SceneLoader* Instance = nullptr;

  void LoadGameScene() { LoadScene("GameScene", true); }
  void LoadScene(const std::string& name, bool hideOnLoad);

  Ref<Canvas> canvas;
  Ref<Image> fillImage;
  Ref<RectTransform> m_Fatty;
  Ref<SceneObject> logo, loadingPanel;
  Event<const std::string&> OnStartLoad;

  // Read by tests and the tools.
  bool IsLoading() const { return loading; }
  float RemoteLoadTime() const { return remoteLoadTime; }
  const std::shared_ptr<SceneLoad>& CurrentLoad() const { return sceneLoading; }

  template <class V>
  void Visit(V& v) {
    v("canvas", canvas);
    v("fillImage", fillImage);
    v("m_Fatty", m_Fatty, kRequired);
    v("logo", logo);
    v("loadingPanel", loadingPanel);
  }

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnFrame() override;
  void OnDestroyed() override;

 private:
  void ShowProgress(float shown);

  std::shared_ptr<SceneLoad> sceneLoading;
  Subscription m_LoadCompleted;
  bool loading = false;
  bool sceneLoaded = false;
  bool remoteDone = false;
  float remoteLoadTime = 0;
  float progressRemote = 0;
  float progressScene = 0;
  bool hideOnLoad = true;
  bool m_Duplicate = false;
};

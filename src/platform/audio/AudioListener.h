#pragma once
// AudioListener: the ears of the scene, usually on the camera. The first live listener decides
// where placed sources are heard from.
#include "platform/core/Component.h"

class AudioEngine;

class AudioListener : public Component {
 public:
  ~AudioListener() override;
  void DetachFromEngine() { m_Engine = nullptr; }

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  AudioEngine* m_Engine = nullptr;
};

#pragma once
// GameSession: one run of the game in this process: the engine with the game's scenes and the
// preference store of the data folder.
#include <memory>
#include <string>

#include "platform/anim/Tweens.h"
#include "platform/audio/AudioEngine.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/core/Engine.h"
#include "platform/data/PreferenceStore.h"
#include "platform/net/Http.h"

class GameSession {
 public:
  // How the run sounds: through the sound card, mixed silently in memory (tests can listen), or not
  // mixed at all (the autopilot's long runs: no placement is sent, the clips keep their lengths only).
  enum class Audio { Device, Memory, Unmixed };
  // Whether web requests go out (libcurl) or every request fails at once as with no network (the
  // sim and tests, which must not depend on anything outside the process).
  enum class Network { Off, On };
  explicit GameSession(const std::string& dataDir, const std::string& levelFile = "", Audio audio = Audio::Memory,
                       Network network = Network::Off, EngineOptions engine = {});
  ~GameSession();

  Engine& GetEngine() { return *m_Engine; }
  PreferenceStore& Store() { return m_Store; }
  ::Navigation& Nav() { return *m_Navigation; }
  // Loads the loading scene; the game scene follows by itself.
  void Start();
  bool InGameScene() const;

 private:
  PreferenceStore m_Store;
  std::unique_ptr<Engine> m_Engine;
  // The engine's services: tweens, trigger contacts, navigation, sound.
  std::unique_ptr<Tweens> m_Tweens;
  std::unique_ptr<PhysicsWorld> m_Physics;
  std::unique_ptr<Navigation> m_Navigation;
  std::unique_ptr<AudioEngine> m_Audio;
  std::unique_ptr<Http> m_Http;
  Subscription m_DrainHook;
};

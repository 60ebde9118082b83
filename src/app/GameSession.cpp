#include "app/GameSession.h"

#include "audio/The.h"

#include "content/GameScenes.h"
#include "core/ProcessState.h"
#include "platform/ads/AdSdk.h"
#include "platform/bridge/OrvaleJava.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/DataPaths.h"
#include "platform/net/NetworkTransport.h"
#include "platform/net/FakeTransport.h"
#include "publisher/Orvale.h"
#include "publisher/OrvaleConfig.h"
#include "publisher/OrvaleGameIdentity.h"
#include "publisher/OrvaleRemoteConfig.h"

GameSession::GameSession(const std::string& dataDir, const std::string& levelFile, Audio audioMode, Network network,
                         EngineOptions engineOptions) {
  // A session starts from the state of a fresh process, so a restart within one process is honest.
  ProcessState::Reset();

  DataPaths::SetPersistentDataPath(dataDir);
  // The store goes first: its lock tells whether this copy of the game holds the data folder.
  m_Store.Open(dataDir + "/preferences.db");
  PreferenceStore::SetCurrent(&m_Store);
  // The local configuration (the saved copy over the built-in one) is in use before the first
  // scene, so the loading screen already speaks the player's language.
  OrvaleRemoteConfig::LoadLocalGameConfig(OrvaleGameIdentity::gameId(), OrvaleGameIdentity::ApplicationVersion());
  m_Engine = std::make_unique<Engine>(engineOptions);
  // Answers to web requests are handed over at the start of each frame.
  std::unique_ptr<HttpTransport> transport;
  if (network == Network::On)
    transport = MakeNetworkTransport();
  else
    transport = std::make_unique<FakeTransport>();
  m_Http = std::make_unique<Http>(*m_Engine, std::move(transport));
  m_Tweens = std::make_unique<Tweens>(*m_Engine);
  m_Physics = std::make_unique<PhysicsWorld>(*m_Engine);
  m_Navigation = std::make_unique<Navigation>(*m_Engine);
  AudioSettings audio;
  audio.headless = audioMode != Audio::Device;
  audio.advanceWithFrames = audioMode != Audio::Unmixed;
  audio.neverMixed = audioMode == Audio::Unmixed;
  m_Audio = std::make_unique<AudioEngine>(*m_Engine, audio);
  // A run that is never mixed still hands its sound commands over each frame, as the mixer would
  // take them; otherwise they and the clips they release pile up for the whole run.
  if (audioMode == Audio::Unmixed)
    m_DrainHook = m_Engine->AddPhaseHook(FramePhase::Input, [this] { m_Audio->DrainCommands(); });
  GameScenes::Register(*m_Engine, levelFile);
  // The simulated ad network of this run: settings file, key and behaviour from the environment.
  // The publisher layer's start-up starts the advertisement layer on it.
  std::string adsError;
  AdSdk::ResetForNewProcess(AdNetworkSettings::FromEnvironment(adsError));
  // The SDK remembers the player's consent between launches in the data folder, as a phone's SDK
  // does in its own storage; a copy that does not hold the folder leaves the file to the one that does.
  AdSdk::Get().KeepConsentIn(dataDir + "/ad-network-consent", !m_Store.InUseElsewhere());
  // Said once a process: a game that falls back from its window to headless starts a second
  // session on the same settings.
  static std::string adsErrorSaid;
  if (!adsError.empty() && adsError != adsErrorSaid) Log::Warning(adsError + "; the ad network runs without it.");
  adsErrorSaid = adsError;
}

GameSession::~GameSession() {
  // The publisher's files reach the disk while this session still holds the data folder.
  Orvale::FlushFiles();
  OrvaleJava::Detach();  // the event file closes; an upload still running is given up
  m_DrainHook = {};
  m_Http.reset();  // requests still running are given up, without waiting for them
  m_Navigation.reset();
  m_Physics.reset();
  m_Tweens.reset();
  m_Engine.reset();
  m_Audio.reset();
  The::Sounds.reset();
  PreferenceStore::SetCurrent(nullptr);
}

void GameSession::Start() {
  // The publisher layer starts itself before the first scene; the loading screen waits for it.
  OrvaleConfig::init();
  m_Engine->LoadSceneNow(GameScenes::kLoading);
}

bool GameSession::InGameScene() const {
  return m_Engine->ActiveScene() && m_Engine->ActiveScene()->Name() == GameScenes::kGame;
}

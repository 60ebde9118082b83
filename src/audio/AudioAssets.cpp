/*
 * Finds the audio folder and builds from its wave files what the run plays: effects with their
 * play rules, layered music and the objects that own both. CreateAudioObjects draws on the rest
 * and wires the manager to the bank and switcher before the objects come into play, because the
 * manager publishes both when it is created. One slot name picks the bank field, the file and the
 * rules. A clip that fails to load is logged and gives null.
 */
#include "audio/AudioAssets.h"

#include <cstdlib>
#include <system_error>

#include "audio/AudioManager.h"
#include "audio/DynamicMusicSystem.h"
#include "audio/MusicSwitcher.h"
#include "audio/MusicLayout.h"
#include "audio/Reader.h"
#include "audio/Sounds.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#ifndef PUMPED_AUDIO_BUILD_DIR
#define PUMPED_AUDIO_BUILD_DIR ""
#endif

namespace fs = std::filesystem;

namespace {

// One file stands for the whole folder. The error_code form makes an unreadable path count as
// absent instead of throwing.
bool HasSounds(const fs::path& dir) {
  std::error_code ec;
  return fs::is_regular_file(dir / "music_keys.wav", ec);
}

// Climbs from the executable's own folder through at most four folders. For
// /g/build/x/src/app/pumped it looks for assets/audio in /g/build/x/src/app, /g/build/x/src,
// /g/build/x and /g/build. The limit also ends the climb at the root, whose parent is itself. If
// the link cannot be read, ec is set and the result is empty.
fs::path FromExecutable() {
  std::error_code ec;
  fs::path at = fs::read_symlink("/proc/self/exe", ec).parent_path();
  for (int up = 0; !ec && up < 4 && !at.empty(); ++up) {
    if (HasSounds(at / "assets" / "audio")) return at / "assets" / "audio";
    at = at.parent_path();
  }
  return {};
}

struct Rules {
  bool placed;
  MixerGroupId group;
  int maxConcurrent;
  SoundEffect::ConcurrentLimit limit;
  float minDelay;
  bool varyPitch;
};

// Slots without a line of their own get the last one: cashCount is flat, with at most 2 copies, a
// minDelay of 0.05 and no pitch variation. A new or renamed slot falls there too, without any
// message.
Rules RulesFor(const std::string& slot) {
  using L = SoundEffect::ConcurrentLimit;
  const MixerGroupId fx = MixerGroupId::Sounds, ui = MixerGroupId::Interface;
  if (slot == "cashSpawn" || slot == "cashInteract" || slot == "areaTakeCash") return {true, fx, 4, L::RestartOldest, 0.04f, true};
  if (slot == "uiCount") return {false, ui, 4, L::RestartOldest, 0.03f, true};
  // DontPlay keeps AudioManager::GetFree from taking back the copy that is already looping.
  // MakeEffect sets the loop by this same slot name.
  if (slot == "trainingSound") return {false, fx, 1, L::DontPlay, 0, false};
  if (slot == "enterOffice" || slot == "enterShower") return {false, ui, 1, L::RestartOldest, 0.2f, false};
  if (slot == "doorOpen" || slot == "doorClose" || slot == "smokePuff" || slot == "somethingIsBroken" ||
      slot == "startFixing" || slot == "endFixing" || slot == "unlockSound")
    return {true, fx, 2, L::RestartOldest, 0.05f, slot == "smokePuff"};
  return {false, fx, 2, L::RestartOldest, 0.05f, false};
}

std::shared_ptr<SoundEffect> MakeEffect(const std::string& slot, const std::shared_ptr<SoundSettings3D>& placed) {
  auto clip = AudioAssets::LoadClip("sfx_" + slot + ".wav");
  if (!clip) return nullptr;
  const Rules r = RulesFor(slot);
  auto e = std::make_shared<SoundEffect>();
  e->clips = {clip};
  e->mixerAttach = r.group;
  e->maxConcurrentSounds = r.maxConcurrent;
  e->concurrentLimit = r.limit;
  e->minDelay = r.minDelay;
  e->looping = slot == "trainingSound";
  e->pitchRange = r.varyPitch;
  e->pitchSlider = {0.95f, 1.06f};
  // The settings object is shared, not copied, so a later change to it reaches every placed effect
  // of the bank.
  if (r.placed) e->soundSettings3D = placed;
  return e;
}

}  // namespace

// Only the folder found from the executable is tested for sounds. A non-empty PUMPED_AUDIO_DIR
// wins unchecked, so a wrong value shows up later as load warnings.
fs::path AudioAssets::Directory() {
  if (const char* env = std::getenv("PUMPED_AUDIO_DIR"); env && *env) return env;
  if (fs::path p = FromExecutable(); !p.empty()) return p;
  return PUMPED_AUDIO_BUILD_DIR;
}

std::shared_ptr<AudioClip> AudioAssets::LoadClip(const std::string& fileName) {
  std::string error;
  // A run nobody will hear keeps the clips' lengths, not tens of megabytes of samples.
  const AudioEngine* engine = AudioEngine::Instance();
  const std::string path = (Directory() / fileName).string();
  auto clip = engine && engine->NeverMixed() ? AudioClip::LoadLengthOnly(path, &error) : AudioClip::Load(path, &error);
  if (!clip) Log::Warning("Audio: " + error);
  return clip;
}

std::shared_ptr<AudioClip> AudioAssets::StreamClip(const std::string& fileName) {
  std::string error;
  const AudioEngine* engine = AudioEngine::Instance();
  const std::string path = (Directory() / fileName).string();
  auto clip = engine && engine->NeverMixed() ? AudioClip::LoadLengthOnly(path, &error) : AudioClip::Stream(path, &error);
  if (!clip) Log::Warning("Audio: " + error);
  return clip;
}

std::shared_ptr<Sounds> AudioAssets::LoadSounds() {
  auto placed = std::make_shared<SoundSettings3D>();
  placed->rolloffMode = RolloffMode::Linear;  // the camera hangs about 15 m above the floor
  placed->minDistance = 10;
  placed->maxDistance = 60;
  placed->spread = 90;
  placed->dopplerLevel = 0;  // the camera glides; pitch bends on coins would sound wrong
  auto bank = std::make_shared<Sounds>();
  struct Slot {
    const char* name;
    Sounds::Slot Sounds::*slot;
  };
  const Slot slots[] = {
      {"doorOpen", &Sounds::doorOpen}, {"doorClose", &Sounds::doorClose}, {"smokePuff", &Sounds::smokePuff},
      {"cashSpawn", &Sounds::cashSpawn}, {"cashCount", &Sounds::cashCount},
      {"cashInteract", &Sounds::cashInteract}, {"uiCount", &Sounds::uiCount},
      {"startTraining", &Sounds::startTraining}, {"trainingSound", &Sounds::trainingSound},
      {"trainingSuccess", &Sounds::trainingSuccess}, {"areaTakeCash", &Sounds::areaTakeCash},
      {"customerServiceTimerStart", &Sounds::customerServiceTimerStart},
      {"customerServiceTimerStop", &Sounds::customerServiceTimerStop},
      {"somethingIsBroken", &Sounds::somethingIsBroken}, {"startFixing", &Sounds::startFixing},
      {"endFixing", &Sounds::endFixing}, {"unlockSound", &Sounds::unlockSound},
      {"enterOffice", &Sounds::enterOffice}, {"enterShower", &Sounds::enterShower},
  };
  for (const Slot& s : slots) (*bank).*(s.slot) = MakeEffect(s.name, placed);
  return bank;
}

// Builds the layers in turn and gives up at the first that fails. Clip and cue metadata come from
// the same file; MusicLayout::Apply fills the track from the metadata, then each of the track's
// sources gets an AudioSource on the layer's holder, all with one clip. The system must already
// sit on an object in a scene, since the engine is reached through it.
bool AudioAssets::LoadMusic(DynamicMusicSystem& system) {
  struct Layer {
    const char* name;
    std::vector<std::string> stateIDs;
  };
  const Layer layers[] = {{"beat", {"busy"}}, {"bass", {}}, {"keys", {}}};
  Engine& engine = system.Object().GetScene()->GetEngine();
  system.tracks.clear();
  system.tracks.reserve(std::size(layers));
  for (const Layer& layer : layers) {
    const std::string file = std::string("music_") + layer.name + ".wav";
    auto clip = StreamClip(file);
    auto metadata = Reader::GetMetadata((Directory() / file).string());
    music::Track track;
    std::string error;
    if (!clip || !metadata || !MusicLayout::Apply(*metadata, track, &error)) {
      if (!error.empty()) Log::Warning("Audio: " + error);
      return false;
    }
    SceneObject& holder = engine.CreateObject(std::string("Music_") + layer.name, &system.Object());
    for (auto& ref : track.sources) {
      AudioSource& s = holder.AddComponent<AudioSource>();
      s.SetClip(clip);
      s.SetOutputGroup(system.outputAudioMixerGroup);
      s.SetPriority(0);
      ref = &s;
    }
    if (system.Object().InPlay()) engine.Place(holder);  // else it comes into play with its parent
    track.clip = clip;
    track.stateIDs = layer.stateIDs;
    track.fadeOnStart = true;
    system.tracks.push_back(std::move(track));
  }
  system.states = {{"Busy", "busy"}, {"Calm", "calm"}};  // the first is where the music starts
  // currentState points into states, which was just replaced, so it must be set again. This also
  // passes the first state, Busy, to the new tracks.
  system.GoToStateFirst();
  return true;
}

SceneObject& AudioAssets::CreateAudioObjects(Scene& scene, const Parts& parts) {
  SceneObject& root = scene.CreateObject("AudioManager");
  auto& manager = root.AddComponent<AudioManager>();
  manager.sfx = parts.sounds ? parts.sounds : LoadSounds();

  SceneObject& musicObject = scene.CreateObject("Music", &root);
  auto& system = musicObject.AddComponent<DynamicMusicSystem>();
  // Loading is tried only when music is wanted, and a failed load leaves playOnAwake off. The flag
  // must be set before the object comes into play, because OnCreated reads it once.
  system.playOnAwake = parts.music && LoadMusic(system);
  system.playOnAwakeDelay = 0.5f;
  auto& switcher = musicObject.AddComponent<MusicSwitcher>();
  switcher.MusicSystem = &system;
  manager.MusicSwitcher = &switcher;

  SceneObject& single = scene.CreateObject("MusicSource", &root);
  auto& music = single.AddComponent<AudioSource>();
  music.SetOutputGroup(MixerGroupId::Music);
  music.SetLoop(true);
  manager.music = &music;
  return root;
}

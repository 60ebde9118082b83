#pragma once
// AudioAssets: finds and loads the game's generated sounds and music. The folder is, in order:
// $PUMPED_AUDIO_DIR; "assets/audio" found upwards from the running executable (two levels covers
// build/<preset>/src/app/pumped and build/<preset>/tests/...); the build folder this library was
// compiled for.
#include <filesystem>
#include <memory>
#include <string>

class AudioClip;
class DynamicMusicSystem;
class Scene;
class SceneObject;
class Sounds;

class AudioAssets {
 public:
  static std::filesystem::path Directory();
  // Logs and returns null when the file is missing or unreadable.
  static std::shared_ptr<AudioClip> LoadClip(const std::string& fileName);
  // The same clip read from its file as it plays (the music layers, too long to hold whole).
  static std::shared_ptr<AudioClip> StreamClip(const std::string& fileName);
  // A sound bank with every slot filled from "sfx_<slot>.wav" and the play rules the game uses;
  // a file that cannot be read leaves its slot empty.
  static std::shared_ptr<Sounds> LoadSounds();
  // Gives the system its three layers ("music_beat/bass/keys.wav"), each on a child object with
  // three sources, sections from the files' cue points, and the states "Calm" and "Busy".
  static bool LoadMusic(DynamicMusicSystem& system);
  // What the run's audio objects are made with: the sound bank (the one loaded from the files when
  // none is given) and whether the music is loaded and plays on awake.
  struct Parts {
    std::shared_ptr<Sounds> sounds;
    bool music = true;
  };
  // The run's audio objects, dormant until placed: "AudioManager" with the bank, its child "Music"
  // (the music system and the music switcher) and "MusicSource".
  static SceneObject& CreateAudioObjects(Scene& scene, const Parts& parts);
  static SceneObject& CreateAudioObjects(Scene& scene) { return CreateAudioObjects(scene, Parts{}); }
};

#pragma once
// SoundGroup: several sound effects played together at one level. Playlist: an empty asset kind
// kept for scene data that names it.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "audio/SoundEffect.h"

class SoundGroup {
 public:
  void Play();
  void Play3D(const glm::vec3& position);

  std::vector<std::shared_ptr<SoundEffect>> soundEffects;
  float volume = 1;

  template <class V>
  void Visit(V& v) {
    v("soundEffects", soundEffects);
    v("volume", volume);
  }
};

class Playlist {};

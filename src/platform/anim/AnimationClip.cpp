/*
 * Builds clips key by key and reads a track's value at any time. Key and Event keep their lists in
 * time order, which Sample's binary search relies on, and return the clip so calls can be chained.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>

glm::vec3 AnimationClip::Sample(const ClipTrack& track, float time) {
  const auto& k = track.keys;
  if (k.empty()) return glm::vec3(0);
  if (time <= k.front().time) return k.front().value;
  if (time >= k.back().time) return k.back().value;
  // The end checks above guarantee a key on both sides. With 10 at time 1 and 20 at time 3, time
  // 1.5 gives f = 0.25 and the value 12.5.
  auto next = std::upper_bound(k.begin(), k.end(), time, [](float t, const ClipKey& key) { return t < key.time; });
  auto prev = next - 1;
  const float span = next->time - prev->time;
  const float f = span > 0 ? (time - prev->time) / span : 1;
  return prev->value + (next->value - prev->value) * f;
}

AnimationClip& AnimationClip::Key(std::string path, ClipProperty property, float time, glm::vec3 value) {
  auto it = std::find_if(tracks.begin(), tracks.end(),
                         [&](const ClipTrack& t) { return t.path == path && t.property == property; });
  if (it == tracks.end()) {
    tracks.push_back({std::move(path), property, {}});
    it = tracks.end() - 1;
  }
  auto pos = std::upper_bound(it->keys.begin(), it->keys.end(), time,
                              [](float t, const ClipKey& key) { return t < key.time; });
  // A key with a time already present goes after the earlier one, so two keys at one time inside a
  // track make a jump.
  it->keys.insert(pos, {time, value});
  return *this;
}

AnimationClip& AnimationClip::Event(float time, std::string function, std::string stringParameter) {
  ClipEvent e;
  e.time = time;
  e.function = std::move(function);
  e.stringParameter = std::move(stringParameter);
  auto pos = std::upper_bound(events.begin(), events.end(), time,
                              [](float t, const ClipEvent& ev) { return t < ev.time; });
  events.insert(pos, std::move(e));
  return *this;
}

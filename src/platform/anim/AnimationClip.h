#pragma once
// AnimationClip: an animation as data. It keys the local position, Euler angles or scale of parts of
// the animated object (found by path from the object, "" being the object itself) and names
// events at given times; an event calls the operation of that name on the components of the
// animated object (see AnimationEvents). Prefabs and the level build clips in code.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

enum class ClipProperty { LocalPosition, LocalEulerAngles, LocalScale };

struct ClipKey {
  float time;
  glm::vec3 value;
};

struct ClipTrack {
  std::string path;  // child path from the animated object, e.g. "Body/ArmL"; "" for the object
  ClipProperty property = ClipProperty::LocalPosition;
  std::vector<ClipKey> keys;  // in time order
};

struct ClipEvent {
  float time = 0;
  std::string function;
  std::string stringParameter;
  float floatParameter = 0;
  int intParameter = 0;
};

class AnimationClip {
 public:
  AnimationClip() = default;
  AnimationClip(std::string name, float duration, bool loop) : name(std::move(name)), duration(duration), loop(loop) {}

  // Linear between keys, held before the first and after the last.
  static glm::vec3 Sample(const ClipTrack& track, float time);

  AnimationClip& Key(std::string path, ClipProperty property, float time, glm::vec3 value);
  AnimationClip& Event(float time, std::string function, std::string stringParameter = {});

  std::string name;
  float duration = 1;
  bool loop = false;
  std::vector<ClipTrack> tracks;
  std::vector<ClipEvent> events;
};

using ClipPtr = std::shared_ptr<const AnimationClip>;

/*
 * Plays sounds when animation clips fire named events. Creation registers a handler per event
 * name; each turns the event's text into an effect through EffectNamed and hands it to a flat or a
 * placed play method. The bank is looked up at each event, so a changed The::Sounds counts from
 * the next one.
 */
#include "audio/AnimationSound.h"

#include <type_traits>

#include "audio/Sounds.h"
#include "audio/The.h"
#include "platform/anim/AnimationEvents.h"
#include "platform/core/Transform.h"

namespace {
// Walks the bank's slots for the one with a given name.
struct SlotFinder {
  const std::string& name;
  std::shared_ptr<SoundEffect> found;
  template <class T>
  void operator()(const char* slot, T& field) {
    // The type is tested at compile time, so the assignment is built for slots alone. A matching
    // slot that is empty leaves found null.
    if constexpr (std::is_same_v<T, Sounds::Slot>)
      if (!found && name == slot) found = field;
  }
};
}  // namespace

void AnimationSound::OnCreated() {
  AnimationEvents::Register(*this, "Sfx", [this](const ClipEvent& e) { Sfx(EffectNamed(e.stringParameter)); });
  AnimationEvents::Register(*this, "PlaySoundEffect",
                            [this](const ClipEvent& e) { PlaySoundEffect(EffectNamed(e.stringParameter)); });
  AnimationEvents::Register(*this, "Sfx3D", [this](const ClipEvent& e) { Sfx3D(EffectNamed(e.stringParameter)); });
  AnimationEvents::Register(*this, "PlaySoundEffect3D",
                            [this](const ClipEvent& e) { PlaySoundEffect3D(EffectNamed(e.stringParameter)); });
}

// The handlers capture this, so they must not outlive the component.
void AnimationSound::OnDestroyed() { AnimationEvents::Unregister(*this); }

// The footstep names are settled first, so they work even while The::Sounds is null.
std::shared_ptr<SoundEffect> AnimationSound::EffectNamed(const std::string& name) const {
  if (name.empty() || name == "footstepSound") return footstepSound;
  if (!The::Sounds) return nullptr;
  SlotFinder finder{name, nullptr};
  The::Sounds->Visit(finder);
  return finder.found;
}

void AnimationSound::Sfx(const std::shared_ptr<SoundEffect>& effect) {
  if (effect) effect->Play(1);
}

void AnimationSound::PlaySoundEffect(const std::shared_ptr<SoundEffect>& effect) { Sfx(effect); }

void AnimationSound::Sfx3D(const std::shared_ptr<SoundEffect>& effect) {
  if (effect) effect->Play3D(GetTransform().Position(), 1);
}

void AnimationSound::PlaySoundEffect3D(const std::shared_ptr<SoundEffect>& effect) { Sfx3D(effect); }

#pragma once
// AnimationEvents: the operations a component offers to animation clips, by name. A component
// registers them (usually when it is created); a clip event with that name calls them on every
// component of the animated object that offers it. An event nobody offers is a logged warning.
//
//   AnimationEvents::Register(*this, "LeaveGymActivation", [this] { LeaveGymActivation(); });
//   AnimationEvents::Register(*this, "SetShowerTexture",
//                             [this](const ClipEvent& e) { SetShowerTexture(e.stringParameter); });
#include <functional>
#include <string>
#include <type_traits>

#include "platform/anim/AnimationClip.h"

class Component;
class SceneObject;

class AnimationEvents {
 public:
  using Handler = std::function<void(const ClipEvent&)>;

  template <class F>
  static void Register(Component& c, std::string function, F&& f) {
    if constexpr (std::is_invocable_v<F, const ClipEvent&>)
      Add(c, std::move(function), Handler(std::forward<F>(f)));
    else
      Add(c, std::move(function), Handler([g = std::forward<F>(f)](const ClipEvent&) mutable { g(); }));
  }
  static void Unregister(Component& c);
  // Calls the operation on the object's components; false (and a warning) when none offers it.
  static bool Dispatch(SceneObject& object, const ClipEvent& event, const std::string& clipName = {});

 private:
  static void Add(Component& c, std::string function, Handler h);
};

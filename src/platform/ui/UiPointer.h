#pragma once
// UiPointer: turns the primary pointer into button presses. A press that goes down on a button is
// claimed (the joystick ignores it); the button fires when the pointer comes up over it again, and
// shows pushed in while the pointer holds it from inside. Along the way the button hears pointer
// down, exit, enter and up, in the order they happened.
#include <vector>

#include "platform/core/Ref.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/Widgets.h"

class UiPointer {
 public:
  // Call when the frame's input has arrived, against the layout the player saw last: claims presses
  // that land on a button and notes a completed click.
  void Update(const UiLayout& layout);
  // Raises the pointer events and the click noted by Update; called inside the frame, so their
  // handlers run as game code.
  void FirePending();
  // The button drawn pushed in now, if any.
  const Button* Pressed() const { return m_Inside ? m_Held.Get() : nullptr; }

 private:
  enum class What { Down, Exit, Enter, Up, Click };
  void Note(Button& b, What what) { m_Pending.push_back({Ref<Button>(b), what}); }

  Ref<Button> m_Held;
  std::vector<std::pair<Ref<Button>, What>> m_Pending;
  bool m_Inside = false;
};

/*
 * Keeps held states across frames and one-frame edges (down, up) that BeginFrame() clears, so it
 * must run before the frame's events are fed.
 */
#include "platform/ui/Input.h"

void Input::BeginFrame() {
  s_Down = s_Up = false;
  s_KeysDown.fill(false);
  // A claim lasts for the whole press.
  if (!s_Held) s_Claimed = false;
}

void Input::PointerPressed(glm::vec2 position) {
  s_Held = true;
  s_Down = true;
  s_Claimed = false;
  s_Position = s_DownPosition = position;
}

void Input::PointerReleased(glm::vec2 position) {
  // Ignores a release with no press, such as one arriving after Reset().
  if (!s_Held) return;
  s_Held = false;
  s_Up = true;
  s_Position = position;
}

void Input::SetKey(Key k, bool held) {
  // Only the change from up to held counts as a key press.
  if (held && !s_Keys[size_t(k)]) s_KeysDown[size_t(k)] = true;
  s_Keys[size_t(k)] = held;
}

void Input::Reset() {
  s_Held = s_Down = s_Up = s_Claimed = false;
  s_Keys.fill(false);
  s_KeysDown.fill(false);
}

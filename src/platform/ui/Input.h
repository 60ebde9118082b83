#pragma once
// Input: the state of the primary pointer (mouse or first finger) and of the keys the game uses, as
// of this frame. The window feeds it before each frame; tests feed it directly.
#include <array>
#include <glm/glm.hpp>

enum class Key { W, A, S, D, Up, Down, Left, Right, Space, Enter, Escape, F11, F12, P, Count };

class Input {
 public:
  // The primary pointer: held now, went down or up during this frame, where it is (screen points,
  // y down).
  static bool GetPointer() { return s_Held; }
  static bool GetPointerDown() { return s_Down; }
  static bool GetPointerUp() { return s_Up; }
  static glm::vec2 PointerPosition() { return s_Position; }
  static glm::vec2 PointerDownPosition() { return s_DownPosition; }
  static bool GetKey(Key k) { return s_Keys[size_t(k)]; }
  static bool GetKeyDown(Key k) { return s_KeysDown[size_t(k)]; }

  // The interface took this press (it went down on a button), so the joystick leaves it alone.
  static bool IsPointerClaimed() { return s_Claimed; }
  static void ClaimPointer() { s_Claimed = true; }

  // Feeding side. BeginFrame clears what happened during the previous frame.
  static void BeginFrame();
  static void PointerPressed(glm::vec2 position);
  static void PointerMoved(glm::vec2 position) { s_Position = position; }
  static void PointerReleased(glm::vec2 position);
  static void SetKey(Key k, bool held);
  // Releases everything (focus lost, tests).
  static void Reset();

 private:
  static inline bool s_Held = false, s_Down = false, s_Up = false, s_Claimed = false;
  static inline glm::vec2 s_Position{0}, s_DownPosition{0};
  static inline std::array<bool, size_t(Key::Count)> s_Keys{}, s_KeysDown{};
};

#pragma once
// Application: process-wide settings the game asks of the platform.
class Application {
 public:
  // Frames per second the presentation aims for; -1 leaves it to the platform.
  static inline int targetFrameRate = -1;
  // Whether more than one pointer at a time drives the interface.
  static inline bool multiTouchEnabled = true;
  static inline const char* version = "0.1.0";
};

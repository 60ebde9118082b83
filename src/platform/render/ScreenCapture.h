#pragma once
// ScreenCapture: the game's way to ask for a picture of the screen. A request names the PNG file;
// the window writes it once the frame is drawn and logs the file it wrote. Headless runs have no
// window, so nothing serves a request there and Request says so.
#include <string>
#include <vector>

class ScreenCapture {
 public:
  // Queues a picture of the current frame for `path`; false when no window takes pictures.
  static bool Request(const std::string& path);
  // Paths asked for and not yet written.
  static const std::vector<std::string>& Pending() { return s_Pending; }

  // Window side: it takes pictures while it is open, and writes what was asked after each frame.
  static void SetServed(bool served);
  static bool IsServed() { return s_Served; }
  static std::vector<std::string> TakeRequests();

 private:
  static inline bool s_Served = false;
  static inline std::vector<std::string> s_Pending;
};

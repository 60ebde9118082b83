/*
 * Keeps requested paths in static state until TakeRequests hands them over and empties the list;
 * ending service drops them.
 */
#include "platform/render/ScreenCapture.h"

#include <utility>

bool ScreenCapture::Request(const std::string& path) {
  if (!s_Served) return false;
  s_Pending.push_back(path);
  return true;
}

void ScreenCapture::SetServed(bool served) {
  s_Served = served;
  if (!served) s_Pending.clear();
}

std::vector<std::string> ScreenCapture::TakeRequests() { return std::exchange(s_Pending, {}); }

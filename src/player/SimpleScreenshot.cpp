/*
 * Turns a key press into a capture request: it checks that captures are served, makes the folder,
 * picks a free timestamped name and hands the path to ScreenCapture. The picture is written later,
 * so the list of pending requests is searched along with the disk.
 */
#include "player/SimpleScreenshot.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/data/DataPaths.h"
#include "platform/render/ScreenCapture.h"

namespace fs = std::filesystem;

void SimpleScreenshot::OnFrame() {
  if (Input::GetKeyDown(kKey) || Input::GetKeyDown(kOtherKey)) TakeScreenshot();
}

std::string SimpleScreenshot::FileName(const std::tm& when, int copy) {
  char name[64];
  // std::tm counts years from 1900 and months from 0, so 126 and 11 print as 2026-12.
  std::snprintf(name, sizeof name, "Screenshot_%04d-%02d-%02d_%02d-%02d-%02d", when.tm_year + 1900, when.tm_mon + 1,
                when.tm_mday, when.tm_hour, when.tm_min, when.tm_sec);
  std::string out = name;
  if (copy > 1) out += "_" + std::to_string(copy);
  return out + ".png";
}

std::string SimpleScreenshot::Folder() const {
  if (!m_Folder.empty()) return m_Folder;
  // Normalizing first resolves ".." parts that would mislead parent_path: "/a/b/../data" becomes
  // "/a/data", which gives "/a/screenshots".
  fs::path data = fs::path(DataPaths::PersistentDataPath()).lexically_normal();
  if (data.filename().empty()) data = data.parent_path();  // "dir/" names the folder "dir"
  return (data.parent_path() / "screenshots").string();
}

std::string SimpleScreenshot::NextPath(const std::tm& when) const {
  const fs::path folder = Folder();
  const auto& pending = ScreenCapture::Pending();
  for (int copy = 1;; ++copy) {
    const std::string path = (folder / FileName(when, copy)).string();
    // With an error code, a failed check returns false instead of throwing, and the name then
    // counts as not on disk.
    std::error_code ec;
    if (fs::exists(path, ec)) continue;
    if (std::find(pending.begin(), pending.end(), path) != pending.end()) continue;
    return path;
  }
}

bool SimpleScreenshot::TakeScreenshot() {
  if (!ScreenCapture::IsServed()) {
    Log::Warning("Screenshot not taken: the game has no window to take it from.");
    return false;
  }
  std::error_code ec;
  // A folder that already exists is no error: the call returns false but leaves ec clear, so ec is
  // tested and not the result.
  fs::create_directories(Folder(), ec);
  if (ec) {
    Log::Error("Screenshot not taken: the folder " + Folder() + " cannot be made (" + ec.message() + ").");
    return false;
  }
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return ScreenCapture::Request(NextPath(local));  // the window logs the file once it is written
}

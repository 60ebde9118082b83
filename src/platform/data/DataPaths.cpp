#include "platform/data/DataPaths.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#ifndef PUMPED_ASSETS_DIR
#define PUMPED_ASSETS_DIR "assets"
#endif

namespace {
std::string& DataDir() {
  static std::string dir = DataPaths::DefaultDataDir();
  return dir;
}
std::string& Assets() {
  static std::string dir = [] {
    const char* env = std::getenv("PUMPED_ASSETS");
    return std::string(env && *env ? env : PUMPED_ASSETS_DIR);
  }();
  return dir;
}
}  // namespace

std::string DataPaths::DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/pumped";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/pumped";
  return ".pumped";
}

const std::string& DataPaths::PersistentDataPath() { return DataDir(); }
void DataPaths::SetPersistentDataPath(std::string dir) { DataDir() = std::move(dir); }
const std::string& DataPaths::AssetsDir() { return Assets(); }
void DataPaths::SetAssetsDir(std::string dir) { Assets() = std::move(dir); }

std::optional<std::string> DataPaths::ReadTextFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return text.str();
}

std::optional<std::string> DataPaths::LoadResourceText(const std::string& relativePath) {
  // Resources are named by the game, never by outside input; still refuse a way out of the folder.
  if (relativePath.find("..") != std::string::npos || (!relativePath.empty() && relativePath[0] == '/'))
    return std::nullopt;
  return ReadTextFile(AssetsDir() + "/" + relativePath);
}

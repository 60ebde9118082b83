/*
 * Settles the data and assets folders and reads text files whole. Each folder is a function-local
 * static, worked out from the environment at first use, so later changes to the environment go
 * unseen; a setter replaces the string that the getters return by reference. LoadResourceText
 * builds on ReadTextFile, while WhyUnreadable examines the path afresh.
 */
#include "platform/data/DataPaths.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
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
    // A variable that is set but empty counts as unset.
    return std::string(env && *env ? env : PUMPED_ASSETS_DIR);
  }();
  return dir;
}
}  // namespace

std::string DataPaths::DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/pumped";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/pumped";
  // Relative, so it follows the working directory.
  return ".pumped";
}

const std::string& DataPaths::PersistentDataPath() { return DataDir(); }
void DataPaths::SetPersistentDataPath(std::string dir) { DataDir() = std::move(dir); }
const std::string& DataPaths::AssetsDir() { return Assets(); }
void DataPaths::SetAssetsDir(std::string dir) { Assets() = std::move(dir); }

std::optional<std::string> DataPaths::ReadTextFile(const std::string& path) {
  std::error_code ec;
  // A folder opens as a stream and reads as nothing at all: never take it for an empty file.
  if (std::filesystem::exists(path, ec) && !std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  // An empty file sets the fail bit on text, not on in, so it comes back as "" and not as nothing.
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return text.str();
}

std::string DataPaths::WhyUnreadable(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  // A missing file may set ec as well, so the type is tested first; otherwise the system's own
  // wording would be returned.
  if (status.type() == fs::file_type::not_found) return "there is no such file";
  if (status.type() == fs::file_type::directory) return "it is a folder, not a file";
  if (ec) return ec.message();
  if (status.type() != fs::file_type::regular) return "it is not a regular file";
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::error_code(errno, std::generic_category()).message();
  // Reached when the file opens now, so the earlier failure left no cause to report.
  return "it could not be read";
}

// Two dots anywhere refuse the name, even "a..b", and the caller gets the same empty result as for
// a missing file.
std::optional<std::string> DataPaths::LoadResourceText(const std::string& relativePath) {
  // Resources are named by the game, never by outside input; still refuse a way out of the folder.
  if (relativePath.find("..") != std::string::npos || (!relativePath.empty() && relativePath[0] == '/'))
    return std::nullopt;
  return ReadTextFile(AssetsDir() + "/" + relativePath);
}

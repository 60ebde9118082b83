#pragma once
// DataPaths: where the game keeps its files. The persistent-data directory holds saved progress and
// settings (--data-dir, else $XDG_DATA_HOME/pumped, else ~/.local/share/pumped); the assets
// directory holds the built-in resources (levels, configuration, generated sounds).
#include <optional>
#include <string>

class DataPaths {
 public:
  static std::string DefaultDataDir();
  static const std::string& PersistentDataPath();
  static void SetPersistentDataPath(std::string dir);

  // The built-in resources: $PUMPED_ASSETS if set, else the source tree's assets folder.
  static const std::string& AssetsDir();
  static void SetAssetsDir(std::string dir);
  // A built-in text resource by its path under the assets folder, e.g. "config/GameConfig.json".
  static std::optional<std::string> LoadResourceText(const std::string& relativePath);
  // The text of a regular file; nothing for a folder or anything else that is not a file.
  static std::optional<std::string> ReadTextFile(const std::string& path);
  // Why ReadTextFile found nothing, in words: "there is no such file", "it is a folder, not a
  // file", "permission denied" ...
  static std::string WhyUnreadable(const std::string& path);
};

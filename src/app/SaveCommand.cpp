/*
 * Prints or clears the saved preferences of the data folder, without starting the game.
 */
#include <iostream>

#include "app/Commands.h"
#include "platform/data/DataPaths.h"
#include "platform/data/PreferenceStore.h"

int Commands::Save(const CommandLine& cl) {
  const std::string action = cl.args.empty() ? "" : cl.args[0];
  if (action != "dump" && action != "reset") {
    std::cerr << "pumped save: say what to do: `pumped save dump` or `pumped save reset`.\n";
    return 2;
  }
  const std::string path = DataPaths::PersistentDataPath() + "/preferences.db";
  PreferenceStore store;
  const bool opened = store.Open(path);
  if (action == "dump") {
    for (const std::string& key : store.Keys()) std::cout << key << '\t' << store.GetString(key) << '\n';
    // A game running on the folder does not stop a look at what it has saved.
    return opened || store.WasRead() ? 0 : 1;
  }
  // Both refusals come before DeleteAll, so a refused reset changes nothing. Use by a running game
  // is tested first to give it its own message.
  if (store.InUseElsewhere()) {
    std::cerr << "pumped save reset: the data folder " << DataPaths::PersistentDataPath()
              << " is in use by a running game; nothing was cleared.\n";
    return 1;
  }
  if (!store.IsPersistent()) {
    std::cerr << "pumped save reset: the saved progress at " << path << " cannot be opened; nothing was cleared.\n";
    return 1;
  }
  // The count is taken before the records go, since the closing message needs it. That message is
  // printed only once Save has succeeded.
  const size_t count = store.Count();
  store.DeleteAll();
  if (!store.Save()) return 1;
  std::cout << "Cleared " << count << " saved record" << (count == 1 ? "" : "s") << " in " << path << ".\n";
  return 0;
}

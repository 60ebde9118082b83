/*
 * Prints or clears the saved records. It returns 2 for a wrong action, 1 when the records cannot
 * be read, opened or saved, and 0 on success. Dumping reads the file without opening a store,
 * while resetting opens one and checks it before deleting.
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
  if (action == "dump") {
    // A look from outside: no lock taken (a game playing on the folder goes on saving), nothing
    // created where there is nothing yet.
    std::string error;
    const auto records = PreferenceStore::ReadRecords(path, error);
    if (!records) {
      std::cerr << "pumped save dump: " << error << ".\n";
      return 1;
    }
    for (const auto& [key, value] : *records) std::cout << key << '\t' << value << '\n';
    return 0;
  }
  PreferenceStore store;
  store.Open(path);
  if (store.InUseElsewhere()) {
    std::cerr << "pumped save reset: the data folder " << DataPaths::PersistentDataPath()
              << " is in use by a running game; nothing was cleared.\n";
    return 1;
  }
  if (!store.IsPersistent()) {
    std::cerr << "pumped save reset: the saved progress at " << path << " cannot be opened ("
              << store.NotKeptReason() << "); nothing was cleared.\n";
    return 1;
  }
  // Taken before the deletion, because the closing message reports how many records there were.
  const size_t count = store.Count();
  store.DeleteAll();
  // The success message depends on this: deleting alone does not count as cleared until the save
  // succeeds.
  if (!store.Save()) return 1;
  std::cout << "Cleared " << count << " saved record" << (count == 1 ? "" : "s") << " in " << path << ".\n";
  return 0;
}

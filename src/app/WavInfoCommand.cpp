#include <filesystem>
#include <iostream>

#include "app/Commands.h"
#include "audio/WavInfoCommand.h"

int Commands::WavInfo(const CommandLine& cl) {
  if (cl.args.empty()) {
    std::cerr << "pumped wavinfo: name at least one wave file.\n";
    return 2;
  }
  // A folder is named as one before any file is read: the reader would only say it found no file.
  for (const std::string& file : cl.args) {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) {
      std::cerr << "pumped wavinfo: " << file << " is a folder, not a wave file.\n";
      return 2;
    }
  }
  return WavInfoMain(cl.args, std::cout, std::cerr);
}

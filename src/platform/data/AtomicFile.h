#pragma once
// AtomicFile: replaces a file whole, so that a crash at any instant leaves either the old content
// or the new one, never a mix: the text goes to a temporary file beside it, is flushed to the disk,
// and is renamed over the old name (and the folder entry is flushed too).
#include <optional>
#include <string>
#include <sys/types.h>

class AtomicFile {
 public:
  // Nothing on success, else the failure's message (naming the file, never its content).
  static std::optional<std::string> Write(const std::string& path, const std::string& text, mode_t mode = 0644);
};

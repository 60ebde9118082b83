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
  // Whether a write waits for the disk (it does unless told otherwise): a run whose files go with
  // it (a sim in its own scratch folder) has no crash to survive and need not wait. The file is
  // still replaced whole by the rename.
  static void SetFlushToDisk(bool flush) { s_Flush = flush; }
  static bool FlushToDisk() { return s_Flush; }

 private:
  static inline bool s_Flush = true;
};

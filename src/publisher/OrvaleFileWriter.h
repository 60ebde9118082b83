#pragma once
// OrvaleFileWriter: the publisher layer's durable writes (the settings file, the saved configuration
// copy), done on a thread of their own so that the disk's flushes never cost a frame. The main
// thread hands over the whole new text of a file and returns at once; the writer replaces the file
// with it crash-safe (AtomicFile). A newer text for a file replaces one still waiting, so a burst of
// level starts writes the file once or twice, never a stale text after a newer one.
//
// How each write went comes back to the main thread through TakeOutcomes(), in the order the
// writes were done; the caller says what a failure means (once, then counts).
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

class OrvaleFileWriter {
 public:
  struct Outcome {
    std::string path;
    std::optional<std::string> error;  // the failure's message; nothing when the file was written
  };

  // Hands over the new whole text of `path`; returns at once.
  static void Write(const std::string& path, std::string text, mode_t mode = 0600);
  // Waits until every text handed over so far has been written or has failed.
  static void Flush();
  // The outcomes of the writes done since the last call (main thread).
  static std::vector<Outcome> TakeOutcomes();
  // Texts handed over and not yet written.
  static int Waiting();
};

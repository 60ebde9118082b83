#pragma once
// OrvaleConfigReader: reads a configuration document and checks all of it before anything may be
// applied. A member of the wrong type, a value outside what the game can play with, or a document
// that is not JSON refuses the whole document; members the game does not know are ignored and
// noted. Outside input: the document's size and nesting are bounded before it is parsed, and a
// document that names a member twice in one object is refused, naming it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "publisher/OrvaleRemoteJSONConfig.h"

struct OrvaleConfigReading {
  std::optional<OrvaleRemoteJSONConfig> document;  // set only when nothing was refused
  std::vector<std::string> refusals;               // "member: why", one per fault
  std::vector<std::string> ignored;                // members the game does not know

  bool Accepted() const { return document.has_value(); }
  // The refusals as one line, for the log.
  std::string RefusalLine() const;
};

class OrvaleConfigReader {
 public:
  static constexpr size_t kMaxDocumentBytes = 1 << 20;
  static constexpr int kMaxNesting = 16;
  static constexpr size_t kMaxTextBytes = 4096;
  static constexpr size_t kMaxLocalizationRows = 5000;

  static OrvaleConfigReading Read(std::string_view text);
  // The document as JSON that Read reads back to the same records (records it leaves out stay out).
  static std::string Write(const OrvaleRemoteJSONConfig& document);
  // The document's values as text, member by member ("game_config.VideoRewardMaxPrice = 1000"),
  // for the designer's check tool; records the document leaves out are named as kept.
  static std::vector<std::string> Describe(const OrvaleRemoteJSONConfig& document);
};

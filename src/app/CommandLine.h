#pragma once
// CommandLine: what `pumped` was asked to do. Parsing never exits; errors come back as text.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct CommandLine {
  std::string command = "play";   // play, sim, run, save, wavinfo, config, backend
  std::vector<std::string> args;  // positional arguments after the command
  std::string dataDir;            // empty: the default folder
  std::optional<uint64_t> seed;
  std::string level;
  std::string language;  // a language code that stands in for the device's for this run
  bool help = false;
  bool version = false;
  // play
  bool headless = false;
  bool fullscreen = false;
  bool demo = false;
  std::string screenshot;
  std::string publisherBackend;  // base URL of the maker's backend (a stand-in: `pumped backend`)
  int frames = 0;
  int benchFrames = 0;
  // sim
  double minutes = 10;
  bool json = false;
  std::string plot;
  // backend
  int port = 0;
  std::string configsDir;
  std::vector<std::string> faults;

  // Parses argv; on a mistake returns the message to show.
  static std::optional<std::string> Parse(int argc, char** argv, CommandLine& out);
  static std::string Usage();
  // A mistake as the one line the command line shows: what is wrong, and where to look.
  static std::string OneLine(const std::string& error);
  // The longest sim: a week of game time.
  static constexpr double kMostMinutes = 7 * 24 * 60;
};

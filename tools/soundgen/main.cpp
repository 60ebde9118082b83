// soundgen: makes the game's sounds and music into a folder, at build time.
//   soundgen OUTPUT_DIR
#include <cstdio>
#include <filesystem>
#include <string>

#include "EffectBank.h"
#include "MusicPiece.h"
#include "WaveWriter.h"

// Effects are written first, then the music layers; the first failed write ends the run with 1,
// leaving files already written in place. A wrong argument count returns 2.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: soundgen OUTPUT_DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  std::string error;
  for (const auto& effect : EffectBank::All()) {
    Synth s = effect.make();
    // Must come before Samples() is read below, since it changes the synth in place.
    s.Normalize(-3.0f);
    const std::string path = (dir / ("sfx_" + effect.slot + ".wav")).string();
    // The empty list means effects carry no cue points.
    if (!WaveWriter::Write(path, s.Samples(), Synth::kRate, {}, effect.description, &error)) {
      std::fprintf(stderr, "soundgen: %s\n", error.c_str());
      return 1;
    }
  }
  // Fetched once so that every layer's file gets identical markers.
  const auto cues = MusicPiece::Cues();
  for (const auto& layer : MusicPiece::Render()) {
    const std::string path = (dir / ("music_" + layer.name + ".wav")).string();
    if (!WaveWriter::Write(path, layer.samples, Synth::kRate, cues, "Pumped music, layer " + layer.name, &error)) {
      std::fprintf(stderr, "soundgen: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}

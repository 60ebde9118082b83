#pragma once
// MusicPiece: the game's music, three layers (beat, bass, keys) over one layout of named sections,
// each with a one-beat lead-in and a ringing tail, plus a transition stinger. The layout is written
// into every layer's file as labelled cue points:
//   "section:<name>:intro|start|end|stop", "section:<name>:next=<linked section>",
//   "transition:<name>:intro|end|stop".
#include <string>
#include <vector>

#include "WaveWriter.h"

class MusicPiece {
 public:
  struct Layer {
    std::string name;
    std::vector<float> samples;
  };
  static std::vector<Layer> Render();
  static std::vector<CuePoint> Cues();
};

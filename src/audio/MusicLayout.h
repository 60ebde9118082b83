#pragma once
// MusicLayout: turns the labelled cue points of a music file into a track's sections and
// transitions. Labels name a point of a region:
//   "section:<name>:intro|start|end|stop", "section:<name>:next=<linked section>",
//   "transition:<name>:intro|end|stop".
// Regions appear in the order of their first cue; other labels are ignored.
#include <string>

#include "audio/Metadata.h"
#include "audio/Track.h"

class MusicLayout {
 public:
  // Fills the track's sections and transitions (durations included). False, with the reason, when
  // the file has no sample rate or a region misses one of its points.
  static bool Apply(const Metadata& metadata, music::Track& track, std::string* error = nullptr);
};

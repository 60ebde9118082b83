#pragma once
// Section: one region of a music track's file. The lead-in (intro..start) overlaps the end of the
// section before; the main part (start..end) ends on the switch point; the tail (end..stop) rings on
// over the next section. Positions are sample indices, -1 when unset.
#include <string>

namespace music {

struct Section {
  std::string name;
  int intro = -1;
  int start = -1;
  int end = -1;
  int stop = -1;
  double introDuration = 0;
  double mainDuration = 0;
  double outroDuration = 0;
  std::string linkedSection;  // empty: the section repeats

  void CalculateDurations(double sampleRate) {
    introDuration = (start - intro) / sampleRate;
    mainDuration = (end - start) / sampleRate;
    outroDuration = (stop - end) / sampleRate;
  }

  template <class V>
  void Visit(V& v) {
    v("name", name);
    v("intro", intro);
    v("start", start);
    v("end", end);
    v("stop", stop);
    v("linkedSection", linkedSection);
  }
};

}  // namespace music

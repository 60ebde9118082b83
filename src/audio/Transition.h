#pragma once
// Transition: a stinger region of a track's file layered over a section switch; its end lines up
// with the switch point.
#include <string>

namespace music {

struct Transition {
  std::string name;
  int intro = -1;
  int end = -1;
  int stop = -1;
  double introDuration = 0;
  double outroDuration = 0;

  bool IsValid() const { return intro >= 0 && end >= 0 && stop >= 0 && !name.empty(); }
  void CalculateDurations(double sampleRate) {
    introDuration = (end - intro) / sampleRate;
    outroDuration = (stop - end) / sampleRate;
  }

  template <class V>
  void Visit(V& v) {
    v("name", name);
    v("intro", intro);
    v("end", end);
    v("stop", stop);
  }
};

}  // namespace music

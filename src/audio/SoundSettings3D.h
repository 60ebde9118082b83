#pragma once
// SoundSettings3D: how a placed sound carries through the gym — doppler, spread, roll-off and the
// distances it works over. A data asset shared by sound effects.
#include "platform/audio/AudioTypes.h"
#include "platform/audio/RolloffCurve.h"

class SoundSettings3D {
 public:
  float dopplerLevel = 1;
  int spread = 0;  // degrees
  bool useCustomVolumeCurves = false;
  RolloffMode rolloffMode = RolloffMode::Custom;
  float minDistance = 1;
  float maxDistance = 500;
  RolloffCurve volumeCurve = RolloffCurve::Default();

  template <class V>
  void Visit(V& v) {
    v("dopplerLevel", dopplerLevel);
    v("spread", spread);
    v("useCustomVolumeCurves", useCustomVolumeCurves);
    v("rolloffMode", rolloffMode);
    v("minDistance", minDistance);
    v("maxDistance", maxDistance);
    v("volumeCurve", volumeCurve);
  }
};

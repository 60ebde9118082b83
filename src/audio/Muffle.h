#pragma once
// Muffle: a cutoff frequency kept on an object for the scene's own use.
#include "platform/core/Component.h"

class Muffle : public Component {
 public:
  float freq = 1500;

  template <class V>
  void Visit(V& v) {
    v("freq", freq);
  }
};

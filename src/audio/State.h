#pragma once
// State: a game mood of the music; tracks whose state ids hold its id are heard in it.
#include <string>

namespace music {

enum class PlayState { stopped = 0, stopping = 1, playing = 2 };

struct State {
  std::string name;
  std::string id;

  template <class V>
  void Visit(V& v) {
    v("name", name);
    v("id", id);
  }
};

}  // namespace music

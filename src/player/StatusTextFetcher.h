#pragma once
// StatusTextFetcher: the status line of the music demonstration window — which section plays, the
// game state the music is in, whether it plays, stops or is stopped, and what is queued next.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class DynamicMusicSystem;
class Text;

class StatusTextFetcher : public Component {
 public:
  // "SECTION Workout   STATE Busy   PLAYING\nNEXT Cooldown   QUEUED Warmup, Workout"
  static std::string StatusText(const DynamicMusicSystem* system);

  Ref<DynamicMusicSystem> m_MusicSystem;  // the scene's music when not set
  Ref<Text> m_Text;

  template <class V>
  void Visit(V& v) {
    v("m_MusicSystem", m_MusicSystem);
    v("m_Text", m_Text, kRequired);
  }

 protected:
  void OnEnabled() override;
  void OnFrame() override;
};

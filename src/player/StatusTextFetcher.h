#pragma once
// StatusTextFetcher: the status line of the music demonstration window — which section plays, the
// game state the music is in, whether it plays, stops or is stopped, and what is queued next.
#include <initializer_list>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class DynamicMusicSystem;
class Text;

class StatusTextFetcher : public Component {
 public:
  // "SECTION Workout   STATE Busy   PLAYING\nNEXT Cooldown   QUEUED Warmup, Workout"
  // In the player's language: "ABSCHNITT Workout   ZUSTAND Busy   LÄUFT\n..." in German.
  static std::string StatusText(const DynamicMusicSystem* system);
  // The text of a key of the localisation table with {1}..{5} filled in; `english` (with the same
  // marks) where no table with the key is loaded.
  static std::string Localised(const std::string& key, const std::string& english,
                               std::initializer_list<std::string> values = {});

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

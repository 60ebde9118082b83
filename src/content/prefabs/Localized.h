#pragma once
// Localized: a text widget that shows one key of the localisation table, looked up in the player's
// language when the widget starts.
#include <string>

#include "platform/core/SceneObject.h"
#include "platform/ui/Widgets.h"
#include "publisher/OrvaleLocalizationText.h"

inline Text& Localized(Text& text, const std::string& key) {
  text.Object().AddComponent<OrvaleLocalizationText>().key = key;
  return text;
}

inline SceneObject& Localized(SceneObject& object, const std::string& key) {
  object.AddComponent<OrvaleLocalizationText>().key = key;
  return object;
}

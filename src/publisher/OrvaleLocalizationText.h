#pragma once
// OrvaleLocalizationText: shows one localised key in the text widget on its own object. The text is
// looked up once, when the component starts; a later change of language does not redraw it.
#include <string>

#include "platform/core/Component.h"

class Text;

class OrvaleLocalizationText : public Component {
 public:
  enum class TextTransformation { AsIs = 0, ToLower = 1, ToUpper = 2 };

  std::string key;
  TextTransformation textTransformation = TextTransformation::AsIs;

  void UpdateText();
  // Upper or lower case for any script that has cases (Latin, Cyrillic, Greek); others unchanged.
  static std::string ChangeCase(const std::string& utf8, bool upper);

  template <class V>
  void Visit(V& v) {
    v("key", key);
  }

 protected:
  void OnStart() override { UpdateText(); }

 private:
  Text* m_Text = nullptr;
  bool m_Looked = false;
};

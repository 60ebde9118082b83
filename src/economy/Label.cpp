/*
 * Changes the in-use flag and the object's visibility together.
 */
#include "economy/Label.h"

void Label::IsUsing() {
  Object().SetActive(true);
  m_IsUsing = true;
}

void Label::NotUsing() {
  m_IsUsing = false;
  Object().SetActive(false);
}

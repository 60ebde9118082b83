#pragma once
// Label: a floating sign handed out by the LabelManager; it knows its kind and whether it is in use.
#include "economy/LabelEnum.h"
#include "platform/core/Component.h"

class Label : public Component {
 public:
  LabelEnum ReturnLabelEnum() const { return m_LabelEnum; }
  // Shows the label and marks it handed out.
  void IsUsing();
  // Gives it back: marks it free and hides it.
  void NotUsing();
  bool IsUsingLabel() const { return m_IsUsing; }

  LabelEnum m_LabelEnum = LabelEnum::UnlockAreaLabel;

  template <class V>
  void Visit(V& v) {
    v("m_LabelEnum", m_LabelEnum);
  }

 private:
  bool m_IsUsing = false;
};

#include "platform/ui/UiPointer.h"

#include "platform/ui/Input.h"

void UiPointer::Update(const UiLayout& layout) {
  if (Input::GetPointerDown()) {
    m_Held = layout.ButtonAt(Input::PointerDownPosition());
    if (m_Held) Input::ClaimPointer();
  }
  Button* held = m_Held.Get();
  if (!held) {
    m_Inside = false;
    return;
  }
  m_Inside = layout.ButtonAt(Input::PointerPosition()) == held;
  if (Input::GetPointerUp() || !Input::GetPointer()) {
    if (m_Inside) m_Clicked = held;
    m_Held = nullptr;
    m_Inside = false;
  }
}

void UiPointer::FirePending() {
  Button* clicked = m_Clicked.Get();
  m_Clicked = nullptr;
  if (clicked) clicked->Press();
}

/*
 * Tracks one held button from press to release. Update only queues what happened, and FirePending
 * later delivers it in the same order.
 */
#include "platform/ui/UiPointer.h"

#include "platform/ui/Input.h"

void UiPointer::Update(const UiLayout& layout) {
  if (Input::GetPointerDown()) {
    m_Held = layout.ButtonAt(Input::PointerDownPosition());
    if (Button* b = m_Held.Get()) {
      Input::ClaimPointer();
      Note(*b, What::Down);
      m_Inside = true;
    }
  }
  Button* held = m_Held.Get();
  if (!held) {
    m_Inside = false;
    return;
  }
  // Comparing with the topmost button means that another button covering the held one counts as
  // leaving it.
  const bool inside = layout.ButtonAt(Input::PointerPosition()) == held;
  if (inside != m_Inside) Note(*held, inside ? What::Enter : What::Exit);
  m_Inside = inside;
  if (Input::GetPointerUp() || !Input::GetPointer()) {
    Note(*held, What::Up);
    if (m_Inside) Note(*held, What::Click);
    m_Held = nullptr;
    m_Inside = false;
  }
}

void UiPointer::FirePending() {
  // Taking the queue out first keeps the loop valid if a handler causes new notes; those wait for
  // the next call.
  auto pending = std::move(m_Pending);
  m_Pending.clear();
  for (auto& [ref, what] : pending) {
    Button* b = ref.Get();
    if (!b) continue;
    switch (what) {
      case What::Down: b->onPointerDown.Invoke(); break;
      case What::Exit: b->onPointerExit.Invoke(); break;
      case What::Enter: b->onPointerEnter.Invoke(); break;
      case What::Up: b->onPointerUp.Invoke(); break;
      case What::Click: b->Press(); break;
    }
  }
}

/*
 * Writes the fill and the optional number of a timer label.
 */
#include "customers/CostumerServiceTimer.h"

#include "platform/data/TextFormat.h"
#include "platform/ui/Widgets.h"

void CostumerServiceTimer::IncreaseTimerFillAmount(float fraction) {
  m_TimerImage->SetFill(fraction);
}

void CostumerServiceTimer::SetText(float number) {
  if (Text* t = m_Text.Get()) t->text = TextFormat::Float(number);
}

// Reads as 0 when there is no image, the same as an empty bar.
float CostumerServiceTimer::ReturnFillAmount() const { return m_TimerImage ? m_TimerImage->fillAmount : 0; }

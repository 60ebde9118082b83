/*
 * Measures each stretch between affordable looks and keeps the long ones.
 */
#include "app/AffordableWaits.h"

#include <algorithm>

void AffordableWaits::End(double at) {
  const double waited = at - m_LastAffordable;
  if (waited > kNoted) m_Noted.push_back({at - m_Start, waited});
  m_LastAffordable = at;
}

void AffordableWaits::Look(double now, bool affordable, bool boughtSinceLastLook) {
  // After an affordable look the two times are equal, so no stretch is open and nothing is closed.
  if (boughtSinceLastLook && m_LastAffordable < m_LastLook) {
    m_Longest = std::max(m_Longest, m_LastLook - m_LastAffordable);
    End(m_LastLook);
  }
  m_LastLook = now;
  m_Longest = std::max(m_Longest, now - m_LastAffordable);
  if (affordable) End(now);
}

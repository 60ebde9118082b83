#include "core/SaveProgression.h"

#include <limits>

#include "core/SaveableEntity.h"
#include "core/SavingWrapper.h"
#include "core/UIManager.h"
#include "platform/core/Log.h"

namespace {
// Coins are a 32-bit count; a sum past its ends stops at the end instead of wrapping around.
int32_t Saturate(int64_t v) {
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}
}  // namespace

void SaveProgression::AddMoney(int32_t amount) {
  m_Money = Saturate(int64_t{m_Money} + amount);
  Changed();
}

void SaveProgression::RemoveMoney(int32_t amount) {
  m_Money = Saturate(int64_t{m_Money} - amount);
  Changed();
}

void SaveProgression::ResetMoney() {
  m_Money = 0;
  Changed();
}

void SaveProgression::Changed() {
  if (m_UIManager) m_UIManager->MoneyTextUpdate(m_Money);
  if (!m_SavingWrapper || !m_SaveableEntity) {
    Log::Error("The wallet is not wired to its saving wrapper and entity; the change is not saved.");
    return;
  }
  m_SavingWrapper->SaveOne(*m_SaveableEntity);
}

StateMap SaveProgression::CaptureState() {
  StateMap state;
  state.SetInt("MoneyCount", m_Money);
  return state;
}

void SaveProgression::RestoreState(const StateMap& state) {
  // The wallet never stores a debt: every payment checks the balance first.
  m_Money = state.GetInt("MoneyCount", 0, std::numeric_limits<int32_t>::max());
  if (m_UIManager) m_UIManager->MoneyTextUpdate(m_Money);
}

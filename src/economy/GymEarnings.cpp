/*
 * Measures coins per second over a sliding window of one-second buckets and turns the saved rate
 * into a payment for time away. OnStart uses the rate, clock reading and away flag that
 * RestoreState sets, so a record has to be restored before it runs. OnFrame then moves the window
 * along and saves at intervals, while pickups reach the newest bucket through the CollectMoney
 * event.
 */
#include "economy/GymEarnings.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/LevelLoader.h"
#include "core/SaveProgression.h"
#include "core/SaveableEntity.h"
#include "core/SavingWrapper.h"
#include "economy/CollectMoney.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

double GymEarnings::Clock() const { return m_LevelLoader ? m_LevelLoader->ReturnPlaySeconds() : 0; }

float GymEarnings::Rate() const {
  const double window = std::max(1.0f, m_Window);
  const double played = std::min(window, m_Here);
  int64_t coins = 0;
  for (int64_t c : m_BySecond) coins += c;
  // What this visit has not yet played of the window is taken at the rate the gym had before.
  return static_cast<float>((double(coins) + double(m_SavedRate) * (window - played)) / window);
}

StateMap GymEarnings::CaptureState() {
  StateMap state;
  state.SetFloat("Rate", Rate());
  state.SetFloat("SavedAt", static_cast<float>(Clock()));
  // A portal has told the loader where the player goes before it saves: that is leaving.
  state.SetBool("Away", m_LevelLoader && m_Level >= 0 && m_LevelLoader->ReturnLevel() != m_Level);
  return state;
}

void GymEarnings::RestoreState(const StateMap& state) {
  const float rate = state.GetFloat("Rate");
  const float at = state.GetFloat("SavedAt");
  // Checked before any field is set, so a rejected record leaves the old values in place.
  if (rate < 0 || at < 0) throw SaveDataError("A gym's earnings cannot be negative.");
  const bool away = state.GetBool("Away");
  m_SavedRate = rate;
  m_SavedAt = at;
  m_WasAway = away;
}

void GymEarnings::OnStart() {
  if (m_LevelLoader) m_Level = m_LevelLoader->ReturnLevel();
  m_Collected = CollectMoney::OnCollected.Subscribe([this](int32_t coins) {
    if (m_BySecond.empty()) m_BySecond.push_back(0);
    m_BySecond.back() += coins;
  });
  m_BySecond.push_back(0);
  if (!m_WasAway) return;
  m_WasAway = false;
  // A clock behind m_SavedAt counts as 0 s. A rate of 1.5 left at 1000 and resumed at 1600 pays
  // for 600 s, which is 900 coins.
  m_AwaySeconds = std::clamp(Clock() - m_SavedAt, 0.0, double(std::max(0.0f, m_MostAwaySeconds)));
  const double coins = std::floor(double(m_SavedRate) * m_AwaySeconds);
  // Capped before the cast, because converting a double beyond the int32_t range is undefined.
  m_Credited = static_cast<int32_t>(std::min(coins, double(std::numeric_limits<int32_t>::max())));
  if (m_Credited > 0 && m_SaveProgression) {
    m_SaveProgression->AddMoney(m_Credited);
    Log::Info("\"" + Object().Name() + "\" earned " + std::to_string(m_Credited) + " coins in the " +
              std::to_string(std::lround(m_AwaySeconds)) + " s the player was away.");
  }
  SaveNow();  // credited once: the record no longer says the player is away
}

void GymEarnings::OnFrame() {
  const double dt = Time::DeltaTime();
  const double before = m_Here;
  m_Here += dt;
  // A new bucket for each whole second begun.
  for (long s = long(before); s < long(m_Here); ++s) {
    // Going from 1.9 to 4.1 in one long frame adds three buckets, so the window still holds one
    // per second.
    m_BySecond.push_back(0);
    while (m_BySecond.size() > static_cast<size_t>(std::max(1.0f, m_Window))) m_BySecond.pop_front();
  }
  m_SinceSave += dt;
  if (m_SinceSave >= kSaveEvery) {
    m_SinceSave = 0;
    SaveNow();
  }
}

void GymEarnings::SaveNow() {
  if (!m_SavingWrapper) return;
  // The saved time only has meaning against the loader's clock, so the two records are written
  // together.
  if (auto* entity = GetComponent<SaveableEntity>()) m_SavingWrapper->SaveOne(*entity);
  if (m_LevelLoader)
    if (auto* clock = m_LevelLoader->GetComponent<SaveableEntity>()) m_SavingWrapper->SaveOne(*clock);
}

// The event is static and can outlive this object, whose pointer the handler holds.
void GymEarnings::OnDestroyed() { m_Collected = Subscription(); }

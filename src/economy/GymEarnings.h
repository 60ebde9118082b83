#pragma once
// GymEarnings: a gym goes on earning while the player is in another one. While the player is here
// it measures what the gym's customers pay (the coins picked up from its floor) over the last
// minutes; when the player leaves through a portal it keeps that rate and the play clock, and when
// the player comes back it credits the rate for every second it was left (up to m_MostAwaySeconds)
// straight to the wallet. A restart in the same gym credits nothing: the player never left it.
//
// Saved: "Rate" (coins per second), "SavedAt" (the play clock, LevelLoader) and "Away" (the
// player had gone to another gym when it was saved).
#include <cstdint>
#include <deque>

#include "core/ISaveable.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

class LevelLoader;
class SaveProgression;
class SaveableEntity;
class SavingWrapper;

class GymEarnings : public Component, public ISaveable {
 public:
  // The record (and the play clock beside it) is saved this often while the player is here, so a
  // restart elsewhere knows when this gym was left within that much.
  static constexpr float kSaveEvery = 10;

  float m_Window = 300;
  float m_MostAwaySeconds = 4 * 3600;
  Ref<SavingWrapper> m_SavingWrapper;
  Ref<SaveProgression> m_SaveProgression;
  Ref<LevelLoader> m_LevelLoader;

  // Coins per second over the last m_Window seconds here (the saved rate fills the part of the
  // window not yet played in this visit).
  float Rate() const;
  // The coins credited when this visit began, and the seconds they paid for.
  int32_t ReturnCredited() const { return m_Credited; }
  double ReturnAwaySeconds() const { return m_AwaySeconds; }

  StateMap CaptureState() override;
  void RestoreState(const StateMap& state) override;

  template <class V>
  void Visit(V& v) {
    v("m_Window", m_Window);
    v("m_MostAwaySeconds", m_MostAwaySeconds);
    v("m_SavingWrapper", m_SavingWrapper, kHandedOut);
    v("m_SaveProgression", m_SaveProgression, kHandedOut);
    v("m_LevelLoader", m_LevelLoader, kHandedOut);
  }

 protected:
  void OnStart() override;
  void OnFrame() override;
  void OnDestroyed() override;

 private:
  void SaveNow();
  double Clock() const;

  Subscription m_Collected;
  int m_Level = -1;  // the level of the list this gym is
  // Coins picked up per whole second of this visit, the last m_Window of them.
  std::deque<int64_t> m_BySecond;
  double m_Here = 0;  // seconds of this visit
  double m_SinceSave = 0;
  float m_SavedRate = 0;
  double m_SavedAt = 0;
  bool m_WasAway = false;
  int32_t m_Credited = 0;
  double m_AwaySeconds = 0;
};

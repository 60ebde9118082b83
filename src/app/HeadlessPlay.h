#pragma once
// HeadlessPlay: the game without a window. Frames are paced at 60 a second of real time and each
// is stepped by the real time that passed, as in the window: the loading screen's wait for the
// publisher services and the services' own once-a-second tick then run on the clock the network
// answers on, so a run of N frames lasts N / 60 s and the publisher layer has that long to start.
#include <memory>

class GameSession;

class HeadlessClock {
 public:
  virtual ~HeadlessClock() = default;
  // Seconds on a steady clock.
  virtual double Now() = 0;
  // Returns once Now() has reached `seconds`.
  virtual void SleepUntil(double seconds) = 0;
  // The steady clock of this machine.
  static std::unique_ptr<HeadlessClock> Steady();
};

// Runs the start-up headless: the loading scene, the wait for the publisher services, the game
// scene. Stops after `frames` frames, or (frames 0) one second after the game scene came in.
int PlayHeadless(GameSession& session, int frames, HeadlessClock& clock);

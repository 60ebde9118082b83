#pragma once
// AlsaErrorSilencer: the sound library under SDL on Linux (ALSA) prints its errors straight to
// stderr, a page of them when the machine has no sound card. While the audio device is being
// opened those are dropped: the engine says in the game's own log, once, that it plays silently.
// Once a device is open ALSA gets its own printing back, so the diagnostics of a machine that does
// have sound stay as they were. Without ALSA on the machine this does nothing.
class AlsaErrorSilencer {
 public:
  AlsaErrorSilencer();
  ~AlsaErrorSilencer();
  AlsaErrorSilencer(const AlsaErrorSilencer&) = delete;
  AlsaErrorSilencer& operator=(const AlsaErrorSilencer&) = delete;

  // The device did not open: ALSA stays quiet for the rest of the run (SDL still looks for
  // devices now and then, and would print the same page again).
  void StayQuiet() { m_Restore = false; }

 private:
  bool m_Installed = false;
  bool m_Restore = true;
};

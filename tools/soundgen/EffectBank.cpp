/*
 * Recipes for short sounds, one small function each, gathered in a table. A recipe makes a Synth
 * of a fixed length in seconds, layers voices into it at chosen start times and returns the
 * buffer; voices add up where they overlap. The table holds the functions rather than finished
 * audio, so nothing is synthesised until a caller runs an entry's make. Each Synth starts its
 * noise from the same seed, so running an entry again gives the same samples, but swapping two
 * Noise calls inside a recipe changes them.
 */
#include "EffectBank.h"

namespace {

using M = Synth;  // note numbers below are MIDI: 60 is middle C

// The last voice ends at 0.12 + 0.4 = 0.52 s, inside the 0.55 s buffer. Synth drops samples past
// the end, which would cut a voice off before its closing fade, so lengthen the buffer along with
// the voices.
Synth DoorOpen() {
  Synth s(0.55);
  s.Noise(0, 0.5, 0.35f, 300, 1800, 0.08, 0.25);
  s.Tone(0.02, M::Midi(67), 0.3, 0.25f, 0.01, 0.12, {1, 0.3f});
  s.Tone(0.12, M::Midi(72), 0.4, 0.25f, 0.01, 0.15, {1, 0.3f});
  return s;
}
Synth DoorClose() {
  Synth s(0.5);
  s.Noise(0, 0.35, 0.35f, 1500, 300, 0.03, 0.15);
  // The falling thump and the note share the 0.18 s start, so they land as one hit while the noise
  // dies away.
  s.Glide(0.18, 140, 70, 0.3, 0.6f, 0.08);
  s.Tone(0.18, M::Midi(64), 0.3, 0.15f, 0.005, 0.1, {1, 0.2f});
  return s;
}
Synth SmokePuff() {
  Synth s(0.45);
  s.Noise(0, 0.45, 0.6f, 900, 400, 0.015, 0.12);
  s.Noise(0.02, 0.3, 0.25f, 2500, 1200, 0.01, 0.06);
  return s;
}
Synth CashSpawn() {
  Synth s(0.35);
  s.Bell(0, M::Midi(88), 0.35, 0.4f);
  s.Bell(0.04, M::Midi(95), 0.3, 0.25f);
  return s;
}
Synth CashCount() {
  Synth s(0.45);
  // The pitch alternates 91, 93, 91, 93, and the last bell ends at 0.27 + 0.12 = 0.39 s.
  for (int i = 0; i < 4; ++i) s.Bell(i * 0.09, M::Midi(91 + (i % 2) * 2), 0.12, 0.3f);
  return s;
}
Synth CashInteract() {
  Synth s(0.3);
  s.Tone(0, M::Midi(88), 0.12, 0.35f, 0.002, 0.05, {1, 0.2f, 0.1f});
  s.Tone(0.07, M::Midi(95), 0.22, 0.35f, 0.002, 0.08, {1, 0.2f, 0.1f});
  return s;
}
Synth UiCount() {
  Synth s(0.09);
  s.Tone(0, M::Midi(96), 0.09, 0.4f, 0.001, 0.02, {1, 0.1f});
  return s;
}
Synth StartTraining() {
  Synth s(0.5);
  const int notes[] = {60, 64, 67};
  for (int i = 0; i < 3; ++i) s.EPiano(i * 0.08, M::Midi(notes[i] + 12), 0.34, 0.3f);
  return s;
}
// A two-second loop of effort: soft thumps on the beat and a breath on the off-beat. Every voice
// ends inside the loop, so it repeats without a seam.
Synth TrainingSound() {
  // The last breath starts at 1.5 + 0.25 = 1.75 s and ends at 1.95 s, just before the loop point.
  Synth s(2.0);
  for (int beat = 0; beat < 4; ++beat) {
    s.Glide(beat * 0.5, 90, 55, 0.25, 0.45f, 0.08);
    s.Noise(beat * 0.5 + 0.25, 0.2, 0.18f, 1200, 700, 0.04, 0.06);
  }
  s.Tone(0.0, M::Midi(48), 0.45, 0.08f, 0.05, 0.2);
  s.Tone(1.0, M::Midi(55), 0.45, 0.08f, 0.05, 0.2);
  return s;
}
Synth TrainingSuccess() {
  Synth s(1.0);
  const int notes[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i) s.Tone(i * 0.09, M::Midi(notes[i]), 0.6, 0.25f, 0.005, 0.25, {1, 0.4f, 0.2f, 0.1f});
  // 0.36 s is the next step of the 0.09 s run, so the bell follows as a fifth note, an octave
  // above the fourth.
  s.Bell(0.36, M::Midi(96), 0.6, 0.15f);
  return s;
}
Synth AreaTakeCash() {
  Synth s(0.18);
  s.Bell(0, M::Midi(90), 0.18, 0.35f);
  s.Noise(0, 0.03, 0.2f, 6000, 4000, 0.001, 0.008);
  return s;
}
Synth TimerStart() {
  Synth s(0.35);
  // The zero leaves out the second harmonic, so only the fundamental and the third sound.
  s.Tone(0, M::Midi(79), 0.15, 0.35f, 0.002, 0.05, {1, 0, 0.3f});
  s.Tone(0.1, M::Midi(84), 0.25, 0.35f, 0.002, 0.07, {1, 0, 0.3f});
  return s;
}
// The same two notes as TimerStart in reverse order, so the pair is heard as up for start and down
// for stop; change them together.
Synth TimerStop() {
  Synth s(0.35);
  s.Tone(0, M::Midi(84), 0.15, 0.35f, 0.002, 0.05, {1, 0, 0.3f});
  s.Tone(0.1, M::Midi(79), 0.25, 0.35f, 0.002, 0.07, {1, 0, 0.3f});
  return s;
}
Synth SomethingIsBroken() {
  Synth s(0.7);
  s.Tone(0, M::Midi(67), 0.25, 0.3f, 0.005, 0.1, {1, 0.5f, 0.25f});
  s.Tone(0.2, M::Midi(64), 0.25, 0.3f, 0.005, 0.1, {1, 0.5f, 0.25f});
  s.Tone(0.4, M::Midi(60), 0.3, 0.3f, 0.005, 0.12, {1, 0.5f, 0.25f});
  s.Glide(0.4, 120, 60, 0.3, 0.3f, 0.1);
  return s;
}
Synth StartFixing() {
  Synth s(0.55);
  // Each burst lasts 0.05 s of its 0.08 s step, so the taps stay separate.
  for (int i = 0; i < 6; ++i) s.Noise(i * 0.08, 0.05, 0.5f, 3000 + i * 200, 2000, 0.001, 0.01);
  s.Tone(0, M::Midi(55), 0.5, 0.1f, 0.02, 0.2);
  return s;
}
Synth EndFixing() {
  Synth s(0.8);
  const int notes[] = {79, 83, 86};
  for (int i = 0; i < 3; ++i) s.Bell(i * 0.1, M::Midi(notes[i]), 0.55, 0.3f);
  return s;
}
Synth UnlockSound() {
  Synth s(1.3);
  for (int i = 0; i < 8; ++i) s.Bell(i * 0.05, M::Midi(72 + i * 2), 0.4, 0.15f);
  const int chord[] = {60, 64, 67, 72};
  // The chord enters at 0.42 s, after the last bell of the run has started at 0.35 s, and ends at
  // 1.27 s.
  for (int n : chord) s.EPiano(0.42, M::Midi(n), 0.85, 0.22f);
  s.Noise(0.4, 0.6, 0.1f, 8000, 6000, 0.005, 0.2);
  return s;
}
Synth EnterOffice() {
  Synth s(0.6);
  s.Bell(0, M::Midi(64), 0.6, 0.3f);
  s.Bell(0.05, M::Midi(71), 0.55, 0.2f);
  return s;
}
Synth EnterShower() {
  Synth s(0.9);
  s.Noise(0, 0.85, 0.3f, 2500, 1500, 0.08, 0.4);
  for (int i = 0; i < 6; ++i) s.Glide(0.05 + i * 0.12, 900 + i * 140, 1900 + i * 160, 0.06, 0.12f, 0.02);
  return s;
}

}  // namespace

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<EffectBank::Effect>& EffectBank::All() {
  static const std::vector<Effect> all = {
      {"doorOpen", "A door swings open", DoorOpen},
      {"doorClose", "A door closes", DoorClose},
      {"smokePuff", "A puff of smoke", SmokePuff},
      {"cashSpawn", "A money bundle lands", CashSpawn},
      {"cashCount", "Coins being counted", CashCount},
      {"cashInteract", "A money bundle is picked up", CashInteract},
      {"uiCount", "The coin counter ticks", UiCount},
      {"startTraining", "Training begins", StartTraining},
      {"trainingSound", "Training effort, looping", TrainingSound},
      {"trainingSuccess", "Training completed with help", TrainingSuccess},
      {"areaTakeCash", "A purchase spot takes a bundle", AreaTakeCash},
      {"customerServiceTimerStart", "Service at the desk starts", TimerStart},
      {"customerServiceTimerStop", "Service at the desk ends", TimerStop},
      {"somethingIsBroken", "Equipment breaks down", SomethingIsBroken},
      {"startFixing", "A repair starts", StartFixing},
      {"endFixing", "A repair is done", EndFixing},
      {"unlockSound", "Something new is unlocked", UnlockSound},
      {"enterOffice", "Into the office", EnterOffice},
      {"enterShower", "Into the shower room", EnterShower},
  };
  return all;
}

/*
 * Renders instruments by adding them sample by sample into one mono buffer. Each basic voice turns
 * its start and length into sample counts, computes a waveform, shapes it with Envelope and hands
 * it to Add, which ignores anything past the end of the buffer. The drums are built from those
 * basic voices. Levels are not limited while mixing, so Normalize and FadeOut belong after the
 * last voice. Start times and lengths must not be negative, as they are cast to an unsigned type.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kTwoPi = 6.283185307179586;
constexpr double kRelease = 0.01;  // every voice ends with this fade
}  // namespace

Synth::Synth(double seconds) : m_S(size_t(std::max(0.0, seconds) * kRate), 0.0f) {}

double Synth::Midi(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// Rises linearly, decays exponentially, then is forced to zero over the last kRelease seconds: 5
// ms before the end the level is halved. An attack of 0 goes straight to the decay without
// dividing by it, but decay must not be 0.
double Synth::Envelope(double t, double length, double attack, double decay) {
  double e = t < attack ? t / attack : std::exp(-(t - attack) / decay);
  const double left = length - t;
  if (left < kRelease) e *= std::max(0.0, left / kRelease);
  return e;
}

// Entry k of partials is the level of harmonic k + 1. Harmonics from 18 kHz up are skipped, which
// keeps them below the 24 kHz limit of the sample rate, where they would fold back as false tones.
void Synth::Tone(double at, double hz, double seconds, float amp, double attack, double decay,
                 const std::vector<float>& partials) {
  const size_t first = size_t(at * kRate), n = size_t(seconds * kRate);
  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) / kRate;
    double v = 0;
    for (size_t k = 0; k < partials.size(); ++k)
      if (hz * double(k + 1) < 18000) v += partials[k] * std::sin(kTwoPi * hz * double(k + 1) * t);
    Add(first + i, amp * Envelope(t, seconds, attack, decay) * v);
  }
}

void Synth::Bell(double at, double hz, double seconds, float amp) {
  const size_t first = size_t(at * kRate), n = size_t(seconds * kRate);
  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) / kRate;
    // The modulation fades within a fraction of a second, so the strike is bright and the tail
    // close to a pure sine. The 3.5 ratio below makes the overtones inharmonic, as in a bell.
    const double index = 2.5 * std::exp(-t / 0.25);
    const double v = std::sin(kTwoPi * hz * t + index * std::sin(kTwoPi * hz * 3.5 * t));
    Add(first + i, amp * Envelope(t, seconds, 0.002, seconds / 3.5) * v);
  }
}

void Synth::EPiano(double at, double hz, double seconds, float amp) {
  const size_t first = size_t(at * kRate), n = size_t(seconds * kRate);
  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) / kRate;
    // Here the modulator runs at the note's own frequency, so the overtones stay harmonic.
    const double index = 1.2 * std::exp(-t / 0.4);
    const double v = std::sin(kTwoPi * hz * t + index * std::sin(kTwoPi * hz * t)) +
                     0.15 * std::sin(kTwoPi * hz * 2 * t) * std::exp(-t / 0.2);
    Add(first + i, amp * Envelope(t, seconds, 0.004, 0.9) * v);
  }
}

void Synth::Glide(double at, double fromHz, double toHz, double seconds, float amp, double decay) {
  const size_t first = size_t(at * kRate), n = size_t(seconds * kRate);
  double phase = 0;
  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) / kRate;
    const double hz = fromHz * std::pow(toHz / fromHz, t / seconds);
    // The phase is summed step by step because the pitch changes; multiplying the current
    // frequency by t would bend it wrongly. Both frequencies must be above zero: 140 to 70 Hz
    // passes 99 Hz halfway.
    phase += kTwoPi * hz / kRate;
    Add(first + i, amp * Envelope(t, seconds, 0.004, decay) * std::sin(phase));
  }
}

void Synth::Noise(double at, double seconds, float amp, double fromHz, double toHz, double attack, double decay) {
  const size_t first = size_t(at * kRate), n = size_t(seconds * kRate);
  std::uniform_real_distribution<double> white(-1.0, 1.0);
  double low1 = 0, low2 = 0;
  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) / kRate;
    const double centre = fromHz * std::pow(toHz / fromHz, t / seconds);
    // Two one-pole low-passes an octave apart; their difference is a soft band-pass.
    const double a1 = 1 - std::exp(-kTwoPi * centre * 1.41 / kRate);
    // At a centre of 1000 Hz the two cut-offs are about 1410 and 709 Hz.
    const double a2 = 1 - std::exp(-kTwoPi * centre / 1.41 / kRate);
    const double x = white(m_Random);
    low1 += a1 * (x - low1);
    low2 += a2 * (x - low2);
    Add(first + i, amp * 2.5 * Envelope(t, seconds, attack, decay) * (low1 - low2));
  }
}

void Synth::Kick(double at, float amp) {
  Glide(at, 110, 42, 0.32, amp, 0.12);
  Noise(at, 0.02, amp * 0.3f, 3000, 1500, 0.001, 0.005);
}

void Synth::Snare(double at, float amp) {
  Tone(at, 185, 0.15, amp * 0.5f, 0.001, 0.04);
  Noise(at, 0.22, amp, 3500, 2500, 0.001, 0.06);
}

// Four decay times bring the level down to about 2% before the voice ends.
void Synth::Hat(double at, float amp, double decay) { Noise(at, decay * 4, amp, 9000, 9000, 0.001, decay); }

void Synth::Normalize(float peakDb) {
  float peak = 0;
  for (float s : m_S) peak = std::max(peak, std::fabs(s));
  if (peak <= 0) return;
  // Turns decibels into a linear peak, so -20 gives 0.1; a silent buffer has already returned.
  const float gain = std::pow(10.0f, peakDb / 20.0f) / peak;
  for (float& s : m_S) s *= gain;
}

void Synth::FadeOut(double seconds) {
  const size_t n = std::min(m_S.size(), size_t(seconds * kRate));
  // Runs backwards from the last sample, which is multiplied by 0. With n at 0 the loop, and its
  // division, never runs.
  for (size_t i = 0; i < n; ++i) m_S[m_S.size() - 1 - i] *= float(i) / float(n);
}

#pragma once
// Synth: a mono buffer and the few instruments the game's sounds are made of — soft tones with
// partials, an FM bell and electric piano, band-limited noise, pitch glides and a small drum kit.
// Every voice has a short attack and fades to zero, so nothing clicks. Noise is seeded: the same
// build makes the same files.
#include <cstdint>
#include <random>
#include <vector>

class Synth {
 public:
  static constexpr int kRate = 48000;
  explicit Synth(double seconds);

  static double Midi(double note);  // frequency of a MIDI note number

  void Tone(double at, double hz, double seconds, float amp, double attack, double decay,
            const std::vector<float>& partials = {1.0f});
  void Bell(double at, double hz, double seconds, float amp);
  void EPiano(double at, double hz, double seconds, float amp);
  void Glide(double at, double fromHz, double toHz, double seconds, float amp, double decay);
  // Noise through a band-pass whose centre moves from fromHz to toHz.
  void Noise(double at, double seconds, float amp, double fromHz, double toHz, double attack, double decay);
  void Kick(double at, float amp);
  void Snare(double at, float amp);
  void Hat(double at, float amp, double decay = 0.03);

  // Scales to a peak level in dBFS.
  void Normalize(float peakDb);
  // Fades the last seconds to silence.
  void FadeOut(double seconds);
  std::vector<float>& Samples() { return m_S; }
  double Length() const { return double(m_S.size()) / kRate; }

 private:
  static double Envelope(double t, double length, double attack, double decay);
  void Add(size_t i, double v) {
    if (i < m_S.size()) m_S[i] += float(v);
  }
  std::vector<float> m_S;
  std::mt19937 m_Random{20260101};
};

/*
 * Composes the music as code and renders it into three equally long layers, along with the cue
 * points that describe its layout. Sections lie one after another on a single time line, separated
 * by short silences, with the stinger last. Render gives each layer its own Synth per section,
 * mixes it in at the section's offset and finally scales all layers together. Cues works from the
 * same offset and length functions, so the markers stay on the audio when a duration changes.
 */
#include "MusicPiece.h"

#include <algorithm>
#include <cmath>

#include "Synth.h"

namespace {

// Times are in seconds. A section lasts 0.5 + 8 + 2 = 10.5 s, so with the gap a new one begins
// every 10.75 s; the stinger begins at 32.25 s and the piece ends at 35.25 s.
constexpr double kBeat = 0.5;  // 120 beats a minute
constexpr double kBar = 4 * kBeat;
constexpr double kIntro = kBeat;
constexpr double kMain = 4 * kBar;
constexpr double kOutro = kBar;
constexpr double kGap = 0.25;
constexpr double kStingerIntro = 2 * kBeat;
constexpr double kStingerOutro = kBar;

enum class Style { Calm, Drive, Float };

// All values are MIDI note numbers; the keys layer plays the notes and the bass layer the root.
struct Chord {
  int root;  // bass note
  int notes[3];
};

// The next field is only copied into a cue label and is not checked here, so it has to repeat the
// name of an existing section exactly.
struct SectionPlan {
  const char* name;
  const char* next;
  Style style;
  Chord chords[4];
};

// The next names form a ring: Warmup, Workout, Cooldown and back to Warmup. Each plan has four
// chords, one per bar of the main part.
const SectionPlan kSections[] = {
    {"Warmup", "Workout", Style::Calm, {{45, {57, 60, 64}}, {41, {57, 60, 65}}, {36, {60, 64, 67}}, {43, {59, 62, 67}}}},
    {"Workout", "Cooldown", Style::Drive, {{36, {60, 64, 67}}, {43, {59, 62, 67}}, {45, {57, 60, 64}}, {41, {57, 60, 65}}}},
    {"Cooldown", "Warmup", Style::Float, {{38, {62, 65, 69}}, {43, {59, 62, 67}}, {36, {60, 64, 67}}, {36, {60, 64, 67}}}},
};
constexpr const char* kStinger = "Stinger";

// Audio offsets and cue positions both go through this rounding, so equal times give equal frames.
int Frames(double seconds) { return int(std::lround(seconds * Synth::kRate)); }
double SectionLength() { return kIntro + kMain + kOutro; }
double SectionOffset(size_t i) { return double(i) * (SectionLength() + kGap); }
double StingerOffset() { return SectionOffset(std::size(kSections)); }
double PieceLength() { return StingerOffset() + kStingerIntro + kStingerOutro; }

void Keys(Synth& s, const SectionPlan& p) {
  const Chord& first = p.chords[0];
  // The lead-in plays the middle and top notes of the first chord an octave up. The second one
  // lasts until 0.65 s and so rings over the first bar line.
  s.EPiano(0, Synth::Midi(first.notes[1] + 12), 0.4, 0.08f);
  s.EPiano(kBeat / 2, Synth::Midi(first.notes[2] + 12), 0.4, 0.08f);
  for (int bar = 0; bar < 4; ++bar) {
    const Chord& c = p.chords[bar];
    const double t0 = kIntro + bar * kBar;
    switch (p.style) {
      case Style::Calm:
        for (int n : c.notes) s.EPiano(t0, Synth::Midi(n), 1.9, 0.12f);
        // This note starts 1.25 s into the bar and lasts 1.2 s, so it overlaps the next bar, or
        // the outro after the last one.
        s.EPiano(t0 + 2.5 * kBeat, Synth::Midi(c.notes[2] + 12), 1.2, 0.07f);
        break;
      case Style::Drive:
        // The half-beat shift puts the chords on the off-beats, between the kicks of the beat
        // layer.
        for (int k = 0; k < 4; ++k)
          for (int n : c.notes) s.EPiano(t0 + (k + 0.5) * kBeat, Synth::Midi(n + 12), 0.25, 0.07f);
        if (bar % 2 == 0) s.Bell(t0, Synth::Midi(c.notes[2] + 24), 0.9, 0.06f);
        break;
      case Style::Float:
        for (int k = 0; k < 8; ++k) {
          // Up the chord over two octaves, then back from the top. For 62, 65, 69 this gives 62,
          // 65, 69, 74, 77, 81, 81, 77, and the call below raises it all by another octave.
          const int n = k < 6 ? c.notes[k % 3] + 12 * (k / 3) : c.notes[2 - (k - 6)] + 12;
          s.EPiano(t0 + k * kBeat / 2, Synth::Midi(n + 12), 0.6, 0.09f);
        }
        break;
    }
  }
}

void Bass(Synth& s, const SectionPlan& p) {
  const std::vector<float> tone = {1, 0.35f, 0.1f};
  const double root0 = Synth::Midi(p.chords[0].root);
  // Slides up from a fourth below the root and ends exactly at kIntro, where the first bar's note
  // takes over.
  s.Glide(0.03, root0 * 0.75, root0, kIntro - 0.03, 0.2f, 0.5);
  for (int bar = 0; bar < 4; ++bar) {
    const double f = Synth::Midi(p.chords[bar].root);
    const double t0 = kIntro + bar * kBar;
    switch (p.style) {
      case Style::Calm:
        for (int h = 0; h < 2; ++h) s.Tone(t0 + h * 2 * kBeat, f, 0.95, 0.35f, 0.01, 0.6, tone);
        break;
      case Style::Drive:
        // The octave jump falls on e = 2 and e = 6, which are beats two and four. Each note lasts
        // 0.22 s of its 0.25 s step, so the notes never overlap.
        for (int e = 0; e < 8; ++e) s.Tone(t0 + e * kBeat / 2, e % 4 == 2 ? f * 2 : f, 0.22, 0.3f, 0.005, 0.15, tone);
        break;
      case Style::Float:
        s.Tone(t0, f, 1.95, 0.35f, 0.02, 1.0, tone);
        break;
    }
  }
}

void Beat(Synth& s, const SectionPlan& p) {
  // Four sixteenths lead in; in the Drive style they are snares growing from 0.1 to 0.25.
  for (int k = 0; k < 4; ++k) {
    if (p.style == Style::Drive)
      s.Snare(k * kBeat / 4, 0.1f + 0.05f * float(k));
    else
      s.Hat(k * kBeat / 4, 0.05f);
  }
  for (int bar = 0; bar < 4; ++bar) {
    const double t0 = kIntro + bar * kBar;
    for (int beat = 0; beat < 4; ++beat) {
      const double t = t0 + beat * kBeat;
      switch (p.style) {
        case Style::Calm:
          if (beat % 2 == 0) s.Kick(t, 0.5f);
          s.Hat(t, 0.08f);
          s.Hat(t + kBeat / 2, 0.06f);
          break;
        case Style::Drive:
          s.Kick(t, 0.55f);
          if (beat % 2 == 1) s.Snare(t, 0.35f);
          for (int q = 0; q < 4; ++q) s.Hat(t + q * kBeat / 4, q % 2 == 0 ? 0.09f : 0.05f);
          break;
        case Style::Float:
          if (beat == 0) s.Kick(t, 0.45f);
          if (beat == 2) s.Snare(t, 0.2f);
          s.Hat(t, 0.06f);
          break;
      }
    }
  }
  s.Noise(kIntro + kMain, kOutro - 0.05, 0.12f, 7000, 5000, 0.002, 0.5);  // a soft cymbal rings out
}

// The first second builds up to the hit and the rest rings out. A layer name other than beat or
// keys gets the bass drop, whereas RenderSection falls back to Keys, so a new layer needs a branch
// in both.
void Stinger(Synth& s, const std::string& layer) {
  const double hit = kStingerIntro;
  if (layer == "beat") {
    // The attack takes 0.9 s of the 1 s sweep, so the noise swells almost up to the hit.
    s.Noise(0, kStingerIntro, 0.25f, 500, 8000, kStingerIntro * 0.9, 0.2);
    s.Kick(hit, 0.6f);
    s.Noise(hit, kStingerOutro - 0.05, 0.3f, 6000, 4000, 0.002, 0.6);
  } else if (layer == "keys") {
    const int up[] = {72, 74, 76, 79, 81, 84, 86, 88};
    for (int i = 0; i < 8; ++i) s.EPiano(i * kStingerIntro / 8, Synth::Midi(up[i]), 0.3, 0.07f);
    const int down[] = {93, 91, 88, 86, 84};
    for (int i = 0; i < 5; ++i) s.Bell(hit + i * 0.15, Synth::Midi(down[i]), 1.0, 0.08f);
  } else {
    s.Glide(hit, 90, 40, 1.5, 0.4f, 0.6);
  }
}

void RenderSection(std::vector<float>& out, size_t index, const std::string& layer) {
  const SectionPlan& p = kSections[index];
  Synth s(SectionLength());
  if (layer == "beat") Beat(s, p);
  else if (layer == "bass") Bass(s, p);
  else Keys(s, p);
  s.FadeOut(0.05);  // a scheduled end at the stop point never clicks
  const size_t at = size_t(Frames(SectionOffset(index)));
  // Adds to what is there instead of overwriting, and the bound on out guards against a rounding
  // difference at the end.
  for (size_t i = 0; i < s.Samples().size() && at + i < out.size(); ++i) out[at + i] += s.Samples()[i];
}

void RenderStinger(std::vector<float>& out, const std::string& layer) {
  Synth s(kStingerIntro + kStingerOutro);
  Stinger(s, layer);
  s.FadeOut(0.05);
  const size_t at = size_t(Frames(StingerOffset()));
  for (size_t i = 0; i < s.Samples().size() && at + i < out.size(); ++i) out[at + i] += s.Samples()[i];
}

}  // namespace

std::vector<MusicPiece::Layer> MusicPiece::Render() {
  std::vector<Layer> layers = {{"beat", {}}, {"bass", {}}, {"keys", {}}};
  for (Layer& l : layers) {
    // All layers get the same length, which the peak search below relies on when it indexes all
    // three by the first one's size.
    l.samples.assign(size_t(Frames(PieceLength())), 0.0f);
    for (size_t i = 0; i < std::size(kSections); ++i) RenderSection(l.samples, i, l.name);
    RenderStinger(l.samples, l.name);
  }
  // One gain for all layers, so that together they peak just under full scale.
  float peak = 0;
  for (size_t i = 0; i < layers[0].samples.size(); ++i)
    peak = std::max(peak, std::fabs(layers[0].samples[i] + layers[1].samples[i] + layers[2].samples[i]));
  // A shared gain keeps the balance between layers: a combined peak of 1.78 gives 0.5 for each of
  // them. Silence keeps a gain of 1 and avoids a division by zero.
  const float gain = peak > 0 ? 0.89f / peak : 1.0f;
  for (Layer& l : layers)
    for (float& v : l.samples) v *= gain;
  return layers;
}

// Ids count up from 1 and stay unique, because labels are tied to cues by id. The list is not
// sorted by position: a section's next cue comes after its stop but shares the frame of its start.
// For Workout, intro is at frame 516000, start and next at 540000, end at 924000 and stop at
// 1020000.
std::vector<CuePoint> MusicPiece::Cues() {
  std::vector<CuePoint> cues;
  uint32_t id = 1;
  auto add = [&](double seconds, std::string label) {
    cues.push_back({id++, uint32_t(Frames(seconds)), std::move(label)});
  };
  for (size_t i = 0; i < std::size(kSections); ++i) {
    const double o = SectionOffset(i);
    const std::string prefix = std::string("section:") + kSections[i].name + ":";
    add(o, prefix + "intro");
    add(o + kIntro, prefix + "start");
    add(o + kIntro + kMain, prefix + "end");
    add(o + kIntro + kMain + kOutro, prefix + "stop");
    add(o + kIntro, prefix + "next=" + kSections[i].next);
  }
  const double o = StingerOffset();
  const std::string prefix = std::string("transition:") + kStinger + ":";
  add(o, prefix + "intro");
  add(o + kStingerIntro, prefix + "end");
  // This equals PieceLength, so the cue sits at frame 1692000, one past the last sample.
  add(o + kStingerIntro + kStingerOutro, prefix + "stop");
  return cues;
}

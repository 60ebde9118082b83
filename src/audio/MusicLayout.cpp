/*
 * Turns cue names into music regions in two passes. The first splits each name and files its
 * position under a region in local lists; the second checks the order of every region's points and
 * works out durations. The track is written only after all regions pass, so a failure leaves it as
 * it was.
 */
#include "audio/MusicLayout.h"

#include <vector>

namespace {

struct Label {
  std::string kind, name, point;
};

// Cuts at the first two colons only, so later colons stay in the point:
// "section:verse:next=chorus" gives "section", "verse" and "next=chorus". Fewer than two colons,
// or an empty name, is refused.
bool Split(const std::string& text, Label& out) {
  const size_t a = text.find(':');
  const size_t b = a == std::string::npos ? a : text.find(':', a + 1);
  if (b == std::string::npos) return false;
  out = {text.substr(0, a), text.substr(a + 1, b - a - 1), text.substr(b + 1)};
  return !out.name.empty();
}

// Finds the region by name or appends a new one with its points unset. The reference holds only
// until the next append, which may move the list, so callers use it at once.
template <class T>
T& Region(std::vector<T>& list, const std::string& name) {
  for (T& r : list)
    if (r.name == name) return r;
  list.push_back({});
  list.back().name = name;
  return list.back();
}

bool SetSectionPoint(music::Section& s, const std::string& point, int position) {
  if (point == "intro") s.intro = position;
  else if (point == "start") s.start = position;
  else if (point == "end") s.end = position;
  else if (point == "stop") s.stop = position;
  else if (point.rfind("next=", 0) == 0) s.linkedSection = point.substr(5);
  else return false;
  return true;
}

bool SetTransitionPoint(music::Transition& t, const std::string& point, int position) {
  if (point == "intro") t.intro = position;
  else if (point == "end") t.end = position;
  else if (point == "stop") t.stop = position;
  else return false;
  return true;
}

}  // namespace

bool MusicLayout::Apply(const Metadata& metadata, music::Track& track, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = metadata.filename + ": " + why;
    return false;
  };
  if (metadata.sampleRate == 0) return fail("no sample rate");
  std::vector<music::Section> sections;
  std::vector<music::Transition> transitions;
  if (metadata.cues)
    for (const Cue& cue : *metadata.cues) {
      Label l;
      if (!cue.name || !Split(*cue.name, l)) continue;
      // Cue positions are unsigned 32-bit; capping them at INT32_MAX keeps a large one from
      // turning negative and passing for an unset point.
      const int position = int(std::min<uint32_t>(cue.position, uint32_t(INT32_MAX)));
      if (l.kind == "section") SetSectionPoint(Region(sections, l.name), l.point, position);
      else if (l.kind == "transition") SetTransitionPoint(Region(transitions, l.name), l.point, position);
    }
  for (auto& s : sections) {
    // Unset points are -1, so testing intro against zero and the rest against their neighbour
    // catches gaps too: intro 0 with no start fails as -1 < 0.
    if (s.intro < 0 || s.start < s.intro || s.end < s.start || s.stop < s.end)
      return fail("section " + s.name + " needs intro <= start <= end <= stop");
    // Needs the ordered points just checked; at 48000 samples per second, an intro at 0 and a
    // start at 96000 give a 2 second lead-in.
    s.CalculateDurations(metadata.sampleRate);
  }
  for (auto& t : transitions) {
    if (!t.IsValid() || t.end < t.intro || t.stop < t.end) return fail("transition " + t.name + " is incomplete");
    t.CalculateDurations(metadata.sampleRate);
  }
  track.sections = std::move(sections);
  track.transitions = std::move(transitions);
  track.metadata = metadata;
  return true;
}

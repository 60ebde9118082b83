/*
 * Turns command-line overrides into settings and writes them into two targets, the configuration
 * document and a level's JSON. Parsing splits each KEY=VALUE text once and leaves the object empty
 * for a configuration member; that emptiness later decides which of the two apply methods handles
 * the setting. Configuration names are checked while parsing, but level names only once a level is
 * at hand. Settings apply in the order given, so a later one works on the result of an earlier
 * one. Failures come back as a message, and no value means success.
 */
#include "app/TuningOverrides.h"

#include <charconv>
#include <cmath>
#include <functional>

#include "platform/data/TextFormat.h"
#include "platform/data/FloatChars.h"
#include "publisher/RemoteGameConfig.h"

namespace {

// Infinity and NaN are refused here, so later arithmetic starts from a finite number or factor.
bool ParseDouble(const std::string& text, double& out) {
  return FloatChars::Parse(text, out) && std::isfinite(out);
}

// Calls f(name, value) for every member of the configuration document, as a double it may change.
void ForEachMember(RemoteGameConfig& config, const std::function<void(const std::string&, double&, bool whole)>& f) {
  struct Visitor {
    const std::function<void(const std::string&, double&, bool)>& f;
    void operator()(const char* name, float& v) {
      // A float survives the trip through double unchanged, so members the callback leaves alone
      // keep their value.
      double d = v;
      f(name, d, false);
      v = static_cast<float>(d);
    }
    void operator()(const char* name, int32_t& v) {
      double d = v;
      f(name, d, true);
      // Rounds to the nearest whole number, halves away from zero: 5 scaled by 0.5 gives 2.5 and
      // is stored as 3.
      v = static_cast<int32_t>(std::lround(d));
    }
  } visitor{f};
  config.Visit(visitor);
}

// Looks the name up by visiting a default-constructed configuration, so a member that Visit covers
// needs no separate list here.
bool IsMember(const std::string& name) {
  RemoteGameConfig config;
  bool found = false;
  ForEachMember(config, [&](const std::string& n, double&, bool) { found = found || n == name; });
  return found;
}

double Changed(const TuningOverrides::Setting& s, double before) { return s.scale ? before * s.value : s.value; }

// One place a setting may land: a component entry of a level object.
struct Entry {
  std::string objectPath;  // the level object's path
  std::string target;      // the path of the object the entry configures
  std::string type;
  // Points into the level document and owns nothing; it holds only while the surrounding
  // components object stays in place.
  Json* fields;
};

// Walks the object tree depth first. Under an object "Window", the component key
// "Holder/TrainerRow:WorkerUpgrade" gives target "Window/Holder/TrainerRow" and type
// "WorkerUpgrade"; a key without a colon configures the object itself. An object without a string
// name is skipped together with its children, since no path can be built for them.
void CollectEntries(Json& objects, const std::string& parent, std::vector<Entry>& out) {
  if (!objects.is_array()) return;
  for (Json& o : objects) {
    if (!o.is_object() || !o.contains("name") || !o["name"].is_string()) continue;
    const std::string path = parent.empty() ? o["name"].get<std::string>() : parent + "/" + o["name"].get<std::string>();
    if (o.contains("components") && o["components"].is_object())
      for (auto& [key, fields] : o["components"].items()) {
        const size_t colon = key.rfind(':');
        const std::string child = colon == std::string::npos ? "" : key.substr(0, colon);
        const std::string type = colon == std::string::npos ? key : key.substr(colon + 1);
        if (fields.is_object()) out.push_back({path, child.empty() ? path : path + "/" + child, type, &fields});
      }
    if (o.contains("children")) CollectEntries(o["children"], path, out);
  }
}

// The character before a matching tail must be a slash, so "TrainerRow" names
// "Window/Holder/TrainerRow" but "Row" does not.
bool Names(const Entry& e, const std::string& object) {
  if (e.target == object) return true;
  // A path below the level's root, or just the last name.
  if (e.target.size() > object.size() && e.target.compare(e.target.size() - object.size(), object.size(), object) == 0 &&
      e.target[e.target.size() - object.size() - 1] == '/')
    return true;
  return false;
}

// Fields that hold a purchase spot's price: a price under one coin is a spot that never opens.
bool IsPrice(const std::string& field) { return field == "m_PurchareCost"; }

std::optional<std::string> CheckValue(const TuningOverrides::Setting& s, double after) {
  // Written as a negated comparison so that NaN is refused too.
  if (IsPrice(s.field) && !(after >= 1))
    return "--set " + s.text + ": " + s.field + " is a price, at least 1 coin, and " + TextFormat::Float(float(after)) +
           " is not one.";
  return std::nullopt;
}

std::optional<std::string> SetNumber(Json& value, const TuningOverrides::Setting& s) {
  if (!value.is_number()) return "--set " + s.text + ": the level's value is not a number.";
  const double before = value.get<double>();
  const double after = Changed(s, before);
  // The check sees the number that will be stored: a whole price of 1 scaled by 0.6 rounds back to
  // 1 and passes, while a fractional 1.0 becomes 0.6 and is refused.
  if (auto error = CheckValue(s, value.is_number_integer() ? double(std::llround(after)) : after)) return error;
  if (value.is_number_integer())
    value = static_cast<int64_t>(std::llround(after));
  else
    value = after;
  return std::nullopt;
}

}  // namespace

// Appends to the given settings and stops at the first mistake, leaving those already read in
// place.
std::optional<std::string> TuningOverrides::Parse(const std::vector<std::string>& sets, TuningOverrides& out) {
  for (const std::string& text : sets) {
    const size_t eq = text.find('=');
    if (eq == std::string::npos || eq == 0) return "--set needs KEY=VALUE, not \"" + text + "\".";
    Setting s;
    s.text = text;
    std::string key = text.substr(0, eq), value = text.substr(eq + 1);
    if (!value.empty() && value[0] == '*') {
      s.scale = true;
      value.erase(0, 1);
    }
    if (!ParseDouble(value, s.value)) return "--set " + text + ": the value is not a number (or *FACTOR).";
    // The last dot separates the field, so an object name may itself contain dots. No dot at all
    // means a configuration member.
    const size_t dot = key.rfind('.');
    if (dot == std::string::npos) {
      if (!IsMember(key)) return "--set " + text + ": \"" + key + "\" is not a tuning value of the configuration document.";
      s.field = key;
      out.m_Settings.push_back(s);
      continue;
    }
    s.object = key.substr(0, dot);
    s.field = key.substr(dot + 1);
    if (const size_t colon = s.object.rfind(':'); colon != std::string::npos) {
      s.component = s.object.substr(colon + 1);
      s.object.erase(colon);
    }
    if (const size_t bracket = s.field.find('['); bracket != std::string::npos) {
      const std::string index = s.field.substr(bracket + 1);
      int i = -1;
      auto [ptr, ec] = std::from_chars(index.data(), index.data() + index.size(), i);
      // For "[1]" the remaining text is "1]": parsing must stop exactly on the final bracket,
      // which rules out "1x]", "1]2" and a missing bracket. The error test comes first because it
      // also covers empty text, where there is no last character to look at.
      if (ec != std::errc() || i < 0 || ptr != index.data() + index.size() - 1 || *ptr != ']')
        return "--set " + text + ": the index must be a whole number in brackets, as in m_ButtonCosts[1].";
      s.index = i;
      s.field.erase(bracket);
    }
    if (s.object.empty() || s.field.empty() || s.component.find('/') != std::string::npos)
      return "--set " + text + ": a level value is OBJECT.FIELD (or OBJECT:Component.FIELD).";
    out.m_Settings.push_back(s);
  }
  return std::nullopt;
}

bool TuningOverrides::TouchesLevel() const {
  for (auto& s : m_Settings)
    if (!s.object.empty()) return true;
  return false;
}

// Settings before a failing one stay written in the level, as do list elements changed before the
// failing element.
std::optional<std::string> TuningOverrides::ApplyToLevel(Json& level) const {
  for (const Setting& s : m_Settings) {
    if (s.object.empty()) continue;
    std::vector<Entry> entries;
    if (level.contains("objects")) CollectEntries(level["objects"], "", entries);
    // In the game the level's objects hang under a root named after the level ("Gym/Reception").
    std::string object = s.object;
    const std::string root = level.contains("name") && level["name"].is_string() ? level["name"].get<std::string>() + "/" : "";
    // Collected paths start below that root, so for a level named "Gym" the key "Gym/Reception" is
    // shortened to "Reception".
    if (!root.empty() && object.rfind(root, 0) == 0) object.erase(0, root.size());
    std::vector<Entry*> named, having;
    for (Entry& e : entries)
      if (Names(e, object) && (s.component.empty() || e.type == s.component)) {
        named.push_back(&e);
        if (e.fields->contains(s.field)) having.push_back(&e);
      }
    // An entry that already has the field wins if it is the only such one, even when several
    // entries match the name. If none has it, a single matching entry receives it as a new field.
    // Anything else is ambiguous and refused.
    Entry* entry = having.size() == 1 ? having.front() : (having.empty() && named.size() == 1 ? named.front() : nullptr);
    if (!entry) {
      if (named.empty()) return "--set " + s.text + ": the level has no object \"" + s.object + "\" with settings of its own.";
      return "--set " + s.text + ": \"" + s.object + "\" names " + std::to_string(named.size()) +
             " component entries; give OBJECT:Component.FIELD or a longer path.";
    }
    Json& fields = *entry->fields;
    if (!fields.contains(s.field)) {
      // A field the level leaves at the prefab's value: the level loader says whether it exists.
      if (s.scale || s.index >= 0) return "--set " + s.text + ": the level does not set " + s.field + " here, so there is nothing to scale.";
      // There is no old value to go by here, so the given number is checked and stored as it is.
      if (auto error = CheckValue(s, s.value)) return error;
      fields[s.field] = s.value;
      continue;
    }
    Json& value = fields[s.field];
    if (value.is_array()) {
      // An index of -1 passes this test and then selects every element in the loop below.
      if (s.index >= static_cast<int>(value.size())) return "--set " + s.text + ": the list has " + std::to_string(value.size()) + " elements.";
      for (size_t i = 0; i < value.size(); ++i)
        if (s.index < 0 || static_cast<int>(i) == s.index)
          if (auto error = SetNumber(value[i], s)) return error;
      continue;
    }
    if (s.index >= 0) return "--set " + s.text + ": " + s.field + " is not a list.";
    if (auto error = SetNumber(value, s)) return error;
  }
  return std::nullopt;
}

void TuningOverrides::ApplyToConfig(RemoteGameConfig& config) const {
  for (const Setting& s : m_Settings)
    if (s.object.empty())
      ForEachMember(config, [&](const std::string& name, double& v, bool) {
        if (name == s.field) v = Changed(s, v);
      });
}

/*
 * Keeps saved values as text in a list searched from the front. The typed readers go through Get
 * and Parse, so a missing key and unreadable text both surface as SaveDataError.
 */
#include "core/ISaveable.h"

#include <cmath>

// An existing key keeps its place and takes the new value. Order matters because operator==
// compares the entries in sequence.
void StateMap::Set(const std::string& key, std::string value) {
  for (auto& [k, v] : m_Entries)
    if (k == key) {
      v = std::move(value);
      return;
    }
  m_Entries.emplace_back(key, std::move(value));
}

bool StateMap::Has(const std::string& key) const {
  for (auto& [k, v] : m_Entries)
    if (k == key) return true;
  return false;
}

// The reference points into the list, so a later Set can change or invalidate it.
const std::string& StateMap::Get(const std::string& key) const {
  for (auto& [k, v] : m_Entries)
    if (k == key) return v;
  throw SaveDataError("The saved state has no key \"" + key + "\".");
}

template <class F>
auto StateMap::Parse(const std::string& key, F parse) const {
  // Looked up outside the try: the missing-key error already names the key and passes through
  // unchanged.
  const std::string& text = Get(key);
  try {
    return parse(text);
  } catch (const FormatError& e) {
    throw SaveDataError("The saved value of \"" + key + "\" cannot be read: " + e.what());
  }
}

bool StateMap::GetBool(const std::string& key) const { return Parse(key, TextFormat::ParseBool); }
int32_t StateMap::GetInt(const std::string& key) const { return Parse(key, TextFormat::ParseInt); }
int32_t StateMap::GetInt(const std::string& key, int32_t lowest, int32_t highest) const {
  const int32_t value = GetInt(key);
  // Both ends are allowed: for 1 to 10000, 1 is accepted and 0 throws.
  if (value < lowest || value > highest)
    throw SaveDataError("The saved value of \"" + key + "\" (" + std::to_string(value) + ") is out of range: it must be from " +
                        std::to_string(lowest) + " to " + std::to_string(highest) + ".");
  return value;
}

float StateMap::GetFloat(const std::string& key) const {
  const float value = Parse(key, TextFormat::ParseFloat);
  if (!std::isfinite(value))
    throw SaveDataError("The saved value of \"" + key + "\" cannot be read: \"" + Get(key) + "\" is not a finite number.");
  return value;
}

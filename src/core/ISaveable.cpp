#include "core/ISaveable.h"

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

const std::string& StateMap::Get(const std::string& key) const {
  for (auto& [k, v] : m_Entries)
    if (k == key) return v;
  throw SaveDataError("The saved state has no key \"" + key + "\".");
}

template <class F>
auto StateMap::Parse(const std::string& key, F parse) const {
  const std::string& text = Get(key);
  try {
    return parse(text);
  } catch (const FormatError& e) {
    throw SaveDataError("The saved value of \"" + key + "\" cannot be read: " + e.what());
  }
}

bool StateMap::GetBool(const std::string& key) const { return Parse(key, TextFormat::ParseBool); }
int32_t StateMap::GetInt(const std::string& key) const { return Parse(key, TextFormat::ParseInt); }
float StateMap::GetFloat(const std::string& key) const { return Parse(key, TextFormat::ParseFloat); }

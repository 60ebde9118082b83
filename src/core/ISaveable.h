#pragma once
// ISaveable: a component whose state goes into its entity's saved record. The state is a list of
// text values under keys, kept in the order the component wrote them.
#include <string>
#include <utility>
#include <vector>

#include "platform/data/TextFormat.h"

// Thrown when a saved record cannot be applied: a missing key, or text its parser rejects.
class SaveDataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class StateMap {
 public:
  void Set(const std::string& key, std::string value);
  void SetBool(const std::string& key, bool v) { Set(key, TextFormat::Bool(v)); }
  void SetInt(const std::string& key, int32_t v) { Set(key, TextFormat::Int(v)); }
  void SetFloat(const std::string& key, float v) { Set(key, TextFormat::Float(v)); }

  bool Has(const std::string& key) const;
  // Each reader throws SaveDataError naming the key when it is missing or its text does not parse.
  const std::string& Get(const std::string& key) const;
  bool GetBool(const std::string& key) const;
  int32_t GetInt(const std::string& key) const;
  // A whole number that must lie in [lowest, highest]; one outside is as unreadable as "ten".
  int32_t GetInt(const std::string& key, int32_t lowest, int32_t highest) const;
  // A finite number: "NaN" or "Infinity" in a record is refused like any other bad text.
  float GetFloat(const std::string& key) const;

  const std::vector<std::pair<std::string, std::string>>& Entries() const { return m_Entries; }
  bool operator==(const StateMap& o) const { return m_Entries == o.m_Entries; }

 private:
  template <class F>
  auto Parse(const std::string& key, F parse) const;
  std::vector<std::pair<std::string, std::string>> m_Entries;
};

class ISaveable {
 public:
  virtual ~ISaveable() = default;
  virtual StateMap CaptureState() = 0;
  virtual void RestoreState(const StateMap& state) = 0;
};

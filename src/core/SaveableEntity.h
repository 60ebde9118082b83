#pragma once
// SaveableEntity: marks an object whose saveable components are stored together as one record,
// under the entity's authored identifier.
#include <map>
#include <string>

#include "core/ISaveable.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Json.h"

class SaveableEntity : public Component {
 public:
  const std::string& GetUniqueIdentifier() const { return uniqueIdentifier; }
  void SetUniqueIdentifier(std::string id) { uniqueIdentifier = std::move(id); }

  // The state of every saveable component on this object (not its children), by type name, in the
  // order the components sit on the object.
  Json CaptureState();
  // Hands each saveable component the part of the state under its type name. Throws SaveDataError
  // when the record is not a map of maps of text, or a component rejects its part.
  void RestoreState(const Json& state);

  bool IsUnique(const std::string& candidate);

  template <class V>
  void Visit(V& v) {
    v("uniqueIdentifier", uniqueIdentifier);
  }

  static inline std::map<std::string, Ref<SaveableEntity>> globalLookup;

 private:
  std::string uniqueIdentifier;
};

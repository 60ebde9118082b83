#pragma once
// SaveableEntity: marks an object whose saveable components are stored together as one record,
// under the entity's authored identifier.
#include <map>
#include <optional>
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

  // A record that could not be read is kept as it is on disk until the object really changes:
  // the state the object was left in after the failed read is remembered, and a save that would
  // only write that state again leaves the record alone.
  void MarkRecordUnread(Json stateAfterFailedRead) { m_Unread = std::move(stateAfterFailedRead); }
  bool IsRecordUnread() const { return m_Unread.has_value(); }
  // True when the state is still the one a failed read left; otherwise the mark is dropped.
  bool StillAsUnread(const Json& state);

  template <class V>
  void Visit(V& v) {
    v("uniqueIdentifier", uniqueIdentifier);
  }

  static inline std::map<std::string, Ref<SaveableEntity>> globalLookup;

 private:
  std::string uniqueIdentifier;
  std::optional<Json> m_Unread;
};

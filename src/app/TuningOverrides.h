#pragma once
// TuningOverrides: the `--set KEY=VALUE` options of a sim or a sweep, so a designer tries a balance
// without editing a file.
//
//   --set VideoRewardMaxPrice=500                 a member of the configuration document
//   --set Treadmill1Spot.m_PurchareCost=8         a field of a level object
//   --set TrainerRow.m_ButtonCosts[1]=300         one element of a list field
//   --set TrainerRow.m_ButtonCosts=*0.8           every step 20% cheaper
//
// A KEY that names a member of the configuration document (RemoteGameConfig) sets that tuning
// value. Any other KEY is OBJECT.FIELD, OBJECT.FIELD[INDEX] or OBJECT:Component.FIELD of the level
// file: OBJECT is a level object's name or path ("Reception", "Gym/Reception"), or the last name of
// a component entry's path ("TrainerRow" for "Window/Holder/TrainerRow:WorkerUpgrade"). VALUE is a
// number, or *FACTOR to scale the value the level or the document has; a whole-number value stays
// whole (rounded).
#include <optional>
#include <string>
#include <vector>

#include "platform/data/Json.h"

struct RemoteGameConfig;

class TuningOverrides {
 public:
  struct Setting {
    std::string text;      // as given, for the summary
    std::string object;    // empty for a configuration member
    std::string component; // empty unless given as OBJECT:Component
    std::string field;
    int index = -1;        // a list element, or -1 for the whole value
    bool scale = false;    // VALUE is a factor
    double value = 0;
  };

  // Reads the options; on a mistake returns the message to show.
  static std::optional<std::string> Parse(const std::vector<std::string>& sets, TuningOverrides& out);

  bool Empty() const { return m_Settings.empty(); }
  bool TouchesLevel() const;
  const std::vector<Setting>& Settings() const { return m_Settings; }

  // Changes a level file's document; on a key the level does not have returns the message to show.
  std::optional<std::string> ApplyToLevel(Json& level) const;
  void ApplyToConfig(RemoteGameConfig& config) const;

 private:
  std::vector<Setting> m_Settings;
};

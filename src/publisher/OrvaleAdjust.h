#pragma once
// OrvaleAdjust: the attribution bridge. Started by the facade when the service settings name an
// attribution app token; it starts the attribution service, polls it every 5 s for the install's
// attribution and feeds what it learns back into the facade's identity, and forwards
// advertisement revenue to it. Lives on its own persistent object.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

struct AttributionInfo;

class OrvaleAdjust : public Component {
 public:
  static void Init();
  static void SendAttributionToOrvale(const AttributionInfo& attribution, int tryCount);
  // After "level_complete": the level-end attribution event, when the settings ask for it.
  static void LevelEnd(int level);

  static inline OrvaleAdjust* adjustInstance = nullptr;
  static inline int polls = 0;
  static void Reset() {
    adjustInstance = nullptr;
    polls = 0;
  }

 protected:
  void OnDestroyed() override;

 private:
  static Routine SetUpRoutine();
  static Routine PollingRoutine();
};

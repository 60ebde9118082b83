#pragma once
// OrvalePlatformManager: the one path of every analytics event. It combines the event's level,
// stage, context and advertisement fields with the facade's device and attribution identity into
// the event record and hands name, record and frame-rate text to the platform bridge. Nothing is
// sent (or kept) while the facade has not finished its start-up.
#include <cstdint>
#include <deque>
#include <map>
#include <string>

class OrvalePlatformManager {
 public:
  static void SendEvent(const std::string& eventName, int32_t level, int32_t stage, const std::string& context,
                        const std::string& fps, const std::string& placement, const std::string& adNetwork,
                        const std::string& networkPlacementID, double revenue, bool batchMode);
  static void SendEventAndroid(const std::string& eventName, const std::string& sendEventJsonString,
                               const std::string& fps);
  static void Init(const std::string& appToken, const std::string& gameId);

  // What went to the bridge, for the dumps, the sim's summary and the tests.
  struct SentEvent {
    std::string name, json, fps;
  };
  static constexpr size_t kLastEvents = 10;
  static inline std::map<std::string, int> sentByName;
  static inline std::deque<SentEvent> lastEvents;
  static inline int sentCount = 0;
  static void Reset();
};

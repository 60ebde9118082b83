/*
 * Builds the record of each analytics event, passes it to the Java bridge and keeps counts and a
 * short history of what was passed on. SendEvent drops events until Orvale::initialized is set,
 * then merges its arguments with the facade's identity fields and calls SendEventAndroid. That
 * method redacts the JSON before anything is stored or sent, so the history holds the same text as
 * the bridge receives.
 */
#include "publisher/OrvalePlatformManager.h"

#include "platform/bridge/OrvaleJava.h"
#include "platform/core/Log.h"
#include "publisher/Orvale.h"
#include "publisher/OrvaleSendEventJson.h"

void OrvalePlatformManager::SendEvent(const std::string& eventName, int32_t level, int32_t stage,
                                      const std::string& context, const std::string& fps,
                                      const std::string& placement, const std::string& adNetwork,
                                      const std::string& networkPlacementID, double revenue, bool batchMode) {
  // Listeners are told before the start-up check, so they also hear of events that are then
  // dropped.
  Orvale::OnEventRequested.Invoke(eventName, level, stage, context);
  if (!Orvale::initialized) {
    // Before start-up has finished there is nowhere to send to; events are not kept for later.
    ++Orvale::droppedEvents;
    Orvale::lastDroppedEvent = eventName;
    return;
  }
  OrvaleSendEventJson record;
  record.level = level;
  record.stage = stage;
  record.context = context;
  record.placement = placement;
  record.ad_network = adNetwork;
  record.network_placement_id = networkPlacementID;
  // A revenue of 0 is a real value and is recorded; at -1 or below the member stays unset.
  if (revenue > -1) record.revenue = revenue;  // -1 is the ad SDK's "no value"
  record.batch_mode = batchMode;
  record.app_ver = Orvale::appVersion;
  record.device = Orvale::device;
  record.device_id = Orvale::deviceId;
  record.device_idfa = Orvale::deviceIDFA;
  record.device_os = Orvale::deviceOS;
  record.source = Orvale::source;
  record.campaign = Orvale::campaign;
  record.creative = Orvale::creative;
  record.tracker = Orvale::tracker;
  record.external_device_id = Orvale::externalDeviceId;
  record.source_app_id = Orvale::sourceAppId;
  // The frame-rate text travels beside the record, not in it.
  SendEventAndroid(eventName, record.ToJson(), fps);
}

void OrvalePlatformManager::SendEventAndroid(const std::string& eventName, const std::string& sendEventJsonString,
                                             const std::string& fps) {
  // No event carries the backend's token, whatever text a caller put in it.
  const std::string record = Log::Redact(sendEventJsonString);
  ++sentCount;
  ++sentByName[eventName];
  // The eleventh event pushes out the oldest.
  lastEvents.push_back({eventName, record, fps});
  while (lastEvents.size() > kLastEvents) lastEvents.pop_front();
  OrvaleJava::SendEvent(eventName, record, fps);
}

void OrvalePlatformManager::Init(const std::string& appToken, const std::string& gameId) {
  OrvaleJava::Init(appToken, gameId);
}

// Clears the sending statistics only; the facade's droppedEvents and lastDroppedEvent keep their
// values.
void OrvalePlatformManager::Reset() {
  sentByName.clear();
  lastEvents.clear();
  sentCount = 0;
}

#pragma once
// OrvaleSendEventJson: the record every analytics event carries, serialised as one compact JSON
// object with its members in this order. The context is a text (often JSON itself, then escaped
// inside the record); the event name and the frame-rate text travel beside the record.
#include <cstdint>
#include <string>

struct OrvaleSendEventJson {
  int32_t level = 0;
  int32_t stage = 0;
  std::string context;
  std::string app_ver;
  std::string device;
  std::string device_id;
  std::string device_idfa;
  std::string device_os;
  std::string source;
  std::string campaign;
  std::string creative;
  std::string tracker;
  std::string external_device_id;
  std::string source_app_id;
  std::string placement;
  std::string ad_network;
  std::string network_placement_id;
  double revenue = 0;
  bool batch_mode = false;

  std::string ToJson() const;
};

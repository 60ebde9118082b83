#pragma once
// OrvaleSavedSettings: what the publisher layer keeps between runs in its settings file
// (<data-dir>/OrvaleSettings.json): the device and attribution identity, the last level and stage,
// the offline seconds not yet reported and the no-ads switch. The file holds one JSON object with
// the members below in this order.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct OrvaleSavedSettings {
  std::string deviceId;
  std::string source;
  std::string campaign;
  std::string creative;
  std::string tracker;
  std::string externalDeviceId;
  std::string sourceAppId;
  float offlineTime = 0;
  int32_t level = 0;
  int32_t stage = 0;
  bool trackingPopupShown = false;  // written as false; read by nothing
  bool registeredSKAD = false;      // written as false; read by nothing
  bool noads = false;

  // The file's text: one compact JSON object, members in order.
  std::string ToJson() const;
  // Reads a file's text. Members present set the record's members; absent ones keep their fresh
  // values. Nothing (with the reason in `error`) when the text is not one JSON object or a member
  // has the wrong type or an out-of-range value.
  static std::optional<OrvaleSavedSettings> FromJson(std::string_view text, std::string* error = nullptr);
};

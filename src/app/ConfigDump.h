#pragma once
// ConfigDump: the `pumped run` dump sections of the configuration: the values in use, where they
// came from and the display language.
class ConfigDump {
 public:
  static void RegisterAll();
};

#pragma once
// OrvaleConfig: the publisher layer's entry point and its build settings. init() runs once per
// launch before the first scene (the game session calls it); game code never starts the layer.
#include <string>

#include "publisher/PublisherSettings.h"

class OrvaleConfig {
 public:
  // Reads the settings (token, game identifier, backend), then Orvale::Init() and
  // Orvale::ShowBanner().
  static void init();

  // The game's identifier at the maker's backend (32 lower-case hexadecimal digits; empty when the
  // build has none).
  static inline std::string gameId;
  // Everything read by init(); the token inside is a secret (see PublisherSettings).
  static inline PublisherSettings settings;
  // A backend address given on the command line (--publisher-backend) wins over the settings.
  static inline std::string backendOverride;

  // The placements game code names its advertisement requests with.
  static constexpr const char* AD_INTERSTITIAL_EXPAND_AREA = "ad_interstitial_expand_area";
  static constexpr const char* AD_INTERSTITIAL_NPC_UPGRADE = "ad_interstitial_npc_upgrade";
  static constexpr const char* AD_INTERSTITIAL_BUILD_ITEM = "ad_interstitial_build_item";
  static constexpr const char* AD_INTERSTITIAL_COLLECT_MONEY = "ad_interstitial_collect_money";
  static constexpr const char* AD_INTERSTITIAL_COSTUMER_TRAINING = "ad_interstitial_costumer_training";
  static constexpr const char* AD_INTERSTITIAL_ENVIRONMENT_REPAIR = "ad_interstitial_environment_repair";
  static constexpr const char* AD_INTERSTITIAL_SPEND_MONEY = "ad_interstitial_spend_money";
  static constexpr const char* AD_REWARDED_CASH_BAG = "ad_rewarded_cash_bag";

  static void Reset();
};

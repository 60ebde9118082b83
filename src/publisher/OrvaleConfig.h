#pragma once
// OrvaleConfig: the publisher layer's build constants. Every advertisement request of game code
// names its placement with one of these.
class OrvaleConfig {
 public:
  static constexpr const char* AD_INTERSTITIAL_EXPAND_AREA = "ad_interstitial_expand_area";
  static constexpr const char* AD_INTERSTITIAL_NPC_UPGRADE = "ad_interstitial_npc_upgrade";
  static constexpr const char* AD_INTERSTITIAL_BUILD_ITEM = "ad_interstitial_build_item";
  static constexpr const char* AD_INTERSTITIAL_COLLECT_MONEY = "ad_interstitial_collect_money";
  static constexpr const char* AD_INTERSTITIAL_COSTUMER_TRAINING = "ad_interstitial_costumer_training";
  static constexpr const char* AD_INTERSTITIAL_ENVIRONMENT_REPAIR = "ad_interstitial_environment_repair";
  static constexpr const char* AD_INTERSTITIAL_SPEND_MONEY = "ad_interstitial_spend_money";
  static constexpr const char* AD_REWARDED_CASH_BAG = "ad_rewarded_cash_bag";
};

#pragma once
// RemoteGameConfig: the game's tuning values that the maker's configuration document can change.
// A fresh record holds the values the game is balanced for; they stay in use until a document is
// applied.
#include <cstdint>

struct RemoteGameConfig {
  float VideoRewardRequiringDuration = 60;
  float VideoRewardPriceMultiplaier = 4;
  int32_t VideoRewardMaxPrice = 1000;
  int32_t CostumerTrainingMinTips = 1;
  int32_t CostumerTrainingMaxTips = 4;
  int32_t CostumerTrainingMinMoneySpawnIndex = 2;
  int32_t CostumerTrainingMaxMoneySpawnIndex = 3;
  int32_t CostumerShowerMinTips = 3;
  int32_t CostumerShowerMaxTips = 6;
  int32_t CostumerShowerMinMoneySpawnIndex = 2;
  int32_t CostumerShowerMaxMoneySpawnIndex = 3;
  int32_t InterstitialFromLevel = 1;
  int32_t RatePopUpAtLevel = 6;
  int32_t ColorPalleteChange = 0;

  // Every member in its documented order, for the configuration reader and the developer panel.
  template <class V>
  void Visit(V& v) {
    v("VideoRewardRequiringDuration", VideoRewardRequiringDuration);
    v("VideoRewardPriceMultiplaier", VideoRewardPriceMultiplaier);
    v("VideoRewardMaxPrice", VideoRewardMaxPrice);
    v("CostumerTrainingMinTips", CostumerTrainingMinTips);
    v("CostumerTrainingMaxTips", CostumerTrainingMaxTips);
    v("CostumerTrainingMinMoneySpawnIndex", CostumerTrainingMinMoneySpawnIndex);
    v("CostumerTrainingMaxMoneySpawnIndex", CostumerTrainingMaxMoneySpawnIndex);
    v("CostumerShowerMinTips", CostumerShowerMinTips);
    v("CostumerShowerMaxTips", CostumerShowerMaxTips);
    v("CostumerShowerMinMoneySpawnIndex", CostumerShowerMinMoneySpawnIndex);
    v("CostumerShowerMaxMoneySpawnIndex", CostumerShowerMaxMoneySpawnIndex);
    v("InterstitialFromLevel", InterstitialFromLevel);
    v("RatePopUpAtLevel", RatePopUpAtLevel);
    v("ColorPalleteChange", ColorPalleteChange);
  }
};

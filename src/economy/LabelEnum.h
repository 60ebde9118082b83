#pragma once
// LabelEnum: the kinds of floating label over places in the gym.
enum class LabelEnum : int {
  UnlockAreaLabel = 0,
  UnlockBenchPressLabel = 1,
  UnlockShowerLabel = 2,
  UnlockTredMilLabel = 3,
  ReceptionBarLabel = 4,
  TrainingBarLabel = 5,
  FixBarLabel = 6,
  UnlockDumbelBenchLabel = 7,
  UnlockPullUpLabel = 8,
  UnlockBicycleLabel = 9,
  UnlcokBackMachineLabel = 10,
  ReceptionPurchareLabel = 11,
  ReceptionUpgradeLabel = 12,
  TrainerPurchareLabel = 13,
  TrainerUpgradeLabel = 14,
  RepairmanPurchareLabel = 15,
  RepairmanUpgradeLabel = 16,
};
inline constexpr int kLabelKindCount = 17;

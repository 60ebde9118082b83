/*
 * Translates enum values to text and back through one static table per enum, each held in a
 * specialisation of a template. The three lookups scan that table from the front, so a new enum
 * needs only a table and no lookup code. FieldReader sets a field through EnumFromName and words
 * its refusal with EnumNameList, while FieldWriter goes the other way through EnumNameOf. The
 * strings are part of the level file format: changing one makes files that use the old spelling
 * fail to load.
 */
#pragma once
// EnumNames<T>: the names a level file gives the values of an enum field, so that a file says
// "m_LabenEnum": "UnlockShowerLabel" and an unknown name is refused with the names allowed. Every
// enum that a component's Visit lists needs its names here; the level reader does not build without.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "customers/EnvironmentType.h"
#include "customers/InteractiveObjectEnum.h"
#include "economy/LabelEnum.h"
#include "platform/anim/Easing.h"

template <class T>
struct EnumNames {
  // The condition depends on T, so it fails only when an enum without a table is actually used,
  // not when this header is merely included.
  static_assert(sizeof(T) == 0, "name the values of this enum in content/EnumNames.h to set it from a level file");
};

// The lookups the level reader and writer use.
template <class T>
const std::string_view* EnumNameOf(T value) {
  // The returned pointer leads into the static table and stays valid after the call, which holds
  // only while All() returns a reference and not a copy. A null result makes FieldWriter write the
  // number instead.
  for (auto& [v, name] : EnumNames<T>::All())
    if (v == value) return &name;
  return nullptr;
}
template <class T>
bool EnumFromName(std::string_view name, T& out) {
  // The match is exact, including case: "shower" does not find "Shower". On failure out keeps its
  // old value.
  for (auto& [v, n] : EnumNames<T>::All())
    if (n == name) {
      out = v;
      return true;
    }
  return false;
}
template <class T>
std::string EnumNameList() {
  std::string list;
  // The separator is left out while the list is still empty, so EnvironmentType gives "Trainers,
  // AdditionalActivities".
  for (auto& [v, name] : EnumNames<T>::All()) list += (list.empty() ? "" : ", ") + std::string(name);
  return list;
}

template <>
struct EnumNames<LabelEnum> {
  static const std::vector<std::pair<LabelEnum, std::string_view>>& All() {
    // Level files must use these spellings letter for letter, "UnlcokBackMachineLabel" included. A
    // label added to the enum without a row here still compiles, but the reader refuses its name
    // and the writer shows its number.
    static const std::vector<std::pair<LabelEnum, std::string_view>> names = {
        {LabelEnum::UnlockAreaLabel, "UnlockAreaLabel"},
        {LabelEnum::UnlockBenchPressLabel, "UnlockBenchPressLabel"},
        {LabelEnum::UnlockShowerLabel, "UnlockShowerLabel"},
        {LabelEnum::UnlockTredMilLabel, "UnlockTredMilLabel"},
        {LabelEnum::ReceptionBarLabel, "ReceptionBarLabel"},
        {LabelEnum::TrainingBarLabel, "TrainingBarLabel"},
        {LabelEnum::FixBarLabel, "FixBarLabel"},
        {LabelEnum::UnlockDumbelBenchLabel, "UnlockDumbelBenchLabel"},
        {LabelEnum::UnlockPullUpLabel, "UnlockPullUpLabel"},
        {LabelEnum::UnlockBicycleLabel, "UnlockBicycleLabel"},
        {LabelEnum::UnlcokBackMachineLabel, "UnlcokBackMachineLabel"},
        {LabelEnum::ReceptionPurchareLabel, "ReceptionPurchareLabel"},
        {LabelEnum::ReceptionUpgradeLabel, "ReceptionUpgradeLabel"},
        {LabelEnum::TrainerPurchareLabel, "TrainerPurchareLabel"},
        {LabelEnum::TrainerUpgradeLabel, "TrainerUpgradeLabel"},
        {LabelEnum::RepairmanPurchareLabel, "RepairmanPurchareLabel"},
        {LabelEnum::RepairmanUpgradeLabel, "RepairmanUpgradeLabel"},
    };
    return names;
  }
};

template <>
struct EnumNames<EnvironmentType> {
  static const std::vector<std::pair<EnvironmentType, std::string_view>>& All() {
    static const std::vector<std::pair<EnvironmentType, std::string_view>> names = {
        {EnvironmentType::Trainers, "Trainers"},
        {EnvironmentType::AdditionalActivities, "AdditionalActivities"},
    };
    return names;
  }
};

template <>
struct EnumNames<InteractiveObjectEnum> {
  static const std::vector<std::pair<InteractiveObjectEnum, std::string_view>>& All() {
    static const std::vector<std::pair<InteractiveObjectEnum, std::string_view>> names = {
        {InteractiveObjectEnum::WeightBar_Bench, "WeightBar_Bench"},
        {InteractiveObjectEnum::Shower, "Shower"},
        {InteractiveObjectEnum::Tredmil, "Tredmil"},
        {InteractiveObjectEnum::DumbelBench, "DumbelBench"},
        {InteractiveObjectEnum::PullUp, "PullUp"},
        {InteractiveObjectEnum::Bicycle, "Bicycle"},
        {InteractiveObjectEnum::BackMachine, "BackMachine"},
    };
    return names;
  }
};

// The eases are named by the easing table itself.
template <>
struct EnumNames<Ease> {
  static const std::vector<std::pair<Ease, std::string_view>>& All() {
    // The loop counts from 0 to InOutBounce, so it relies on the eases being numbered without gaps
    // and on InOutBounce being the last; an ease placed after it would have no name here. The
    // table keeps views, not copies, so the text from Easing::Name must outlive it.
    static const std::vector<std::pair<Ease, std::string_view>> names = [] {
      std::vector<std::pair<Ease, std::string_view>> out;
      for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i)
        out.emplace_back(static_cast<Ease>(i), Easing::Name(static_cast<Ease>(i)));
      return out;
    }();
    return names;
  }
};

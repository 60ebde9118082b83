/*
 * Checks which machine the registry hands out and which events are raised as machines come into
 * play, are taken, break and are freed. The events are static and shared by all machines, so the
 * fixture counts them together and tests clear the counters before the part they measure. A frame
 * passes after machines are made and before the registry or the counters are read.
 */
#include <gtest/gtest.h>

#include "customers/VisitFixture.h"

namespace {

class EquipmentTest : public VisitFixture {
 protected:
  EquipmentTest() {
    // The event names read the wrong way round: OnUsableEnvironment is raised when a place is
    // taken or breaks, OnNotUsableEnvironment when one becomes free or is repaired.
    m_Taken = InteractiveEnvironment::OnUsableEnvironment.Subscribe([this] { ++taken; });
    m_Freed = InteractiveEnvironment::OnNotUsableEnvironment.Subscribe([this] { ++freed; });
  }
  int taken = 0, freed = 0;
  InteractiveActivitiesManager& registry = Registry();

 private:
  // The handlers write to this fixture's counters while the events are static, so the
  // subscriptions are kept beside the counters they serve.
  Subscription m_Taken, m_Freed;
};

// The three machines drop out one at a time: A is taken, so B is offered; B breaks, so C is
// offered; C is taken and nothing is left.
TEST_F(EquipmentTest, TrainingEquipmentGoesOutFirstFreeAndWorkingInRegistrationOrder) {
  Machine a = MakeMachine("A", {5, 0, 0}), b = MakeMachine("B", {8, 0, 0}), c = MakeMachine("C", {11, 0, 0});
  Frames(1);
  a.equipment->EnvironmentUsingStarts(nullptr);
  EXPECT_EQ(registry.ReturnInteractiveObject(EnvironmentType::Trainers), b.equipment);
  b.equipment->ItemUsuable(true);
  EXPECT_EQ(registry.ReturnInteractiveObject(EnvironmentType::Trainers), c.equipment);
  c.equipment->EnvironmentUsingStarts(nullptr);
  EXPECT_EQ(registry.ReturnInteractiveObject(EnvironmentType::Trainers), nullptr);
  EXPECT_EQ(registry.ReturnInteractiveObject(static_cast<EnvironmentType>(7)), nullptr) << "an unknown type gets none";
}

// Showers differ from training equipment here: a broken bench is skipped, a broken shower is not.
// The last check shows that a shower is not offered as a trainer even when it is the sole machine.
TEST_F(EquipmentTest, ABrokenFreeShowerIsStillHandedOut) {
  Machine s = MakeMachine("Shower", {5, 0, 5}, InteractiveObjectEnum::Shower, EnvironmentType::AdditionalActivities);
  Frames(1);
  s.equipment->ItemUsuable(true);
  EXPECT_EQ(registry.ReturnInteractiveObject(EnvironmentType::AdditionalActivities), s.equipment);
  EXPECT_EQ(registry.ReturnInteractiveObject(EnvironmentType::Trainers), nullptr);
}

TEST_F(EquipmentTest, FreePlaceEventsFollowTheKindAndListsFollowTheType) {
  struct Case {
    const char* what;
    InteractiveObjectEnum kind;
    EnvironmentType type;
    // comingIn is the number of freed events when the machine appears, takeFree the events of both
    // sorts from one use, and the last two are how much each list grows. For the bench that is 1
    // on arrival plus one taken and one freed, 3 in all. The third row mixes a shower kind with
    // the training type to tell the two rules apart.
    int comingIn, takeFree, training, additional;
  } cases[] = {
      {"bench", InteractiveObjectEnum::WeightBar_Bench, EnvironmentType::Trainers, 1, 2, 1, 0},
      {"shower", InteractiveObjectEnum::Shower, EnvironmentType::AdditionalActivities, 0, 0, 0, 1},
      {"shower kind on the training list", InteractiveObjectEnum::Shower, EnvironmentType::Trainers, 0, 0, 1, 0},
  };
  int index = 0;
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Machines of earlier cases stay listed, so growth is measured from the sizes at the start of
    // each case.
    const size_t training = registry.TrainingList().size(), additional = registry.AdditionalList().size();
    taken = freed = 0;
    ++index;
    Machine m = MakeMachine("M" + std::to_string(index), {float(index * 3), 0, -5}, c.kind, c.type);
    Frames(1);
    EXPECT_EQ(freed, c.comingIn);
    m.equipment->EnvironmentUsingStarts(nullptr);
    m.equipment->EnvironmentUsingFinish();
    EXPECT_EQ(taken + freed, c.comingIn + c.takeFree);
    EXPECT_EQ(registry.TrainingList().size() - training, size_t(c.training));
    EXPECT_EQ(registry.AdditionalList().size() - additional, size_t(c.additional));
  }
}

// Being occupied and being broken are counted separately, so one bench raises two taken events and
// later two freed ones. The totals balance just because both ends are counted twice.
TEST_F(EquipmentTest, ABenchBrokenWhileOccupiedCountsTwiceAndComesBackTwice) {
  Machine m = MakeMachine("Bench", {5, 0, 0});
  Frames(1);
  taken = freed = 0;
  m.equipment->EnvironmentUsingStarts(nullptr);
  m.equipment->ItemUsuable(true);
  EXPECT_EQ(taken, 2);
  m.equipment->EnvironmentUsingFinish();
  m.equipment->ItemUsuable(false);
  EXPECT_EQ(freed, 2);
  EXPECT_EQ(registry.ReturnInteractiveObject(EnvironmentType::Trainers), m.equipment);
}

TEST_F(EquipmentTest, EquipmentThatComesIntoPlayWithoutARegistryIsNeverListed) {
  // The registry is off while the machine starts up, and switching it on afterwards does not pick
  // the machine up late.
  registry.Object().SetActive(false);
  MakeMachine("Early", {5, 0, 0});
  Frames(1);
  registry.Object().SetActive(true);
  EXPECT_TRUE(registry.TrainingList().empty());
}

}  // namespace

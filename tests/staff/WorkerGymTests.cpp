/*
 * Lets the tiny gym run for 240 simulated seconds with a receptionist, a trainer and a plumber at
 * work, then checks that clients paid, trainings ended and machines were repaired. Hire brings
 * each worker into play and raises it; two static events feed the counters that the final checks
 * read.
 */
#include <gtest/gtest.h>

#include "content/prefabs/StaffPrefabs.h"
#include "customers/TinyGym.h"
#include "customers/TrainingArea.h"
#include "platform/anim/Tweens.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "staff/FixingArea.h"
#include "staff/PlumberAiController.h"
#include "staff/Receptionist.h"
#include "staff/TrainerAiController.h"
#include "support/GymFixture.h"

namespace {

// The visit's tiny gym with the three workers hired and the player standing in a corner; the core's
// systems keep the hired workers' records.
class WorkerGymTest : public GymFixture {
 protected:
  WorkerGymTest() {
    // Members are built before this body runs, so the seed fixes only the random draws made from
    // here on, after the gym stands.
    Random::Seed(11);
    m_Repairs = FixingArea::m_OnDisableObject.Subscribe([this](FixingArea&) { ++repairs; });
    m_Trainings = TrainingArea::m_OnDisableTrainingArea.Subscribe([this](TrainingArea& a) {
      ++trainings;
      coached += a.IsNeededAiTrainer();
    });
  }
  // Upgrade comes after the worker is in play and has had a frame, and it is this raise that hires
  // it. The position is local to the gym's root.
  template <class T>
  T& Hire(SceneObject& (*prefab)(Scene&, SceneObject*, WorkerStatsPtr), glm::vec3 at) {
    SceneObject& o = prefab(*scene, gym.root, nullptr);
    o.GetTransform().SetLocalPosition(at);
    Wire(o);
    engine.Place(o);
    Frames(1);
    T& worker = *o.GetComponent<T>();
    worker.Upgrade();
    return worker;
  }

  Navigation nav{engine};
  TinyGym gym{engine, *scene};
  int repairs = 0, trainings = 0, coached = 0;

 private:
  Subscription m_Repairs, m_Trainings;
};

TEST_F(WorkerGymTest, WithAllThreeHiredTheGymEarnsWithoutThePlayer) {
  gym.desk->m_ClientSpawnTime = 1.5f;
  gym.PlayerTo({13, 0, -10});
  Hire<Receptionist>(&StaffPrefabs::Receptionist, {0, 0, 1.2f});
  auto& trainer = Hire<TrainerAiController>(&StaffPrefabs::Trainer, {-9, 0, 0});
  Hire<PlumberAiController>(&StaffPrefabs::Plumber, {9, 0, 0});
  // Hire has already raised the trainer once, so these two make three raises.
  trainer.Upgrade();
  trainer.Upgrade();  // the top coach, so that trainings end quickly enough to wear the machines out
  EXPECT_FALSE(gym.desk->Object().Find("Zone")->GetComponent<Collider>()->IsEnabled()) << "the player's desk zone is off";
  Seconds(240);
  EXPECT_TRUE(gym.desk->IsFirstClientPaid()) << "the receptionist served";
  EXPECT_GT(trainings, 2);
  EXPECT_GT(coached, 0) << "the trainer coached";
  EXPECT_GT(repairs, 0) << "the plumber repaired";
  EXPECT_EQ(gym.wallet->ReturnMoney(), 0) << "nobody collected: the player stood in the corner";
}

}  // namespace

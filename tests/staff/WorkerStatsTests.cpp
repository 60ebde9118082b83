/*
 * Checks how a worker's level picks its entry of data and how that entry's mesh and texture reach
 * a renderer.
 */
#include <gtest/gtest.h>

#include "staff/WorkerFixture.h"

namespace {

TEST(WorkerStatsTest, ALevelUsesItsOwnEntryAndLevelsAboveThreeKeepTheLast) {
  auto stats = ThreeLevels(3, 2, 1);
  // Level n reads entry n - 1, so the work times 3, 2, 1 belong to levels 1, 2, 3; levels 4 and 99
  // keep the last entry, and 0 and -1 have none.
  struct Case {
    int level;
    float work;  // 0: no entry
  } cases[] = {{-1, 0}, {0, 0}, {1, 3}, {2, 2}, {3, 1}, {4, 1}, {99, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    const WorkerStat* s = stats->ForLevel(c.level);
    if (c.work == 0) {
      EXPECT_EQ(s, nullptr);
    } else {
      ASSERT_NE(s, nullptr);
      EXPECT_EQ(s->m_WorkTime, c.work);
    }
  }
  EXPECT_EQ(WorkerStats{}.ForLevel(1), nullptr) << "an empty list has no entry";
}

TEST(WorkerStatsTest, ALookChangesThisWorkersBodyAndColoursOnly) {
  auto stats = ThreeLevels(3, 2, 1);
  auto shared = std::make_shared<Material>();
  MeshRenderer a, b;
  a.material = std::make_shared<Material>();
  b.material = shared;
  stats->ApplyLook(&a, 2);
  EXPECT_EQ(a.mesh, stats->m_WorkerStats[1].m_MeshWorker);
  EXPECT_EQ(a.material->MainTexture(), stats->m_WorkerStats[1].m_WorkerTexture);
  EXPECT_EQ(b.material->MainTexture(), nullptr);
  stats->ApplyLook(&a, 0);
  EXPECT_EQ(a.mesh, stats->m_WorkerStats[1].m_MeshWorker) << "no entry: the body stays as it is";
  // A null renderer is accepted; the call only has to return.
  stats->ApplyLook(nullptr, 1);
}

}  // namespace

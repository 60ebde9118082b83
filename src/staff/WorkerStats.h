#pragma once
// WorkerStats: a worker's data for levels 1, 2 and 3, shared by every copy of that worker. A level
// above 3 keeps the level-3 entry.
#include <memory>
#include <vector>

#include "staff/WorkerStat.h"

class MeshRenderer;

class WorkerStats {
 public:
  // The entry a worker of this level uses, or nullptr when there is none (level 0, empty list).
  const WorkerStat* ForLevel(int level) const;
  // Puts on the body and the colours of the level's entry; a missing entry leaves the body as it is.
  void ApplyLook(MeshRenderer* body, int level) const;

  std::vector<WorkerStat> m_WorkerStats;
};

using WorkerStatsPtr = std::shared_ptr<const WorkerStats>;

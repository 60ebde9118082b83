/*
 * Maps a worker's level to its entry in the list and dresses a renderer from that entry.
 */
#include "staff/WorkerStats.h"

#include <algorithm>

#include "platform/render/MeshRenderer.h"

namespace {
constexpr int kLastEntry = 2;
}

const WorkerStat* WorkerStats::ForLevel(int level) const {
  // Level 1 gives index 0, level 7 gives min(6, 2) = 2, and level 0 gives -1, which yields no
  // entry.
  const int i = std::min(level - 1, kLastEntry);
  if (i < 0 || i >= static_cast<int>(m_WorkerStats.size())) return nullptr;
  return &m_WorkerStats[static_cast<size_t>(i)];
}

void WorkerStats::ApplyLook(MeshRenderer* body, int level) const {
  const WorkerStat* stat = ForLevel(level);
  if (!body || !stat) return;
  // Body and texture are applied independently, so an entry may change just one.
  if (stat->m_MeshWorker) body->mesh = stat->m_MeshWorker;
  if (stat->m_WorkerTexture) {
    // Each worker wears its own material, so a new texture changes this worker only.
    if (!body->material) body->material = std::make_shared<Material>();
    body->material->SetMainTexture(stat->m_WorkerTexture);
  }
}

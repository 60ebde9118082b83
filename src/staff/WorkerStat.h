#pragma once
// WorkerStat: what a worker is at one level — its work value, its body and the colours it wears.
#include <memory>

class Mesh;
class Texture;

struct WorkerStat {
  // The receptionist's seconds per customer, the trainer's added training speed, or the plumber's
  // repair speed factor.
  float m_WorkTime = 1;
  std::shared_ptr<Mesh> m_MeshWorker;
  std::shared_ptr<Texture> m_WorkerTexture;
};

#pragma once
// FrameStats: times of frames — the CPU split into game update and draw submission, and the whole
// frame's wall time from its start to the end of the buffer swap and the GPU's finish, with the CPU
// time all the process's threads spent on it (a software GPU shades on threads of its own) — with
// the draw calls each frame made, summarised as the median and the 95th and 99th percentiles.
#include <string>
#include <vector>

class FrameStats {
 public:
  struct Summary {
    double median = 0, p95 = 0, p99 = 0, max = 0;  // milliseconds
  };
  // driverMs: the part of drawMs spent inside the driver's draw calls (a software GPU does its
  // vertex work there).
  void Add(double updateMs, double drawMs, double driverMs = 0);
  // The rest of the same frame: its whole wall time, its draw calls and, when known (negative: not
  // known), the CPU time of all the process's threads over the same span.
  void AddFrame(double wallMs, int drawCalls, double processCpuMs = -1);
  size_t Count() const { return m_Update.size(); }
  // Nearest-rank percentile of a set of samples (p in [0, 100]); 0 for no samples.
  static double Percentile(std::vector<double> samples, double p);
  static Summary Summarise(const std::vector<double>& samples);
  Summary Update() const { return Summarise(m_Update); }
  Summary Draw() const { return Summarise(m_Draw); }
  Summary Driver() const { return Summarise(m_Driver); }
  Summary Wall() const { return Summarise(m_Wall); }
  Summary DrawCalls() const { return Summarise(m_DrawCalls); }
  Summary ProcessCpu() const { return Summarise(m_ProcessCpu); }
  Summary Total() const;
  // Update plus draw submission without the driver's draw calls: the game's own CPU work.
  Summary Own() const;
  // A few lines for the console.
  // The figures as printed by --bench-frames; the anti-aliasing in use is named when given.
  std::string Report(const std::string& gpu, const std::string& antiAliasing = "") const;

 private:
  std::vector<double> m_Update, m_Draw, m_Driver, m_Wall, m_DrawCalls, m_ProcessCpu;
};

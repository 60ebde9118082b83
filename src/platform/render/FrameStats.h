#pragma once
// FrameStats: CPU times of frames, split into game update and draw submission, summarised as the
// median and the 95th and 99th percentiles.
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
  size_t Count() const { return m_Update.size(); }
  // Nearest-rank percentile of a set of samples (p in [0, 100]); 0 for no samples.
  static double Percentile(std::vector<double> samples, double p);
  static Summary Summarise(const std::vector<double>& samples);
  Summary Update() const { return Summarise(m_Update); }
  Summary Draw() const { return Summarise(m_Draw); }
  Summary Driver() const { return Summarise(m_Driver); }
  Summary Total() const;
  // Update plus draw submission without the driver's draw calls: the game's own CPU work.
  Summary Own() const;
  // A few lines for the console.
  std::string Report(const std::string& gpu) const;

 private:
  std::vector<double> m_Update, m_Draw, m_Driver;
};

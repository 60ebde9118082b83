/*
 * Collects frame timings and boils them down to medians, percentiles and maxima for a text report.
 * Add and AddFrame only append; the figures are worked out when asked for, from copies, so the
 * samples stay in recorded order. Total and Own combine the update, draw and driver lists by
 * index, which works because Add pushes to all three together.
 */
#include "platform/render/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

void FrameStats::Add(double updateMs, double drawMs, double driverMs) {
  m_Update.push_back(updateMs);
  m_Draw.push_back(drawMs);
  m_Driver.push_back(driverMs);
}

void FrameStats::AddFrame(double wallMs, int drawCalls, double processCpuMs) {
  m_Wall.push_back(wallMs);
  m_DrawCalls.push_back(double(drawCalls));
  // A negative time is not recorded, so this list can be shorter than the wall times.
  if (processCpuMs >= 0) m_ProcessCpu.push_back(processCpuMs);
}

// Nearest rank, without interpolation: of 10 samples, p95 gives ceil(9.5) = 10, the largest, and
// p50 the fifth, not a mean of the middle two. The list comes by value because it is sorted here.
double FrameStats::Percentile(std::vector<double> samples, double p) {
  if (samples.empty()) return 0;
  std::sort(samples.begin(), samples.end());
  const double rank = std::ceil(std::clamp(p, 0.0, 100.0) / 100.0 * double(samples.size()));
  const size_t index = rank < 1 ? 0 : size_t(rank) - 1;
  return samples[std::min(index, samples.size() - 1)];
}

FrameStats::Summary FrameStats::Summarise(const std::vector<double>& s) {
  Summary out;
  if (s.empty()) return out;
  out.median = Percentile(s, 50);
  out.p95 = Percentile(s, 95);
  out.p99 = Percentile(s, 99);
  out.max = *std::max_element(s.begin(), s.end());
  return out;
}

FrameStats::Summary FrameStats::Total() const {
  std::vector<double> total(m_Update.size());
  // Summed per frame before summarising, since percentiles of the parts do not add up to the
  // percentile of the whole.
  for (size_t i = 0; i < total.size(); ++i) total[i] = m_Update[i] + m_Draw[i];
  return Summarise(total);
}

FrameStats::Summary FrameStats::Own() const {
  std::vector<double> own(m_Update.size());
  // Driver time is subtracted because it is already contained in the draw time.
  for (size_t i = 0; i < own.size(); ++i) own[i] = m_Update[i] + m_Draw[i] - m_Driver[i];
  return Summarise(own);
}

std::string FrameStats::Report(const std::string& gpu, const std::string& antiAliasing) const {
  // snprintf cuts a longer line to fit this buffer.
  char line[512];
  std::string out;
  const std::string aa = antiAliasing.empty() ? "" : "; anti-aliasing: " + antiAliasing;
  std::snprintf(line, sizeof line, "Frame CPU time over %zu frames (GPU: %s%s), milliseconds:\n", Count(),
                gpu.c_str(), aa.c_str());
  out += line;
  auto row = [&](const char* name, Summary s) {
    std::snprintf(line, sizeof line, "  %-17s median %7.3f   p95 %7.3f   p99 %7.3f   max %7.3f\n", name,
                  s.median, s.p95, s.p99, s.max);
    out += line;
  };
  row("update", Update());
  row("draw submission", Draw());
  row(" in GL draw calls", Driver());
  row("total", Total());
  row("total, own work", Own());
  if (!m_Wall.empty()) {
    row("whole frame, wall", Wall());
    out += "  (wall: from the frame's start to the end of the buffer swap and the GPU's finish)\n";
  }
  if (!m_ProcessCpu.empty()) {
    row("whole frame, CPU", ProcessCpu());
    out += "  (CPU: all threads of the process over the whole frame, the GPU driver's included)\n";
  }
  if (!m_DrawCalls.empty()) {
    const Summary d = DrawCalls();
    std::snprintf(line, sizeof line, "  draw calls        median %7.0f   p95 %7.0f   p99 %7.0f   max %7.0f\n", d.median,
                  d.p95, d.p99, d.max);
    out += line;
  }
  return out;
}

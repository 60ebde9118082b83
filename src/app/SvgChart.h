#pragma once
// SvgChart: a designer's chart of a game over time, as one self-contained SVG file: a time axis in
// minutes, coins on the left axis and the level on the right, each with ticks and a light grid;
// lines, p10-p90 bands, markers that name what happened when hovered, shaded stretches and a
// legend.
//
//   SvgChart chart("Seed 4, 90 minutes", 90 * 60, maxCoins, maxLevel);
//   chart.Shade(1180, 1250, "Nothing affordable for 70 s");
//   chart.Line(SvgChart::Axis::Coins, coins, "#2a9d8f", "coins");
//   chart.Marker(SvgChart::Axis::Level, 6, 2, "#f2b134", SvgChart::Shape::Circle, "Treadmill1Spot: 10 coins at 0:06");
//   std::string svg = chart.Render();
#include <string>
#include <vector>

class SvgChart {
 public:
  enum class Axis { Coins, Level };
  enum class Shape { Circle, Diamond };
  struct Point {
    double second, value;
  };

  SvgChart(std::string title, double seconds, double maxCoins, double maxLevel);

  void Line(Axis axis, const std::vector<Point>& points, const std::string& colour, const std::string& label, bool dashed = false);
  // A band between two curves over the same times (the low and high percentiles).
  void Band(Axis axis, const std::vector<Point>& low, const std::vector<Point>& high, const std::string& colour,
            const std::string& label);
  void Marker(Axis axis, double second, double value, const std::string& colour, Shape shape, const std::string& title);
  void Shade(double from, double to, const std::string& title);
  // A legend entry for shading or markers (lines and bands add their own).
  void Legend(const std::string& colour, const std::string& label, Shape shape);
  void LegendShade(const std::string& label);

  std::string Render() const;

  // "m:ss" of a game second, for titles.
  static std::string Clock(double second);
  // Round steps (1, 2 or 5 times a power of ten) for about `count` ticks up to `max`.
  static double TickStep(double max, int count);

 private:
  struct LegendEntry {
    std::string colour, label;
    int kind;  // 0 line, 1 dashed line, 2 band, 3 circle, 4 diamond, 5 shade
  };
  double X(double second) const;
  double Y(Axis axis, double value) const;
  std::string Polyline(Axis axis, const std::vector<Point>& points) const;

  std::string m_Title;
  double m_Seconds, m_MaxCoins, m_MaxLevel;
  std::string m_Shades, m_Bands, m_Lines, m_Markers;
  std::vector<LegendEntry> m_Legend;
};

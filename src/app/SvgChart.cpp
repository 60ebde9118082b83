/*
 * Turns chart data into one standalone SVG document held in a string. The constructor fixes the
 * time span and the top of both value axes, and the drawing calls then scale their data at once
 * and append finished markup to one string per layer. The scales therefore have to stay as they
 * are once anything has been drawn. Most drawing calls can come in any order, because the final
 * rendering stacks the layers itself; call order matters only within a layer and in the legend.
 */
#include "app/SvgChart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace {
// In SVG units. The margins leave a plot 820 wide and 330 high, from y 40 down to 370; the bottom
// margin holds the tick labels, the axis title and the legend row.
constexpr double kWidth = 960, kHeight = 460;
constexpr double kLeft = 70, kRight = 70, kTop = 40, kBottom = 90;

std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  return out;
}

// The colour mixed with white: a light, solid tint for bands and shading.
std::string Tint(const std::string& colour, double share) {
  // Expects "#rrggbb"; a colour in another form comes back unchanged. Each channel keeps the given
  // share of its distance from white: "#2a9d8f" at 0.25 turns 42 into 202, 157 into 231 and 143
  // into 227, giving "#cae7e3".
  unsigned rgb = 0;
  if (colour.size() != 7 || std::sscanf(colour.c_str() + 1, "%6x", &rgb) != 1) return colour;
  char buffer[8];
  auto mix = [&](unsigned c) { return static_cast<unsigned>(std::lround(255 - (255 - static_cast<double>(c)) * share)); };
  std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", mix(rgb >> 16 & 255), mix(rgb >> 8 & 255), mix(rgb & 255));
  return buffer;
}

std::string Num(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f", v);
  return buffer;
}

std::string Label(double v) {
  char buffer[32];
  // Whole numbers are printed in full, since %g would turn 1000000 into 1e+06.
  if (std::abs(v - std::round(v)) < 1e-9)
    std::snprintf(buffer, sizeof buffer, "%.0f", v);
  else
    std::snprintf(buffer, sizeof buffer, "%g", v);
  return buffer;
}
}  // namespace

// The floors of 1 keep X and Y from dividing by zero when a run is empty or nothing was earned.
SvgChart::SvgChart(std::string title, double seconds, double maxCoins, double maxLevel)
    : m_Title(std::move(title)), m_Seconds(std::max(1.0, seconds)), m_MaxCoins(std::max(1.0, maxCoins)),
      m_MaxLevel(std::max(1.0, maxLevel)) {
  // The axes end on a tick.
  const double coinStep = TickStep(m_MaxCoins, 6), levelStep = TickStep(m_MaxLevel, 6);
  // With 1234 coins the step is 500, so the axis ends at 1500; with level 7 the step is 2 and the
  // axis ends at 8.
  m_MaxCoins = std::ceil(m_MaxCoins / coinStep) * coinStep;
  m_MaxLevel = std::ceil(m_MaxLevel / levelStep) * levelStep;
}

// Picks the smallest 1, 2, 5 or 10 times a power of ten that covers the range in at most count
// steps. For 1234 and 6, raw is about 205.7 and power 100: 200 is too small, so the step is 500.
// The lower bound on max keeps the logarithm finite.
double SvgChart::TickStep(double max, int count) {
  const double raw = std::max(max, 1e-9) / std::max(1, count);
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (m * power >= raw) return m * power;
  return 10 * power;
}

std::string SvgChart::Clock(double second) {
  // Rounds before splitting, so 59.6 gives "1:00" and not "0:60". Minutes run on past the hour:
  // 3725 gives "62:05".
  const long s = std::lround(std::max(0.0, second));
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%ld:%02ld", s / 60, s % 60);
  return buffer;
}

// Times outside the run are pinned to the plot's edge. In a run of 600 s, second 150 lands at 70 +
// 820 * 0.25 = 275.
double SvgChart::X(double second) const { return kLeft + (kWidth - kLeft - kRight) * std::clamp(second / m_Seconds, 0.0, 1.0); }

double SvgChart::Y(Axis axis, double value) const {
  const double max = axis == Axis::Coins ? m_MaxCoins : m_MaxLevel;
  // SVG's y grows downwards, so 0 sits at 370 and the axis maximum at 40.
  return kHeight - kBottom - (kHeight - kBottom - kTop) * std::clamp(value / max, 0.0, 1.0);
}

std::string SvgChart::Polyline(Axis axis, const std::vector<Point>& points) const {
  std::string out;
  for (auto& p : points) out += Num(X(p.second)) + "," + Num(Y(axis, p.value)) + " ";
  return out;
}

void SvgChart::Line(Axis axis, const std::vector<Point>& points, const std::string& colour, const std::string& label, bool dashed) {
  m_Lines += "<polyline fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"2\"" +
             (dashed ? " stroke-dasharray=\"6,4\"" : "") + " points=\"" + Polyline(axis, points) + "\"><title>" +
             Escaped(label) + "</title></polyline>\n";
  // The last number is the kind that Render switches on: 0 solid line, 1 dashed line, 2 band, 3
  // circle, 4 diamond, 5 shading.
  m_Legend.push_back({colour, label, dashed ? 1 : 0});
}

void SvgChart::Band(Axis axis, const std::vector<Point>& low, const std::vector<Point>& high, const std::string& colour,
                    const std::string& label) {
  // The outline runs forward along the high edge and back along the low one, so both lists must be
  // in the same time order or the polygon crosses itself.
  std::vector<Point> outline = high;
  outline.insert(outline.end(), low.rbegin(), low.rend());
  m_Bands += "<polygon fill=\"" + Tint(colour, 0.25) + "\" stroke=\"" + Tint(colour, 0.6) + "\" stroke-width=\"0.6\" points=\"" + Polyline(axis, outline) +
             "\"><title>" + Escaped(label) + "</title></polygon>\n";
  m_Legend.push_back({colour, label, 2});
}

void SvgChart::Marker(Axis axis, double second, double value, const std::string& colour, Shape shape, const std::string& title) {
  const double x = X(second), y = Y(axis, value);
  // The circle is two half arcs starting from its left edge, because a single arc that ends where
  // it starts draws nothing.
  if (shape == Shape::Circle)
    m_Markers += "<path d=\"M" + Num(x - 4) + "," + Num(y) + " a4,4 0 1,0 8,0 a4,4 0 1,0 -8,0 z\" fill=\"" + colour +
                 "\" stroke=\"#fff\" stroke-width=\"0.8\"><title>" + Escaped(title) + "</title></path>\n";
  else
    m_Markers += "<path d=\"M" + Num(x) + "," + Num(y - 5) + " l5,5 l-5,5 l-5,-5 z\" fill=\"" + colour +
                 "\" stroke=\"#fff\" stroke-width=\"0.8\"><title>" + Escaped(title) + "</title></path>\n";
}

void SvgChart::Shade(double from, double to, const std::string& title) {
  const double x0 = X(from), x1 = X(to);
  // At least 1 unit wide, so that a very short stretch still shows.
  m_Shades += "<rect x=\"" + Num(x0) + "\" y=\"" + Num(kTop) + "\" width=\"" + Num(std::max(1.0, x1 - x0)) + "\" height=\"" +
              Num(kHeight - kBottom - kTop) + "\" fill=\"#fbe3dc\" stroke=\"none\"><title>" + Escaped(title) +
              "</title></rect>\n";
}

void SvgChart::Legend(const std::string& colour, const std::string& label, Shape shape) {
  // Marker and Shade add no legend entry of their own; the caller adds one per series, however
  // many marks it has.
  m_Legend.push_back({colour, label, shape == Shape::Circle ? 3 : 4});
}

void SvgChart::LegendShade(const std::string& label) { m_Legend.push_back({"#e76f51", label, 5}); }

std::string SvgChart::Render() const {
  std::ostringstream out;
  const double plotBottom = kHeight - kBottom, plotRight = kWidth - kRight;
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kWidth << "\" height=\"" << kHeight
      << "\" font-family=\"sans-serif\" font-size=\"11\" fill=\"#333\">\n"
      << "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n"
      << "<text x=\"" << kLeft << "\" y=\"22\" font-size=\"14\" font-weight=\"bold\">" << Escaped(m_Title) << "</text>\n";
  // Grid and ticks: minutes along the bottom, coins on the left, the level on the right.
  const double minutes = m_Seconds / 60, minuteStep = TickStep(minutes, 9);
  // The time axis is not rounded up to a tick: a run of 32 minutes has a step of 5 and its last
  // tick at 30. The small tolerance keeps the final tick when repeated addition overshoots
  // slightly.
  for (double m = 0; m <= minutes + 1e-9; m += minuteStep) {
    const double x = X(m * 60);
    out << "<line x1=\"" << Num(x) << "\" y1=\"" << kTop << "\" x2=\"" << Num(x) << "\" y2=\"" << plotBottom
        << "\" stroke=\"#e6e9ef\"/>\n<line x1=\"" << Num(x) << "\" y1=\"" << plotBottom << "\" x2=\"" << Num(x) << "\" y2=\""
        << plotBottom + 5 << "\" stroke=\"#666\"/>\n<text x=\"" << Num(x) << "\" y=\"" << plotBottom + 18
        << "\" text-anchor=\"middle\">" << Label(m) << "</text>\n";
  }
  // Gives the same step as in the constructor, since rounding the maximum up never takes it past
  // six steps; the top tick thus meets the frame.
  const double coinStep = TickStep(m_MaxCoins, 6);
  for (double c = 0; c <= m_MaxCoins + 1e-9; c += coinStep) {
    const double y = Y(Axis::Coins, c);
    out << "<line x1=\"" << kLeft << "\" y1=\"" << Num(y) << "\" x2=\"" << plotRight << "\" y2=\"" << Num(y)
        << "\" stroke=\"#e6e9ef\"/>\n<text x=\"" << kLeft - 8 << "\" y=\"" << Num(y + 4) << "\" text-anchor=\"end\">"
        << Label(c) << "</text>\n";
  }
  const double levelStep = TickStep(m_MaxLevel, 6);
  for (double l = 0; l <= m_MaxLevel + 1e-9; l += levelStep) {
    const double y = Y(Axis::Level, l);
    out << "<line x1=\"" << plotRight << "\" y1=\"" << Num(y) << "\" x2=\"" << plotRight + 5 << "\" y2=\"" << Num(y)
        << "\" stroke=\"#666\"/>\n<text x=\"" << plotRight + 8 << "\" y=\"" << Num(y + 4) << "\">" << Label(l) << "</text>\n";
  }
  // Later markup paints over earlier: the solid shades and bands cover the grid, and lines and
  // markers stay on top of everything in the plot.
  out << m_Shades << m_Bands;
  out << "<rect x=\"" << kLeft << "\" y=\"" << kTop << "\" width=\"" << plotRight - kLeft << "\" height=\"" << plotBottom - kTop
      << "\" fill=\"none\" stroke=\"#888\"/>\n";
  out << m_Lines << m_Markers;
  out << "<text x=\"" << (kLeft + plotRight) / 2 << "\" y=\"" << plotBottom + 34 << "\" text-anchor=\"middle\">game time (minutes)</text>\n"
      << "<text transform=\"translate(18," << (kTop + plotBottom) / 2 << ") rotate(-90)\" text-anchor=\"middle\">coins</text>\n"
      << "<text transform=\"translate(" << kWidth - 14 << "," << (kTop + plotBottom) / 2
      << ") rotate(90)\" text-anchor=\"middle\">level (objects unlocked)</text>\n";
  // The legend, in a row under the time axis.
  double x = kLeft;
  const double y = kHeight - 22;
  for (auto& e : m_Legend) {
    switch (e.kind) {
      case 0:
      case 1:
        out << "<line x1=\"" << x << "\" y1=\"" << y << "\" x2=\"" << x + 22 << "\" y2=\"" << y << "\" stroke=\"" << e.colour
            << "\" stroke-width=\"2\"" << (e.kind == 1 ? " stroke-dasharray=\"6,4\"" : "") << "/>\n";
        break;
      case 2:
        out << "<rect x=\"" << x << "\" y=\"" << y - 6 << "\" width=\"22\" height=\"12\" fill=\"" << Tint(e.colour, 0.25)
            << "\"/>\n";
        break;
      case 3:
        out << "<path d=\"M" << x + 7 << "," << y << " a4,4 0 1,0 8,0 a4,4 0 1,0 -8,0 z\" fill=\"" << e.colour << "\"/>\n";
        break;
      case 4:
        out << "<path d=\"M" << x + 11 << "," << y - 5 << " l5,5 l-5,5 l-5,-5 z\" fill=\"" << e.colour << "\"/>\n";
        break;
      default:
        out << "<rect x=\"" << x << "\" y=\"" << y - 6 << "\" width=\"22\" height=\"12\" fill=\"#fbe3dc\"/>\n";
    }
    out << "<text x=\"" << x + 28 << "\" y=\"" << y + 4 << "\">" << Escaped(e.label) << "</text>\n";
    // SVG does not report text widths here, so the advance is estimated: 28 to the text, 12 of gap
    // and 6.2 per byte of label. "level" moves the next entry on by 71.
    x += 40 + 6.2 * static_cast<double>(e.label.size());
  }
  out << "</svg>\n";
  return out.str();
}

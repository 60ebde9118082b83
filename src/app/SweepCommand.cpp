// pumped sweep: one sim per seed, in parallel processes on every core (or as a Slurm job array),
// and the spread of the pacing figures over the seeds: p10, median, p90 and the worst seed.
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "app/Commands.h"
#include "app/SvgChart.h"
#include "app/TuningOverrides.h"
#include "platform/ads/AdNetworkSettings.h"
#include "platform/data/Json.h"
#include "platform/data/JsonReader.h"

// Sweep picks one of three routes from the options: compare two saved sweeps, merge a Slurm
// folder, or run a new sweep, locally or as a job array. Locally run or merged, each seed's JSON
// summary becomes a Game, SweepSummary folds the games into one document (setup, table, series,
// perSeed), and Report prints and plots it. That document is also what the comparison reads back,
// so its keys are a format shared by the writing and the reading side. Figure names serve as keys
// too, and the figures of a game are matched to their names by position.
extern char** environ;

namespace {

namespace fs = std::filesystem;
// Infinity sorts after every real figure, so a game that never got there lands at the late end of
// the percentiles. It is tested with std::isinf, leaves as JSON null through Value, and Targets
// turns the null back into it.
constexpr double kMissing = std::numeric_limits<double>::infinity();

// ---- seeds and the sims' command lines ----

std::optional<std::vector<uint64_t>> ParseSeeds(const std::string& text) {
  // Seeds keep the order in which they are given and a repeat is dropped: 5,1-3,2 yields 5, 1, 2,
  // 3. Later steps rely on both, since RunLocal maps a seed to one position and a Slurm task picks
  // its seed by line.
  std::vector<uint64_t> seeds;
  std::set<uint64_t> seen;
  std::stringstream parts(text);
  std::string part;
  // The whole text must be consumed, so 12x, +5 or a leading blank is refused, and a number too
  // large for 64 bits is reported through ec.
  auto number = [](const std::string& s, uint64_t& v) {
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && ec == std::errc() && ptr == s.data() + s.size();
  };
  // An empty part between two commas fails the number test, while a single trailing comma yields
  // no further part and is accepted.
  while (std::getline(parts, part, ',')) {
    uint64_t a = 0, b = 0;
    // The split is at the first dash: -5 leaves an empty left side and 1-2-3 leaves 2-3 on the
    // right, and number refuses both.
    const size_t dash = part.find('-');
    if (dash == std::string::npos) {
      if (!number(part, a)) return std::nullopt;
      b = a;
    } else if (!number(part.substr(0, dash), a) || !number(part.substr(dash + 1), b) || b < a || b - a > 1000000) {
      // The test b < a comes before b - a, so the unsigned subtraction cannot wrap. The widest
      // single range is 0-1000000 or one as long, which is 1000001 seeds.
      return std::nullopt;
    }
    for (uint64_t s = a; s <= b; ++s)
      if (seen.insert(s).second) seeds.push_back(s);
  }
  // Empty text gives no parts at all and ends here, so a caller that gets a list has at least one
  // seed; SubmitSlurm counts on that for its array bounds.
  if (seeds.empty()) return std::nullopt;
  return seeds;
}

// The sims are started from the same binary that runs the sweep, so they understand the same
// options and write the summary fields read here.
std::string SelfExecutable() {
  std::error_code ec;
  const fs::path p = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string("pumped") : p.string();
}

// %g drops needless zeros: 180.0 becomes 180 and 7.5 stays 7.5. The same text goes to the sims as
// an argument and to the reader in the printed lines.
std::string MinutesText(double minutes) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", minutes);
  return buffer;
}

// What every sim of the sweep is given after its seed.
std::vector<std::string> SimArguments(const CommandLine& cl, const std::string& level) {
  // With --json a sim's standard output is one JSON document, which RunLocal parses and the Slurm
  // script saves to a file.
  std::vector<std::string> args{"--minutes", MinutesText(cl.minutes), "--json"};
  if (!level.empty()) args.insert(args.end(), {"--level", level});
  for (auto& s : cl.sets) args.insert(args.end(), {"--set", s});
  return args;
}

// ---- the figures of one game, from its sim summary ----

struct Figure {
  // The name is the figure's key in each perSeed row, and Targets and WriteSpreadPlot look it up
  // by the same literal text. A rename here has to be made there as well.
  std::string name, unit;  // unit: "s" (shown as m:ss), "coins", "level", "count"
  // This decides only which end SweepSummary takes for the worst seed. The percentiles ignore it,
  // so p10 is the low end for every figure.
  bool higherIsWorse;
};

struct Checkpoint {
  int minute;
};

// Every half hour plus the last whole minute, without repeating it: 100 minutes give 30, 60, 90,
// 100; 60 give 30, 60; 20 give just 20; less than one minute gives none. The small tolerance keeps
// a length that rounding left a hair under a whole minute.
std::vector<int> Checkpoints(double minutes) {
  std::vector<int> out;
  for (int m = 30; m <= minutes + 1e-9; m += 30) out.push_back(m);
  const int last = static_cast<int>(std::floor(minutes + 1e-9));
  if (last > 0 && (out.empty() || out.back() != last)) out.push_back(last);
  return out;
}

// The order and the number of entries are a contract with FiguresOf, because SweepSummary pairs
// the two lists by index. A 60 minute sweep has two checkpoints and so 15 figures in both; an
// entry added here needs its push_back at the same place there.
std::vector<Figure> Figures(double minutes) {
  std::vector<Figure> f{{"first purchase", "s", true},
                        {"longest stretch with nothing affordable", "s", true},
                        {"last spot bought", "s", true}};
  for (int m : Checkpoints(minutes)) f.push_back({"money at " + std::to_string(m) + " min", "coins", false});
  for (int m : Checkpoints(minutes)) f.push_back({"level at " + std::to_string(m) + " min", "level", false});
  f.push_back({"bags taken", "count", false});
  f.push_back({"interstitials shown", "count", true});
  // An interstitial should come late in a first game, and never before its tutorial is over.
  f.push_back({"tutorial passed", "s", true});
  f.push_back({"first interstitial", "s", false});
  // The second gym, from the moment the player walks in (a run that never gets there has none).
  f.push_back({"gym 2: walked in", "s", true});
  f.push_back({"gym 2: first purchase after walking in", "s", true});
  f.push_back({"gym 2: longest stretch with nothing affordable", "s", true});
  f.push_back({"gym 2: last spot after its first purchase", "s", true});
  return f;
}

// A null or a value of another type counts like an absent key, so callers get a usable number in
// each of these cases.
double NumberOr(const Json& j, const char* key, double otherwise) {
  return j.contains(key) && j[key].is_number() ? j[key].get<double>() : otherwise;
}

// In the order of Figures(); kMissing where the game never got there (no purchase, not every
// spot bought, a run shorter than the checkpoint).
std::vector<double> FiguresOf(const Json& s, double minutes) {
  std::vector<double> v;
  // The first purchase is the earlier of the first unlock and the first staff entry: an unlock at
  // 40 s and staff at 25 s give 25. If one is absent it stays infinite and the minimum picks the
  // other.
  double first = NumberOr(s, "firstUnlockSeconds", kMissing);
  if (s.contains("staffTimeline") && s["staffTimeline"].is_array() && !s["staffTimeline"].empty())
    first = std::min(first, NumberOr(s["staffTimeline"][0], "second", kMissing));
  v.push_back(first);
  v.push_back(NumberOr(s, "longestWaitForSomethingAffordableSeconds", kMissing));
  // The defaults differ on purpose of the test: with neither count present, 0 >= 1 is false, so a
  // summary without them is not taken for a finished gym.
  const bool all = NumberOr(s, "unlocked", 0) >= NumberOr(s, "spots", 1) && s.contains("unlockTimeline") &&
                   !s["unlockTimeline"].empty();
  v.push_back(all ? NumberOr(s["unlockTimeline"].back(), "second", kMissing) : kMissing);
  for (const char* series : {"money", "level"})
    for (int m : Checkpoints(minutes)) {
      // The lists are indexed by minute, starting at minute 0, so the figure at 60 minutes needs
      // at least 61 entries. A shorter list gives kMissing.
      const Json* list = s.contains("byMinute") && s["byMinute"].contains(series) ? &s["byMinute"][series] : nullptr;
      v.push_back(list && list->is_array() && static_cast<int>(list->size()) > m ? (*list)[m].get<double>() : kMissing);
    }
  // Bags taken and interstitials shown come from the run's advertisement tally.
  static const Json kNoAds = Json::object();
  const Json& ads = s.contains("ads") && s["ads"].is_object() ? s["ads"] : kNoAds;
  // A count without a tally is zero, whereas the time of the first interstitial below stays
  // missing, because there is no time to give.
  v.push_back(NumberOr(ads, "bagsTaken", 0));
  v.push_back(NumberOr(ads, "interstitialsShown", 0));
  v.push_back(NumberOr(s, "tutorialPassedSeconds", kMissing));
  v.push_back(NumberOr(ads, "firstInterstitialSeconds", kMissing));
  // This stays null for a run without an entry for gym 2, and the figures below then come from an
  // empty object and turn out missing.
  const Json* second = nullptr;
  if (s.contains("gyms") && s["gyms"].is_array())
    for (const Json& g : s["gyms"])
      if (NumberOr(g, "gym", 0) == 2) second = &g;
  static const Json kNone = Json::object();
  const Json& g = second ? *second : kNone;
  v.push_back(NumberOr(g, "arrivedSecond", kMissing));
  const double firstThere = NumberOr(g, "firstUnlockSeconds", kMissing);
  v.push_back(firstThere);
  v.push_back(second ? NumberOr(g, "longestWaitForSomethingAffordableSeconds", kMissing) : kMissing);
  // The summary's time is turned into a span from the gym's first purchase: a last spot at 5400
  // with a first purchase at 30 gives 5370. Zero is subtracted when the first purchase is missing,
  // since infinity minus infinity is NaN, which the isinf tests would let through as a real
  // figure.
  v.push_back(NumberOr(g, "lastSpotSeconds", kMissing) - (std::isinf(firstThere) ? 0 : firstThere));
  return v;
}

// ---- percentiles ----

// Linear between the two nearest ranks; a missing value counts as the latest of all.
double Percentile(std::vector<double> values, double p) {
  // The values arrive as a copy, so sorting them leaves the caller's column in seed order, which
  // the search for the worst seed depends on.
  if (values.empty()) return kMissing;
  std::sort(values.begin(), values.end());
  // For five values 10, 20, 30, 40, 50 and p = 0.1 the rank is 0.4, so the result lies between
  // index 0 and 1: 10 + 10 * 0.4 = 14.
  const double rank = p * static_cast<double>(values.size() - 1);
  const size_t lo = static_cast<size_t>(std::floor(rank)), hi = static_cast<size_t>(std::ceil(rank));
  // One missing neighbour is enough to make the result missing. With five seeds of which one never
  // got there, p90 has rank 3.6, touches index 4 and is missing, while the median at index 2 is
  // still a number. It also keeps infinity minus infinity out of the line below.
  if (std::isinf(values[lo]) || std::isinf(values[hi])) return kMissing;
  return values[lo] + (values[hi] - values[lo]) * (rank - static_cast<double>(lo));
}

// JSON has no infinity, so a missing figure is written as null. Others are rounded to two
// decimals: 12.3456 becomes 12.35.
Json Value(double v) { return std::isinf(v) ? Json(nullptr) : Json(std::round(v * 100) / 100); }

struct Game {
  uint64_t seed;
  Json summary;
};

// Needs the games in the order the rows should have, and a setup whose minutes are those the sims
// were run with, because the checkpoints are derived from them.
Json SweepSummary(const std::vector<Game>& games, const Json& setup) {
  const double minutes = setup["minutes"].get<double>();
  const std::vector<Figure> figures = Figures(minutes);
  // One column per figure, filled game by game, so columns[i][k] is figure i of games[k]. The
  // index of the worst value therefore also finds its seed.
  std::vector<std::vector<double>> columns(figures.size());
  Json perSeed = Json::array();
  for (auto& g : games) {
    const std::vector<double> v = FiguresOf(g.summary, minutes);
    Json row = {{"seed", g.seed}};
    for (size_t i = 0; i < figures.size(); ++i) {
      columns[i].push_back(v[i]);
      row[figures[i].name] = Value(v[i]);
    }
    perSeed.push_back(row);
  }
  Json table = Json::array();
  for (size_t i = 0; i < figures.size(); ++i) {
    const Figure& f = figures[i];
    // The comparison is strict, so on a tie the earlier seed stays. Where higher is worse, a
    // missing value wins: of 50, missing and 40 the second is the worst. Where lower is worse, a
    // missing value is displaced by the first real one.
    size_t worst = 0;
    for (size_t k = 1; k < games.size(); ++k) {
      const double a = columns[i][k], b = columns[i][worst];
      if (f.higherIsWorse ? a > b : a < b) worst = k;
    }
    table.push_back({{"figure", f.name},
                     {"unit", f.unit},
                     {"p10", Value(Percentile(columns[i], 0.1))},
                     {"median", Value(Percentile(columns[i], 0.5))},
                     {"p90", Value(Percentile(columns[i], 0.9))},
                     {"worst", games.empty() ? Json(nullptr) : Value(columns[i][worst])},
                     {"worstSeed", games.empty() ? Json(nullptr) : Json(games[worst].seed)}});
  }
  // The wallet and the level at each minute: their spread, for the plot.
  Json series = Json::object();
  for (const char* name : {"money", "level"}) {
    Json bands = {{"p10", Json::array()}, {"median", Json::array()}, {"p90", Json::array()}};
    // Minute 0 is included, so a 60 minute sweep has up to 61 points. The position in each band is
    // the minute itself, and the plot turns it back into a time.
    for (int m = 0; m <= static_cast<int>(std::floor(minutes + 1e-9)); ++m) {
      std::vector<double> at;
      for (auto& g : games) {
        const Json& list = g.summary["byMinute"][name];
        // A game whose list ends earlier drops out of this minute instead of counting as missing.
        if (static_cast<int>(list.size()) > m) at.push_back(list[m].get<double>());
      }
      // Stopping at the first minute without data, rather than skipping it, keeps position and
      // minute equal.
      if (at.empty()) break;
      bands["p10"].push_back(Value(Percentile(at, 0.1)));
      bands["median"].push_back(Value(Percentile(at, 0.5)));
      bands["p90"].push_back(Value(Percentile(at, 0.9)));
    }
    series[name] = bands;
  }
  // Starting from the setup carries the minutes, seeds, level and settings along, so the saved
  // output can be printed or compared without the folder or command line it came from.
  Json out = setup;
  out["seedCount"] = games.size();
  out["table"] = table;
  out["series"] = series;
  out["perSeed"] = perSeed;
  return out;
}

// ---- the pacing targets of the shipped balance ----

Json Targets(const Json& sweep) {
  // Each check hands one figure per seed to its test, which answers 1 for met, 0 for failed and -1
  // for cannot be told. Failing and unknown seeds are listed, and the met ones are what remains of
  // the total.
  const double minutes = sweep["minutes"].get<double>();
  Json out = Json::array();
  auto check = [&](const std::string& figure, const std::string& target, auto ok) {
    std::vector<uint64_t> failing, unknown;
    for (auto& row : sweep["perSeed"]) {
      const Json& v = row[figure];
      const int verdict = ok(v.is_null() ? kMissing : v.get<double>());
      if (verdict < 0) unknown.push_back(row["seed"]);
      if (verdict == 0) failing.push_back(row["seed"]);
    }
    out.push_back({{"target", target}, {"failing", failing}, {"unknown", unknown}});
  };
  // A seed that bought nothing arrives as infinity, is not within 60, and so counts as failing
  // rather than unknown.
  check("first purchase", "first purchase within 60 s", [](double v) { return v <= 60 ? 1 : 0; });
  check("longest stretch with nothing affordable", "never more than 90 s with nothing affordable",
        [](double v) { return v <= 90 ? 1 : 0; });
  // A player who takes every money bag fills the first gym in no less than 45 minutes.
  check("last spot bought", "last spot between 45 and 150 minutes", [&](double v) {
    // A sweep of 150 minutes or more covers the whole window, so a gym that is not full by its end
    // has missed the target. After 120 minutes it could still make it, so the answer is unknown.
    if (std::isinf(v)) return minutes >= 150 ? 0 : -1;  // not bought within the sweep's minutes
    // The figure is in seconds: 45 * 60 = 2700 and 150 * 60 = 9000, both ends included.
    return v >= 2700 && v <= 9000 ? 1 : 0;
  });
  // The second gym: as quick to start as the first, and as long again to fill.
  check("gym 2: first purchase after walking in", "gym 2: first purchase within 60 s of walking in",
        [](double v) { return std::isinf(v) ? -1 : v <= 60 ? 1 : 0; });
  // In the three gym 2 checks a missing figure is unknown, not failing, since a run may end before
  // the player has walked in or finished there.
  check("gym 2: longest stretch with nothing affordable", "gym 2: never more than 90 s with nothing affordable",
        [](double v) { return std::isinf(v) ? -1 : v <= 90 ? 1 : 0; });
  // The figure is already a span from the gym's first purchase (see FiguresOf), so 3600 to 7200
  // seconds can be compared directly.
  check("gym 2: last spot after its first purchase", "gym 2: last spot 60 to 120 minutes after its first purchase",
        [](double v) { return std::isinf(v) ? -1 : v >= 3600 && v <= 7200 ? 1 : 0; });
  return out;
}

// ---- printing ----

std::string Shown(const Json& v, const std::string& unit) {
  // For a time, null means the game never got there and is spelled out; for counts, coins and
  // levels a dash is enough.
  if (v.is_null()) return unit == "s" ? "not reached" : "-";
  const double d = v.get<double>();
  char buffer[48];
  if (unit == "s")
    return SvgChart::Clock(d);
  std::snprintf(buffer, sizeof buffer, "%.0f", d);
  return buffer;
}

std::string SeedList(const Json& seeds) {
  std::string out;
  size_t n = 0;
  for (auto& s : seeds) {
    // The test fires when a thirteenth seed is met, so exactly twelve are printed in full and only
    // longer lists end in dots.
    if (n++ == 12) return out + ", ...";
    out += (out.empty() ? "" : ", ") + s.dump();
  }
  return out;
}

void PrintTable(const Json& sweep, std::ostream& out) {
  out << sweep["seedCount"].get<size_t>() << " seeds of " << MinutesText(sweep["minutes"].get<double>()) << " minutes";
  if (!sweep["settings"].empty()) {
    out << ", with";
    for (auto& s : sweep["settings"]) out << ' ' << s.get<std::string>();
  }
  out << "\n\n";
  char line[160];
  // The heading has the same column widths as the rows below, so a change to one format has to be
  // made in both.
  std::snprintf(line, sizeof line, "%-42s %12s %12s %12s %12s  %s\n", "figure", "p10", "median", "p90", "worst", "(seed)");
  out << line;
  for (auto& row : sweep["table"]) {
    const std::string unit = row["unit"];
    std::snprintf(line, sizeof line, "%-42s %12s %12s %12s %12s  (%s)\n", row["figure"].get<std::string>().c_str(),
                  Shown(row["p10"], unit).c_str(), Shown(row["median"], unit).c_str(), Shown(row["p90"], unit).c_str(),
                  Shown(row["worst"], unit).c_str(), row["worstSeed"].dump().c_str());
    out << line;
  }
  out << "\nPacing targets:\n";
  // The targets are worked out at print time from perSeed and are not stored in the sweep, so the
  // --json output does not contain them.
  for (auto& t : Targets(sweep)) {
    const size_t failing = t["failing"].size(), unknown = t["unknown"].size(), all = sweep["seedCount"];
    // A seed has one verdict per target, so the two lists do not overlap and the unsigned
    // subtraction cannot wrap: 200 seeds with 3 failing and 7 unknown print 190 of 200.
    out << "  " << t["target"].get<std::string>() << ": " << all - failing - unknown << " of " << all << " seeds";
    if (failing) out << "; fails for seeds " << SeedList(t["failing"]);
    if (unknown) out << "; " << unknown << " not bought within the sweep's minutes (seeds " << SeedList(t["unknown"]) << ")";
    out << '\n';
  }
}

void PrintComparison(const Json& a, const Json& b, const std::string& nameA, const std::string& nameB, std::ostream& out) {
  out << "A: " << nameA << " (" << a["seedCount"].get<size_t>() << " seeds)\nB: " << nameB << " ("
      << b["seedCount"].get<size_t>() << " seeds)\n\n";
  char line[200];
  std::snprintf(line, sizeof line, "%-42s %28s %28s %10s\n", "figure", "A median (p10-p90)", "B median (p10-p90)", "B - A");
  out << line;
  // Rows are matched by figure name, not by position, because sweeps of different lengths have
  // different checkpoints. A figure that only one sweep has is left out.
  for (auto& ra : a["table"])
    for (auto& rb : b["table"]) {
      if (rb["figure"] != ra["figure"]) continue;
      const std::string unit = ra["unit"];
      auto cell = [&](const Json& r) {
        return Shown(r["median"], unit) + " (" + Shown(r["p10"], unit) + "-" + Shown(r["p90"], unit) + ")";
      };
      std::string change = "-";
      // A difference needs both medians; if either was not reached the cell keeps its dash.
      if (!ra["median"].is_null() && !rb["median"].is_null()) {
        const double d = rb["median"].get<double>() - ra["median"].get<double>();
        char buffer[32];
        // The clock text is made from the absolute difference, so the sign is put in front by
        // hand. A median going from 95 s in A to 80 s in B shows as a minus and the clock for 15
        // s.
        if (unit == "s")
          std::snprintf(buffer, sizeof buffer, "%s%s", d < 0 ? "-" : "+", SvgChart::Clock(std::abs(d)).c_str());
        else
          std::snprintf(buffer, sizeof buffer, "%+.0f", d);
        change = buffer;
      }
      std::snprintf(line, sizeof line, "%-42s %28s %28s %10s\n", ra["figure"].get<std::string>().c_str(), cell(ra).c_str(),
                    cell(rb).c_str(), change.c_str());
      out << line;
    }
}

// ---- the plot: each figure's spread over the seeds ----

bool WriteSpreadPlot(const std::string& path, const std::vector<std::pair<std::string, const Json*>>& sweeps) {
  // Starting at 1 keeps every axis from having zero length when a sweep is all zeros or has no
  // points. The p90 values suffice for the maxima, as p90 is the upper edge of the band and the
  // median lies below it.
  double maxMoney = 1, maxLevel = 1, minutes = 1;
  for (auto& [name, s] : sweeps) {
    minutes = std::max(minutes, (*s)["minutes"].get<double>());
    for (auto& v : (*s)["series"]["money"]["p90"])
      if (!v.is_null()) maxMoney = std::max(maxMoney, v.get<double>());
    for (auto& v : (*s)["series"]["level"]["p90"])
      if (!v.is_null()) maxLevel = std::max(maxLevel, v.get<double>());
  }
  std::string title = "Spread over the seeds: median with the p10-p90 band";
  if (sweeps.size() == 1) title += " (" + std::to_string((*sweeps[0].second)["seedCount"].get<size_t>()) + " seeds)";
  SvgChart chart(title, minutes * 60, maxMoney, maxLevel);
  // The first index is the sweep, the second the axis (coins, then level). There are two rows,
  // which is why the loop below stops after two sweeps.
  const char* colours[2][2] = {{"#2a9d8f", "#6a4c93"}, {"#f4a261", "#e63946"}};
  for (size_t k = 0; k < sweeps.size() && k < 2; ++k) {
    const Json& s = *sweeps[k].second;
    const std::string tag = sweeps.size() > 1 ? sweeps[k].first + ": " : "";
    for (int axis = 0; axis < 2; ++axis) {
      const char* series = axis == 0 ? "money" : "level";
      // The position in the list is the minute, so entry 45 is drawn at 2700 s. Nulls are skipped
      // without shifting the entries after them.
      auto points = [&](const char* which) {
        std::vector<SvgChart::Point> p;
        const Json& list = s["series"][series][which];
        for (size_t m = 0; m < list.size(); ++m)
          if (!list[m].is_null()) p.push_back({60.0 * static_cast<double>(m), list[m].get<double>()});
        return p;
      };
      const SvgChart::Axis a = axis == 0 ? SvgChart::Axis::Coins : SvgChart::Axis::Level;
      chart.Band(a, points("p10"), points("p90"), colours[k][axis], tag + (axis == 0 ? "coins p10-p90" : "level p10-p90"));
      chart.Line(a, points("median"), colours[k][axis], tag + (axis == 0 ? "coins, median" : "level, median"), k == 1);
    }
    // The last spot's spread, along the top.
    for (auto& row : s["table"])
      if (row["figure"] == "last spot bought" && !row["median"].is_null()) {
        // The diamond stands at the height where this sweep's level band ends, its last p90, and
        // falls back to the top of the level axis if that is null.
        const double top = (*s.find("series"))["level"]["p90"].back().is_null() ? maxLevel
                                                                                 : s["series"]["level"]["p90"].back().get<double>();
        chart.Marker(SvgChart::Axis::Level, row["median"].get<double>(), top, colours[k][1], SvgChart::Shape::Diamond,
                     tag + "last spot bought, median " + SvgChart::Clock(row["median"].get<double>()) + " (p10 " +
                         Shown(row["p10"], "s") + ", p90 " + Shown(row["p90"], "s") + ")");
      }
    // The second gym: the stretch in which the seeds walked in (p10 to p90), and its last spot, in
    // the game's time, along the top.
    std::vector<double> arrived, last;
    // The last spot in game time is added up for each seed before taking percentiles, because
    // percentiles of the three parts do not add up to the percentile of the sum. A seed that
    // walked in at 3000, bought after 30 and filled the gym 4000 later counts as 7030.
    for (auto& row : s["perSeed"]) {
      const Json &in = row["gym 2: walked in"], &first = row["gym 2: first purchase after walking in"],
                 &full = row["gym 2: last spot after its first purchase"];
      // Seeds that did not get there are left out here, so this spread covers the arrivals alone.
      // The table instead counts them as latest, and the two medians may differ.
      if (!in.is_number()) continue;
      arrived.push_back(in.get<double>());
      if (first.is_number() && full.is_number()) last.push_back(in.get<double>() + first.get<double>() + full.get<double>());
    }
    // With two sweeps in the chart neither the shade nor the circle is drawn.
    if (!arrived.empty() && sweeps.size() == 1) {
      const double p10 = Percentile(arrived, 0.1), p50 = Percentile(arrived, 0.5), p90 = Percentile(arrived, 0.9);
      // A width of at least 30 s keeps the stretch visible when p10 and p90 coincide, as they do
      // with a single seed.
      chart.Shade(p10, std::max(p90, p10 + 30), "Walked into gym 2: median " + SvgChart::Clock(p50) + " (p10 " +
                                                   SvgChart::Clock(p10) + ", p90 " + SvgChart::Clock(p90) + ")");
      if (!last.empty()) {
        const double top = maxLevel;
        chart.Marker(SvgChart::Axis::Level, Percentile(last, 0.5), top, "#e76f51", SvgChart::Shape::Circle,
                     "gym 2: last spot bought, median " + SvgChart::Clock(Percentile(last, 0.5)) + " (p10 " +
                         SvgChart::Clock(Percentile(last, 0.1)) + ", p90 " + SvgChart::Clock(Percentile(last, 0.9)) + ")");
        chart.Legend("#e76f51", "gym 2: last spot, median", SvgChart::Shape::Circle);
      }
      chart.LegendShade("walked into gym 2, p10-p90");
    }
  }
  std::ofstream out(path);
  out << chart.Render();
  return static_cast<bool>(out);
}

// ---- local sims, as child processes ----

void ProgressBar(size_t done, size_t total, double seconds) {
  const int width = 40;
  // At 50 of 200 seeds, 40 * 50 / 200 gives 10 marks and 30 blanks. The maximum with 1 avoids a
  // division by zero for an empty total.
  const int filled = static_cast<int>(width * done / std::max<size_t>(1, total));
  // The carriage return redraws the bar on the same line, so whoever prints next has to end that
  // line first, as RunLocal does.
  std::fprintf(stderr, "\r[%.*s%*s] %zu/%zu seeds, %s", filled, "########################################", width - filled, "", done,
               total, SvgChart::Clock(seconds).c_str());
  std::fflush(stderr);
}

struct Child {
  pid_t pid = -1;
  uint64_t seed = 0;
  // The parent's read ends of the sim's two pipes. Each becomes -1 once it is closed, and both at
  // -1 is the sign that the sim can be waited for.
  int out = -1, err = -1;
  std::string outText, errText;
};

// On success the child record owns the two read ends and the process to be waited for. On failure
// every pipe end opened here has been closed again.
bool Spawn(const std::string& exe, uint64_t seed, const std::vector<std::string>& rest, Child& c) {
  int out[2], err[2];
  // Close-on-exec keeps the parent's pipe ends out of the sims. The copies made by dup2 below do
  // not carry the flag, so the sim's own output and error stay open.
  if (pipe2(out, O_CLOEXEC) != 0) return false;
  if (pipe2(err, O_CLOEXEC) != 0) {
    close(out[0]);
    close(out[1]);
    return false;
  }
  std::vector<std::string> args{exe, "sim", "--seed", std::to_string(seed)};
  args.insert(args.end(), rest.begin(), rest.end());
  // These pointers lead into the strings of args, which must not change until the process is
  // started. The array has to end with a null pointer.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
  // A sim reads end of file at once on its standard input instead of sharing the terminal with its
  // siblings.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  const int rc = posix_spawn(&c.pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must give up its write ends: while one is open, read does not report end of file
  // and the sim would never be collected.
  close(out[1]);
  close(err[1]);
  if (rc != 0) {
    close(out[0]);
    close(err[0]);
    return false;
  }
  c.seed = seed;
  c.out = out[0];
  c.err = err[0];
  return true;
}

// Runs the sims, `jobs` at a time; a sim that fails stops the sweep with its error.
std::optional<std::vector<Game>> RunLocal(const std::vector<uint64_t>& seeds, const std::vector<std::string>& rest, int jobs,
                                          bool bar) {
  const std::string exe = SelfExecutable();
  std::vector<Game> games;
  std::vector<Child> running;
  size_t next = 0, done = 0;
  const auto started = std::chrono::steady_clock::now();
  auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(); };
  bool failed = false;
  // Each round fills the free slots, waits for output, reads once from each ready pipe and
  // collects the sims whose pipes are both closed. After a failure no new sim starts, but the loop
  // goes on until those already running have been drained and waited for.
  while ((next < seeds.size() && !failed) || !running.empty()) {
    while (!failed && next < seeds.size() && static_cast<int>(running.size()) < jobs) {
      Child c;
      if (!Spawn(exe, seeds[next], rest, c)) {
        std::cerr << "pumped sweep: cannot start " << exe << '\n';
        failed = true;
        break;
      }
      ++next;
      running.push_back(std::move(c));
    }
    // The list is rebuilt each round because sims come and go. Output and error are watched
    // together: a sim blocked on a full error pipe would not finish if only its output were read.
    std::vector<pollfd> fds;
    for (auto& c : running) {
      if (c.out >= 0) fds.push_back({c.out, POLLIN, 0});
      if (c.err >= 0) fds.push_back({c.err, POLLIN, 0});
    }
    // After a signal the wait simply starts over: revents was set to 0 above, so nothing is read
    // in this round.
    if (!fds.empty() && poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) break;
    for (auto& c : running)
      for (int* fd : {&c.out, &c.err}) {
        if (*fd < 0) continue;
        auto it = std::find_if(fds.begin(), fds.end(), [&](const pollfd& p) { return p.fd == *fd; });
        // A hangup must lead to a read as well. It can come without POLLIN once the sim has closed
        // its end, and only the read that returns 0 closes the pipe here; otherwise poll would
        // return at once forever.
        if (it == fds.end() || !(it->revents & (POLLIN | POLLHUP | POLLERR))) continue;
        char buffer[65536];
        const ssize_t n = read(*fd, buffer, sizeof buffer);
        if (n > 0) {
          (fd == &c.out ? c.outText : c.errText).append(buffer, static_cast<size_t>(n));
        } else if (n == 0 || errno != EINTR) {
          // Reached on end of file or a real read error; an interrupted read leaves the pipe open
          // for the next round. The -1 takes the descriptor out of the next poll.
          close(*fd);
          *fd = -1;
        }
      }
    for (auto it = running.begin(); it != running.end();) {
      if (it->out >= 0 || it->err >= 0) {
        ++it;
        continue;
      }
      int status = 0;
      // Waiting only after both pipes have ended means the output is complete and the sim cannot
      // be stuck writing. The call also releases the finished process.
      waitpid(it->pid, &status, 0);
      Json summary;
      // A sim counts only if it ended by itself with status 0 and its output parses as JSON;
      // either one failing stops the sweep.
      bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
      if (ok) {
        auto read = JsonReader::Parse(it->outText);
        if (read) summary = std::move(*read.value);
        else ok = false;
      }
      if (!ok) {
        // Only the first failure is reported; sims that fail while the rest is drained add no
        // further messages.
        if (!failed) {
          // Ends the line of the progress bar so that the message starts on a line of its own.
          if (bar) std::fputc('\n', stderr);
          std::cerr << "pumped sweep: the sim of seed " << it->seed << " failed: " << it->errText;
        }
        failed = true;
      } else {
        games.push_back({it->seed, std::move(summary)});
      }
      ++done;
      if (bar) ProgressBar(done, seeds.size(), elapsed());
      it = running.erase(it);
    }
  }
  if (bar && !failed) std::fputc('\n', stderr);
  if (failed) return std::nullopt;
  // In the order of the seeds asked for, whatever order they finished in.
  std::map<uint64_t, size_t> order;
  // The seeds are free of duplicates, so each has one position. The order also decides which seed
  // is named worst on a tie, and Merge follows the same list, so both routes give the same rows.
  for (size_t i = 0; i < seeds.size(); ++i) order[seeds[i]] = i;
  std::sort(games.begin(), games.end(), [&](const Game& a, const Game& b) { return order[a.seed] < order[b.seed]; });
  return games;
}

// ---- Slurm ----

// A word for the job script's shell, taken as it stands.
std::string Quoted(const std::string& word) {
  // Nothing is expanded between single quotes, and a quote inside closes the word, adds an escaped
  // quote and opens it again: it's becomes 'it'\''s'.
  std::string out = "'";
  for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Runs a program to its end and returns its exit status, or -1 if it could not be started or was
// ended by a signal. Its error stream is not redirected, so its own messages reach the user.
int RunProgram(const std::vector<std::string>& args, std::string* output) {
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return -1;
  std::vector<std::string> copy = args;
  std::vector<char*> argv;
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  pid_t pid = -1;
  // Unlike the call in Spawn, this one searches PATH, as the program is given by its bare name.
  const int rc = posix_spawnp(&pid, args[0].c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (rc != 0) {
    close(out[0]);
    return -1;
  }
  char buffer[4096];
  ssize_t n;
  // The pipe is emptied before waiting, even if the caller wants no output, because a program
  // facing a full pipe would not end.
  while ((n = read(out[0], buffer, sizeof buffer)) > 0)
    if (output) output->append(buffer, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The error text is set only when nothing is returned, so callers look at it after a failed read.
std::optional<Json> ReadJson(const fs::path& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path.string();
    return std::nullopt;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto read = JsonReader::Parse(text);
  if (!read) {
    error = path.string() + " is not a JSON document: " + read.error;
    return std::nullopt;
  }
  return std::move(*read.value);
}

// Declared ahead because SubmitSlurm, with --wait, goes straight on to merging.
int Merge(const CommandLine& cl, const fs::path& dir, bool quietOk);

// Leaves a folder that Merge can read on its own: the setup, the list of seeds, the job script and
// the logs. Without --wait it returns once the array is queued; with it, the result is that of the
// merge.
int SubmitSlurm(const CommandLine& cl, const std::vector<uint64_t>& seeds, const Json& setup, const std::string& level) {
  // The path goes into the job script and the printed merge command, both of which may be used
  // from another working directory.
  const fs::path dir = fs::absolute(cl.slurm);
  std::error_code ec;
  // The log folder has to exist before the first task starts, since Slurm does not create it for
  // --output. A folder that is already there is no error.
  fs::create_directories(dir / "logs", ec);
  if (ec) {
    std::cerr << "pumped sweep: cannot make " << dir << ": " << ec.message() << '\n';
    return 1;
  }
  {
    // Merge reads this setup back for the seeds and minutes. The enclosing block closes both files
    // before the job is submitted.
    std::ofstream(dir / "sweep.json") << setup.dump(1) << '\n';
    std::ofstream list(dir / "seeds.txt");
    for (uint64_t s : seeds) list << s << '\n';
  }
  // One task per seed: the task's number picks its line of seeds.txt; each writes its summary
  // under a temporary name first, so a summary that is there is whole.
  std::ostringstream script;
  // Task numbers start at 0 and the lines sed prints at 1, hence the + 1: task 0 takes the first
  // seed. With set -e a failing sim ends the script before the mv, so its partial file keeps the
  // temporary name and Merge counts the seed as missing.
  script << "#!/bin/sh\n# pumped sweep: one sim per task of the array; pumped sweep --merge " << dir.string()
         << " builds the table.\nset -eu\n"
         << "dir=" << Quoted(dir.string()) << "\n"
         << "seed=$(sed -n \"$((SLURM_ARRAY_TASK_ID + 1))p\" \"$dir/seeds.txt\")\n"
         << Quoted(SelfExecutable()) << " sim --seed \"$seed\"";
  for (auto& a : SimArguments(cl, level)) script << ' ' << Quoted(a);
  script << " > \"$dir/seed-$seed.json.part\"\nmv \"$dir/seed-$seed.json.part\" \"$dir/seed-$seed.json\"\n";
  {
    std::ofstream out(dir / "sweep.sbatch");
    out << script.str();
    if (!out) {
      std::cerr << "pumped sweep: cannot write " << (dir / "sweep.sbatch") << '\n';
      return 1;
    }
  }
  fs::permissions(dir / "sweep.sbatch", fs::perms::owner_exec, fs::perm_options::add, ec);
  std::string logs = (dir / "logs").string();
  std::string escaped;
  // Slurm reads % in an output path as the start of a pattern, so one in the folder's name is
  // doubled. The %a appended afterwards stays a pattern and becomes the task's number.
  for (char c : logs) escaped += c == '%' ? std::string("%%") : std::string(1, c);
  // The range is inclusive: 200 seeds give 0-199. --parsable reduces sbatch's answer to the job's
  // identifier, which is printed below.
  std::vector<std::string> sbatch{"sbatch", "--parsable", "--job-name=pumped-sweep",
                                  "--array=0-" + std::to_string(seeds.size() - 1), "--cpus-per-task=1",
                                  "--output=" + escaped + "/task-%a.log"};
  if (cl.wait) sbatch.push_back("--wait");
  sbatch.push_back((dir / "sweep.sbatch").string());
  std::string output;
  const int rc = RunProgram(sbatch, &output);
  if (rc < 0) {
    std::cerr << "pumped sweep: sbatch cannot be started (is Slurm installed?)\n";
    return 1;
  }
  while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) output.pop_back();
  // With --wait, sbatch also returns a nonzero status when a task failed, so there it does not
  // mean a refusal. The merge then goes ahead with the summaries that were written.
  if (rc != 0 && !cl.wait) {
    std::cerr << "pumped sweep: sbatch refused the job array (exit status " << rc << ")\n";
    return 1;
  }
  std::cerr << "Job array " << output << ": " << seeds.size() << " sims, summaries into " << dir.string() << '\n';
  if (!cl.wait) {
    std::cerr << "When it is done: pumped sweep --merge " << dir.string() << '\n';
    return 0;
  }
  if (rc != 0) std::cerr << "pumped sweep: some tasks of the job array failed (sbatch exit status " << rc << ")\n";
  return Merge(cl, dir, false);
}

// Standard output carries the JSON or the table and nothing else from here; errors go to the error
// stream. The plot is written in addition to either.
int Report(const CommandLine& cl, const Json& sweep) {
  if (cl.json)
    std::cout << sweep.dump() << '\n';
  else
    PrintTable(sweep, std::cout);
  if (!cl.plot.empty() && !WriteSpreadPlot(cl.plot, {{"", &sweep}})) {
    std::cerr << "pumped sweep: the plot cannot be written to " << cl.plot << '\n';
    return 1;
  }
  return 0;
}

int Merge(const CommandLine& cl, const fs::path& dir, bool) {
  std::string error;
  auto setup = ReadJson(dir / "sweep.json", error);
  if (!setup) {
    std::cerr << "pumped sweep: " << error << " (is " << dir.string() << " a folder of pumped sweep --slurm?)\n";
    return 1;
  }
  std::vector<Game> games;
  std::vector<uint64_t> missing;
  // The seeds of the setup are walked, not the folder's contents, so temporary and unrelated files
  // are ignored and the rows follow the order asked for.
  for (auto& s : (*setup)["seeds"]) {
    const uint64_t seed = s.get<uint64_t>();
    const fs::path file = dir / ("seed-" + std::to_string(seed) + ".json");
    // An absent summary is noted and passed over, since its task may still be running or have
    // failed; a file that is there but does not parse ends the merge.
    if (!fs::exists(file)) {
      missing.push_back(seed);
      continue;
    }
    auto summary = ReadJson(file, error);
    if (!summary) {
      std::cerr << "pumped sweep: " << error << '\n';
      return 1;
    }
    games.push_back({seed, *summary});
  }
  if (games.empty()) {
    std::cerr << "pumped sweep: no summaries in " << dir.string() << " yet\n";
    return 1;
  }
  const int status = Report(cl, SweepSummary(games, *setup));
  // The partial table has been printed by now, but the status is 1 so that a script does not take
  // it for the full sweep.
  if (!missing.empty()) {
    std::cerr << "pumped sweep: " << missing.size() << " of " << (*setup)["seeds"].size()
              << " summaries are missing (seeds " << SeedList(Json(missing)) << "); the table covers the rest\n";
    return 1;
  }
  return status;
}

int Compare(const CommandLine& cl) {
  std::string error;
  auto a = ReadJson(cl.compare[0], error);
  // The second file is read only if the first succeeded, so the error shown belongs to the first
  // one that failed.
  auto b = a ? ReadJson(cl.compare[1], error) : std::nullopt;
  if (!a || !b) {
    std::cerr << "pumped sweep: " << error << '\n';
    return 1;
  }
  // The sweep.json of a Slurm folder is refused here: it holds the setup alone, without table and
  // series.
  for (const Json* s : {&*a, &*b})
    if (!s->contains("table") || !s->contains("series")) {
      std::cerr << "pumped sweep: --compare takes the output of pumped sweep --json\n";
      return 1;
    }
  PrintComparison(*a, *b, cl.compare[0], cl.compare[1], std::cout);
  if (!cl.plot.empty() && !WriteSpreadPlot(cl.plot, {{"A", &*a}, {"B", &*b}})) {
    std::cerr << "pumped sweep: the plot cannot be written to " << cl.plot << '\n';
    return 1;
  }
  return 0;
}


// The processors this process may run on (its affinity mask, which a container, `taskset` or a
// cluster's task may narrow), else those of the machine.
int UsableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  // The call fails where the machine has more processors than cpu_set_t can hold, and the thread
  // library's figure is used then.
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
  // hardware_concurrency may return 0 for unknown. At least one is needed, as RunLocal starts
  // nothing with zero slots.
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace

// Returns 2 for options that are refused before anything runs and 1 when the work itself fails.
// Comparing and merging come first because they use saved results and need none of the checks on a
// new run.
int Commands::Sweep(const CommandLine& cl) {
  if (!cl.compare.empty()) return Compare(cl);
  if (!cl.merge.empty()) return Merge(cl, fs::path(cl.merge), false);
  const auto seeds = ParseSeeds(cl.seeds.empty() ? "1-200" : cl.seeds);
  if (!seeds) {
    std::cerr << "pumped sweep: --seeds takes seeds and ranges, as in 1-200 or 1,5,9-12\n";
    return 2;
  }
  TuningOverrides overrides;
  // Parsed only to check them: the sims get the original --set texts. A bad setting is thus
  // reported once, before any sim or job starts.
  if (auto error = TuningOverrides::Parse(cl.sets, overrides)) {
    std::cerr << "pumped sweep: " << *error << '\n';
    return 2;
  }
  // Likewise only the error is of interest here; local sims inherit this environment and read it
  // for themselves.
  if (std::string adsError; AdNetworkSettings::FromEnvironment(adsError), !adsError.empty()) {
    std::cerr << "pumped sweep: " << adsError << '\n';
    return 2;
  }
  // Every sim of a sweep plays a fresh gym in a scratch folder of its own: a data folder given
  // here would be ignored, and a run that seems to keep its gyms and keeps none loses work.
  if (!cl.dataDir.empty()) {
    std::cerr << CommandLine::OneLine(
                     "Option --data-dir is not for sweep: each seed's sim plays a fresh gym in a scratch folder of its "
                     "own (pumped sim --seed N --data-dir DIR keeps one).")
              << '\n';
    return 2;
  }
  // The sims may run elsewhere (a cluster's nodes): they are given the level by its full path.
  const std::string level = cl.level.empty() ? "" : fs::absolute(cl.level).string();
  // Both routes share this object: it is stored as sweep.json for a job array and becomes the base
  // of the sweep's document for a local run.
  Json setup = {{"minutes", cl.minutes}, {"seeds", *seeds}, {"level", level}, {"settings", cl.sets}};
  if (!cl.slurm.empty()) return SubmitSlurm(cl, *seeds, setup, level);

  const int jobs = cl.jobs > 0 ? cl.jobs : UsableCores();
  // The bar redraws one line, which makes sense only on a terminal, so it is left out when the
  // error stream goes to a file or pipe.
  const bool bar = isatty(STDERR_FILENO);
  const auto started = std::chrono::steady_clock::now();
  auto games = RunLocal(*seeds, SimArguments(cl, level), jobs, bar);
  if (!games) return 1;
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  Json sweep = SweepSummary(*games, setup);
  sweep["wallSeconds"] = wall;
  const int status = Report(cl, sweep);
  // With --json the closing line is omitted, so that standard output remains a single JSON
  // document; the time is in wallSeconds there.
  if (!cl.json) {
    char line[160];
    std::snprintf(line, sizeof line, "\n%zu sims of %s minutes in %.1f s, %d at a time\n", seeds->size(),
                  MinutesText(cl.minutes).c_str(), wall, jobs);
    std::cout << line;
  }
  return status;
}

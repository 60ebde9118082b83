// The game's start against the floor under it: `pumped play` to its first gameplay frame (the first
// frame on screen once "GameScene" is in play) and a bare SDL + GL window to its one cleared frame,
// run in turns (10 pairs by default), each timed from the fork that starts it to the moment its frame
// is on the screen (swapped and finished; a small probe library, start_swap_probe, says so). The
// dynamic loading before main is inside the figure. Run it on a display:
//
//   xvfb-run -a build/release/bench/start/bench_start [--pairs N] [--before /path/to/older/pumped]
//
// --before times a second game binary in the same turns (e.g. main's build), so that both are
// measured side by side under the same load. Each game plays a scratch data folder of its own,
// made once and started once untimed, as a player's second start finds it (--fresh: a new empty
// folder for every start, as a first game finds it). The medians and the ratio game / bare window
// are printed last.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

struct Subject {
  std::string name;
  std::vector<std::string> argv;
  bool waitForGameScene = false;  // the game's first frames show the loading scene
  std::vector<double> ms;
};

// Starts argv with the probe loaded and returns the milliseconds from the fork to the first swap
// (after the "is in play" line when asked); nothing when the program ends or 60 s pass first.
std::optional<double> TimeOne(const std::vector<std::string>& argv, bool waitForGameScene, std::string& why) {
  int fds[2];
  if (pipe(fds) != 0) {
    why = "no pipe";
    return std::nullopt;
  }
  const Clock::time_point started = Clock::now();
  const pid_t pid = fork();
  if (pid < 0) {
    why = "no fork";
    return std::nullopt;
  }
  if (pid == 0) {
    dup2(fds[1], 2);
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, 1);
    close(fds[0]);
    close(fds[1]);
    setenv("LD_PRELOAD", PUMPED_SWAP_PROBE, 1);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  close(fds[1]);
  std::string text;
  bool inPlay = !waitForGameScene;
  std::optional<double> result;
  const Clock::time_point deadline = started + std::chrono::seconds(60);
  while (!result) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) {
      why = "no frame within 60 s";
      break;
    }
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, int(left)) <= 0) continue;
    char buffer[4096];
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n <= 0) {
      why = "the program ended before its frame:\n" + text;
      break;
    }
    const Clock::time_point now = Clock::now();
    text.append(buffer, size_t(n));
    size_t end;
    while (!result && (end = text.find('\n')) != std::string::npos) {
      const std::string line = text.substr(0, end);
      text.erase(0, end + 1);
      if (line.find("Scene \"GameScene\" is in play.") != std::string::npos) inPlay = true;
      if (inPlay && line == "[start-bench] swap")
        result = std::chrono::duration<double, std::milli>(now - started).count();
    }
  }
  kill(pid, SIGKILL);
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return result;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n == 0 ? 0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

std::vector<std::string> GameArgs(const std::string& binary, const std::string& dataDir) {
  return {binary, "play", "--data-dir", dataDir};
}
}  // namespace

int main(int argc, char** argv) {
  int pairs = 10;
  std::string before;
  bool fresh = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--pairs" && i + 1 < argc) {
      pairs = std::max(1, std::atoi(argv[++i]));
    } else if (a == "--fresh") {
      fresh = true;
    } else if (a == "--before" && i + 1 < argc) {
      before = argv[++i];
    } else {
      std::fprintf(stderr, "usage: bench_start [--pairs N] [--fresh] [--before OLDER_PUMPED]\n");
      return 2;
    }
  }
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    std::fprintf(stderr, "bench_start: no display; run it under xvfb-run -a\n");
    return 2;
  }
  char scratch[] = "/tmp/pumped-start-bench-XXXXXX";
  if (!mkdtemp(scratch)) {
    std::perror("bench_start: scratch folder");
    return 1;
  }
  std::vector<Subject> subjects;
  subjects.push_back({"bare window", {PUMPED_BARE_WINDOW}, false, {}});
  subjects.push_back({"game", GameArgs(PUMPED_GAME, std::string(scratch) + "/game"), true, {}});
  if (!before.empty()) subjects.push_back({"game before", GameArgs(before, std::string(scratch) + "/before"), true, {}});
  std::string why;
  for (Subject& s : subjects)  // the first start of a folder makes it; the timed ones find it
    if (s.waitForGameScene && !fresh && !TimeOne(s.argv, true, why)) {
      std::fprintf(stderr, "bench_start: %s: %s\n", s.name.c_str(), why.c_str());
      std::filesystem::remove_all(scratch);
      return 1;
    }
  std::printf("%-5s", "pair");
  for (const Subject& s : subjects) std::printf("  %14s", (s.name + " ms").c_str());
  std::printf("\n");
  for (int pair = 1; pair <= pairs; ++pair) {
    std::printf("%-5d", pair);
    for (Subject& s : subjects) {
      if (fresh && s.waitForGameScene) s.argv[3] = std::string(scratch) + "/" + std::to_string(pair) + "-" + s.name;
      const std::optional<double> ms = TimeOne(s.argv, s.waitForGameScene, why);
      if (!ms) {
        std::fprintf(stderr, "\nbench_start: %s: %s\n", s.name.c_str(), why.c_str());
        std::filesystem::remove_all(scratch);
        return 1;
      }
      s.ms.push_back(*ms);
      std::printf("  %14.1f", *ms);
    }
    std::printf("\n");
    std::fflush(stdout);
  }
  const double bare = Median(subjects[0].ms);
  std::printf("median: bare window %.1f ms", bare);
  for (size_t i = 1; i < subjects.size(); ++i)
    std::printf("; %s %.1f ms (%.2fx the bare window)", subjects[i].name.c_str(), Median(subjects[i].ms),
                bare > 0 ? Median(subjects[i].ms) / bare : 0.0);
  std::printf("\n");
  std::filesystem::remove_all(scratch);
  return 0;
}

/*
 * Turns the program's arguments into a filled CommandLine, or into the text of the first mistake
 * found. Parse takes an optional command word, then walks the rest from left to right: one branch
 * per option checks its value and stores it, and what is no option becomes a positional argument.
 * Only after that walk are the options and positional arguments held against what the command
 * takes, so their order on the line does not matter. A mistake can leave the result partly filled,
 * so it is fit for use only when no message comes back.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <type_traits>

#include "platform/data/FloatChars.h"
#include "publisher/OrvaleLanguages.h"

namespace {

// The match is exact and case-sensitive. A command added here also needs its branch in OptionsOf
// if it has options of its own, and in CheckArguments if its positional arguments are limited.
bool IsCommand(const std::string& s) {
  return s == "play" || s == "sim" || s == "sweep" || s == "run" || s == "save" || s == "wavinfo" ||
         s == "config" || s == "backend";
}

// A value that begins like an option (--json, -h) was most likely not meant as the value: the
// option before it was left without one. Negative numbers are not options.
bool LooksLikeOption(const std::string& s) {
  // The size test lets a lone "-" pass as a value and keeps s[1] in range. "-5" and "-.5" pass as
  // values too, while "-h" and "--json" do not.
  return s.size() > 1 && s[0] == '-' && !(std::isdigit(static_cast<unsigned char>(s[1])) || s[1] == '.');
}

// The maker's backend is reached over HTTP: a scheme, a host and nothing a URL cannot hold.
bool IsWebAddress(const std::string& url) {
  // Becomes the index just past the scheme, where the host begins. The scheme must be in lower
  // case.
  size_t at = 0;
  if (url.rfind("http://", 0) == 0) at = 7;
  else if (url.rfind("https://", 0) == 0) at = 8;
  else return false;
  const size_t hostEnd = url.find_first_of("/?#", at);
  const std::string host = url.substr(at, hostEnd == std::string::npos ? std::string::npos : hostEnd - at);
  if (host.empty() || host[0] == ':') return false;
  // The cast matters where char is signed: without it the bytes of UTF-8 text would be negative
  // and count as control characters.
  for (const char c : url)
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f || c == '"' || c == '<' || c == '>' || c == '\\')
      return false;
  // Brackets and colons are let through for IPv6 hosts such as "[::1]:8421". An "@" is not, so an
  // address with a user name in front of the host is refused.
  for (const char c : host)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == ':' || c == '[' || c == ']' ||
          c == '_'))
      return false;
  return true;
}

// Reads the whole text as one number of the type of the variable passed in, so that type also sets
// the accepted range.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  if constexpr (std::is_floating_point_v<T>) {
    return FloatChars::Parse(text, out);
  } else {
    // The end pointer must reach the end of the text, or "12x" would pass as 12. Empty text, a
    // leading space or plus sign, and a value too large for T are refused as well; a minus sign is
    // refused when T is unsigned.
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
  }
}

}  // namespace

// The text is one raw string literal, printed as it stands, line breaks included. It must not
// contain a closing parenthesis directly followed by a double quote, which would end the literal
// early.
std::string CommandLine::Usage() {
  return R"(Usage: pumped [COMMAND] [OPTIONS]

Commands:
  play                  the game (default): in a window, or headless where there is no display
  sim                   headless autopilot: a bot plays and a summary is printed
  sweep                 one sim per seed on every core; percentiles of the pacing figures
  run SCRIPT.json       headless scripted session with a JSON snapshot at each "dump" step
  save dump             prints every saved record: key, a tab, the stored text
  save reset            clears the saved progress
  wavinfo FILE...       prints the format, cue and section data of wave files
  config check FILE     checks a configuration document: what would apply, what is refused
                        (exit status 2 on a refusal)
  backend               a stand-in of the game maker's backend on 127.0.0.1 (until Ctrl-C)

Common options:
  --data-dir DIR        where progress and settings live
                        (default: $XDG_DATA_HOME/pumped, else ~/.local/share/pumped)
  --seed N              seed of the game's randomness, for repeatable runs
  --level FILE          level file to play
  --language CODE       show the game in this language instead of the device's
                        (de, en, fr, it, pt, es, ru, tr, ar, hi, ja, ko, zh, zh_TW)
  --help                this text
  --version             the version

Play options:
  --headless            no window: run the start-up and log what happens
  --fullscreen          start in full screen
  --demo                the presentation demo gym instead of the game
  --frames N            stop after N frames
  --screenshot FILE     render, write the picture as PNG and exit (with --frames N: after N frames)
  --bench-frames N      render N frames of a crowded gym and print frame-time percentiles
  --publisher-backend URL
                        the maker's backend the publisher layer talks to, e.g. http://127.0.0.1:8421
                        (also PUMPED_PUBLISHER_BACKEND); the token comes from PUMPED_PUBLISHER_TOKEN

Sim options:
  --minutes N           minutes of game time to play (default 10)
  --json                print the summary as one JSON object
  --plot FILE.svg       draw coins and level over time (sweep: their spread over the seeds)
  --set KEY=VALUE       change a tuning value of the configuration document or the level
                        (VideoRewardMaxPrice=500, Treadmill1Spot.m_PurchareCost=8,
                        TrainerRow.m_ButtonCosts=*0.8); may be given again

Sweep options (and --minutes, --level, --set, --json, --plot):
  --seeds A-B[,C...]    the seeds to play (default 1-200)
  --jobs N              sims at once (default: every core)
  --compare A.json B.json  two sweeps' --json summaries side by side
  --slurm DIR           write the sweep as a Slurm job array into DIR and submit it with sbatch
  --wait                with --slurm: return when the job array is done
  --merge DIR           the table (and --plot) from the summaries a Slurm sweep wrote into DIR

Backend options:
  --port N              port on 127.0.0.1 (default: any free port, printed at start)
  --configs DIR         folder of configuration documents: DIR/<gameId>/<version>.json
  --fault KIND          inject a fault, repeatable: 404, 500, garbage, oversized, delay=MS, refuse,
                        reset, redirect; KIND@/path limits it to paths under /path (refuse@/path
                        closes the connection unanswered, as reset does)
)";
}

namespace {

// The positional arguments a command takes: none for play, sim and backend, one script for run, one action
// for save, any number of files for wavinfo. Returns the message for the first one too many.
// The options each command takes besides the common ones; any other is refused, so that a
// mistyped run (`save dump --minutes 5`) says so instead of quietly doing something else.
const std::vector<std::string>& OptionsOf(const std::string& command) {
  // The lists are static because the function returns references to them. An option needs both a
  // branch in Parse and a place here or in IsCommonOption; with the branch alone, CheckOptions
  // refuses it for each command.
  static const std::vector<std::string> none;
  static const std::vector<std::string> play = {"--headless",   "--fullscreen",   "--demo",
                                                "--frames",     "--screenshot",   "--bench-frames",
                                                "--publisher-backend"};
  static const std::vector<std::string> sim = {"--minutes", "--json", "--plot", "--set"};
  static const std::vector<std::string> sweep = {"--minutes", "--json", "--plot",  "--set",  "--seeds",
                                                 "--jobs",    "--compare", "--slurm", "--wait", "--merge"};
  static const std::vector<std::string> backend = {"--port", "--configs", "--fault"};
  if (command == "play") return play;
  if (command == "sim") return sim;
  if (command == "sweep") return sweep;
  if (command == "backend") return backend;
  return none;  // run, save, wavinfo, config
}

bool IsCommonOption(const std::string& option) {
  return option == "--data-dir" || option == "--seed" || option == "--level" || option == "--language" ||
         option == "--help" || option == "-h" || option == "--version";
}

// Reports the first misplaced option in the order typed. With no command word the command is still
// "play", so `pumped --minutes 5` is refused as an option play does not take.
std::optional<std::string> CheckOptions(const CommandLine& cl, const std::vector<std::string>& given) {
  const auto& own = OptionsOf(cl.command);
  for (const std::string& option : given)
    if (!IsCommonOption(option) && std::find(own.begin(), own.end(), option) == own.end())
      return "Option " + option + " is not one that " + cl.command + " takes.";
  // Only sweep lists --wait, so for another command the loop above has already refused it.
  if (cl.wait && cl.slurm.empty()) return "Option --wait works only with --slurm DIR.";
  return std::nullopt;
}

// The number given to stray is how many arguments are allowed, and so also the index of the first
// one too many: `run a.json b.json` has two, stray(1) finds 2 > 1 and names "b.json". Config is
// not limited here because its command checks its own arguments.
std::optional<std::string> CheckArguments(const CommandLine& cl) {
  auto stray = [&](size_t first) -> std::optional<std::string> {
    if (cl.args.size() <= first) return std::nullopt;
    return "Unexpected argument \"" + cl.args[first] + "\" for " + cl.command + ".";
  };
  if (cl.command == "play" || cl.command == "sim" || cl.command == "backend") return stray(0);
  if (cl.command == "run" || cl.command == "save") return stray(1);
  return std::nullopt;
}

}  // namespace

// The error must be a full sentence with its period, since the hint is appended straight after it.
std::string CommandLine::OneLine(const std::string& error) { return "pumped: " + error + " See `pumped --help`."; }

// Returns nothing on success. An option given twice keeps its last value, except --set and
// --fault, which collect theirs in the order typed.
std::optional<std::string> CommandLine::Parse(int argc, char** argv, CommandLine& out) {
  std::vector<std::string> a(argv + 1, argv + argc);
  size_t i = 0;
  if (i < a.size() && IsCommand(a[i])) {
    // Steps past the command word only when there is one; otherwise the loop below starts at the
    // first argument.
    out.command = a[i++];
  } else if (i < a.size() && !a[i].empty() && a[i][0] != '-') {
    return "Unknown command \"" + a[i] + "\".";
  }
  std::vector<std::string> given;  // the options named, as typed
  std::string optionAsValue;       // the option that stood where a value belonged
  // Hands out the argument after the current option and moves i onto it, so the loop does not read
  // it again as an argument of its own. On failure i stays put, and optionAsValue tells a missing
  // value from an option standing in its place.
  auto value = [&](const std::string& option) -> std::optional<std::string> {
    (void)option;
    if (i + 1 >= a.size()) return std::nullopt;
    if (LooksLikeOption(a[i + 1])) {
      optionAsValue = a[i + 1];
      return std::nullopt;
    }
    return a[++i];
  };
  for (; i < a.size(); ++i) {
    const std::string& arg = a[i];
    std::optional<std::string> v;
    optionAsValue.clear();
    // Builds the message from what value() left behind: `--data-dir --json` gives "Option
    // --data-dir needs a folder, not the option --json."
    auto needs = [&](const std::string& what) -> std::optional<std::string> {
      if (!optionAsValue.empty()) return "Option " + arg + " needs " + what + ", not the option " + optionAsValue + ".";
      return "Option " + arg + " needs " + what + ".";
    };
    // Values taken by value() never come through here, so a negative number used as a value is not
    // recorded as an option.
    if (arg.size() > 1 && arg[0] == '-') given.push_back(arg);
    if (arg == "--help" || arg == "-h") {
      out.help = true;
    } else if (arg == "--version") {
      out.version = true;
    } else if (arg == "--headless") {
      out.headless = true;
    } else if (arg == "--fullscreen") {
      out.fullscreen = true;
    } else if (arg == "--demo") {
      out.demo = true;
    } else if (arg == "--json") {
      out.json = true;
    } else if (arg == "--data-dir") {
      if (!(v = value(arg)) || v->empty()) return needs("a folder");
      out.dataDir = *v;
    } else if (arg == "--level") {
      if (!(v = value(arg)) || v->empty()) return needs("a file");
      out.level = *v;
    } else if (arg == "--language") {
      // The code is parsed only to test it; the text is stored as typed.
      if (!(v = value(arg)) || !OrvaleLanguageNames::Parse(*v)) return needs("a language code such as de, ja or ar");
      out.language = *v;
    } else if (arg == "--screenshot") {
      if (!(v = value(arg))) return needs("a file name");
      out.screenshot = *v;
    } else if (arg == "--publisher-backend") {
      if (!(v = value(arg)) || !IsWebAddress(*v)) return needs("a URL such as http://127.0.0.1:8421");
      out.publisherBackend = *v;
    } else if (arg == "--configs") {
      if (!(v = value(arg)) || v->empty()) return needs("a folder");
      out.configsDir = *v;
    } else if (arg == "--fault") {
      if (!(v = value(arg)) || v->empty()) return needs("a fault kind");
      out.faults.push_back(*v);
    } else if (arg == "--port") {
      int port = 0;
      // Zero is allowed and is also the default: it asks for any free port.
      if (!(v = value(arg)) || !ParseNumber(*v, port) || port < 0 || port > 65535) return needs("a port number");
      out.port = port;
    } else if (arg == "--plot") {
      if (!(v = value(arg))) return needs("a file name");
      out.plot = *v;
    } else if (arg == "--wait") {
      out.wait = true;
    } else if (arg == "--set") {
      if (!(v = value(arg)) || v->find('=') == std::string::npos) return needs("KEY=VALUE");
      out.sets.push_back(*v);
    } else if (arg == "--seeds") {
      if (!(v = value(arg)) || v->empty()) return needs("seeds, as in 1-200");
      out.seeds = *v;
    } else if (arg == "--jobs") {
      if (!(v = value(arg)) || !ParseNumber(*v, out.jobs) || out.jobs < 1) return needs("a positive number");
    } else if (arg == "--compare") {
      // Takes two values at once, so it looks ahead itself instead of calling value(). With the
      // option at index 1, the files are at 2 and 3, so at least four arguments are needed.
      if (i + 2 >= a.size() || LooksLikeOption(a[i + 1]) || LooksLikeOption(a[i + 2])) return needs("two files");
      out.compare = {a[i + 1], a[i + 2]};
      i += 2;
    } else if (arg == "--slurm" || arg == "--merge") {
      if (!(v = value(arg)) || v->empty()) return needs("a folder");
      (arg == "--slurm" ? out.slurm : out.merge) = *v;
    } else if (arg == "--seed") {
      // Read as unsigned 64-bit: "-1" gets past LooksLikeOption as a negative number but is
      // refused by ParseNumber.
      uint64_t seed = 0;
      if (!(v = value(arg)) || !ParseNumber(*v, seed)) return needs("a whole number");
      out.seed = seed;
    } else if (arg == "--frames" || arg == "--bench-frames") {
      int n = 0;
      if (!(v = value(arg)) || !ParseNumber(*v, n) || n < 0) return needs("a number of frames");
      (arg == "--frames" ? out.frames : out.benchFrames) = n;
    } else if (arg == "--minutes") {
      double m = 0;
      // Infinity and not-a-number are refused along with zero and negatives. The upper limit is 7
      // * 24 * 60 = 10080 minutes, and that value itself is still accepted.
      if (!(v = value(arg)) || !ParseNumber(*v, m) || !std::isfinite(m) || !(m > 0) || m > kMostMinutes)
        return needs("a positive number of minutes, at most " + std::to_string(int(kMostMinutes)));
      out.minutes = m;
    } else if (arg.size() > 1 && arg[0] == '-') {
      // Has to stay behind the branches for known options, as it catches whatever else begins with
      // a dash. A lone "-" falls through and becomes a positional argument.
      return "Unknown option " + arg + ".";
    } else {
      out.args.push_back(arg);
    }
  }
  // Help and version skip the checks below, so `save --help --minutes 5` still gets its help.
  // Mistakes met during the walk, such as an unknown option, have already returned.
  if (out.help || out.version) return std::nullopt;
  if (auto error = CheckOptions(out, given)) return error;
  return CheckArguments(out);
}

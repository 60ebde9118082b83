/*
 * Turns a JSON script into a checked list of steps and plays them against a game session advanced
 * in fixed steps of a sixtieth of a second. Parsing comes first and fills the vector that Run
 * takes; Run starts a session, then picks a branch by each step's action name. A restart replaces
 * the session, so the helpers fetch the engine from it anew instead of keeping a pointer. Log
 * messages collect while Run plays, and each dump takes those gathered since the one before.
 */
#include "app/ScriptRunner.h"

#include <cmath>
#include <iostream>
#include <map>

#include "app/ConfigDump.h"
#include "app/GameDump.h"
#include "app/GameSession.h"
#include "core/GameManager.h"
#include "core/SaveProgression.h"
#include "platform/ads/AdSdk.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Widgets.h"
#include "player/Mover.h"
#include "player/PlayerController.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kStartUpLimit = 30;  // seconds the start-up may take before a run gives up

// One map shared by all runners, created on first use so that a section can be registered at any
// point, even before main.
std::map<std::string, ScriptRunner::DumpSection>& Sections() {
  static std::map<std::string, ScriptRunner::DumpSection> sections;
  return sections;
}

// ActionOf recognises only these names, so a new action needs an entry here as well as a branch in
// Parse and in Run. "press" has no branch in Run because Parse turns it into "tap".
const char* const kActions[] = {"wait", "stick", "walkTo", "tap", "press", "restart", "dump", "ad", "adNetwork", "key"};

// The keys a script may press, by the names the window gives them.
const std::pair<const char*, Key> kKeys[] = {
    {"W", Key::W},         {"A", Key::A},         {"S", Key::S},         {"D", Key::D},     {"Up", Key::Up},
    {"Down", Key::Down},   {"Left", Key::Left},   {"Right", Key::Right}, {"Space", Key::Space},
    {"Enter", Key::Enter}, {"Escape", Key::Escape}, {"F11", Key::F11},   {"F12", Key::F12}, {"P", Key::P}};

// The step's action: its one key that names an action, or "" when it has none or several.
std::string ActionOf(const Json& step) {
  std::string found;
  for (const char* a : kActions)
    if (step.contains(a)) {
      // A second match makes the step ambiguous: {"wait": 1, "tap": "X"} gives "", which Parse
      // refuses.
      if (!found.empty()) return "";
      found = a;
    }
  return found;
}

// Names a step for messages, counting from 1: index 0 with {"wait": 2} gives step 1 ("wait").
// Without a single clear action it shows the object's first key, so a misspelt action is still
// visible.
std::string StepName(int index, const Json& step) {
  std::string name = "step " + std::to_string(index + 1);
  if (step.is_object() && !step.empty())
    name += " (\"" + (ActionOf(step).empty() ? step.begin().key() : ActionOf(step)) + "\")";
  return name;
}

// The longest a step may take: a week of game time, which is far more frames than any script
// needs and still counts in whole frames without overflowing.
constexpr double kLongestStep = 7 * 24 * 3600;

// A number of seconds a step may take: finite, not negative, at most a week.
bool Number(const Json& j, double& out) {
  if (!j.is_number()) return false;
  // Written before the range check, so after a false return the caller may hold the refused value
  // and must not use it.
  out = j.get<double>();
  return std::isfinite(out) && out >= 0 && out <= kLongestStep;
}

// Rounds to the nearest frame: 0.01 s is 0.6 of a frame and becomes 1, while 0.008 s is 0.48 and
// becomes 0. The week's limit comes to about 36 million frames, well within an int.
int Frames(double seconds) { return static_cast<int>(seconds / kFrame + 0.5); }

// Finds an object by its path from a root, by its path below a root (the level's own root need not
// be named), or else by its name anywhere in the loaded scenes.
SceneObject* FindNamed(Engine& engine, const std::string& name) {
  if (SceneObject* o = engine.Find(name)) return o;
  for (Scene* s : engine.LoadedScenes())
    for (auto& root : s->Roots())
      if (SceneObject* o = root->Find(name); o && o->ActiveInHierarchy()) return o;
  // A std::function because the lambda has to call itself. The search goes depth first, so among
  // several active objects of the same name the first one met in root and child order wins.
  std::function<SceneObject*(SceneObject&)> search = [&](SceneObject& o) -> SceneObject* {
    if (o.Name() == name && o.ActiveInHierarchy()) return &o;
    for (auto& c : o.Children())
      if (SceneObject* f = search(*c)) return f;
    return nullptr;
  };
  for (Scene* s : engine.LoadedScenes())
    for (auto& root : s->Roots())
      if (SceneObject* f = search(*root)) return f;
  return nullptr;
}

const std::string kWeek = std::to_string(static_cast<int>(kLongestStep)) + " (a week)";

}  // namespace

void ScriptRunner::AddDumpSection(const std::string& name, DumpSection section) {
  // Registering a name again replaces its section. Dump writes sections after its own members, so
  // one named "wallet" would replace the wallet figure.
  Sections()[name] = std::move(section);
}

std::string ScriptRunner::ParseText(std::string_view text, std::vector<Step>& steps) {
  auto read = JsonReader::Parse(text, kLimits);
  if (!read) return read.error;
  return Parse(*read.value, steps);
}

// Returns "" when the whole script is accepted, otherwise the message for the first fault. Steps
// are appended as they pass, so after an error the vector still holds the earlier ones and must
// not be run.
std::string ScriptRunner::Parse(const Json& script, std::vector<Step>& steps) {
  // A script may be a bare list or an object holding "steps"; the pointer borrows from whichever
  // it is, without copying.
  const Json* list = &script;
  if (script.is_object()) {
    auto it = script.find("steps");
    if (it == script.end()) return "the script needs a \"steps\" list";
    // A misspelt member beside the steps ("step", "level") would otherwise be dropped unsaid.
    for (auto& [key, value] : script.items())
      if (key != "steps") return "unknown key " + JsonReader::Quote(key) + " beside \"steps\"";
    list = &*it;
  }
  if (!list->is_array()) return "the script's steps must be a list";
  for (size_t i = 0; i < list->size(); ++i) {
    const Json& j = (*list)[i];
    const std::string where = StepName(static_cast<int>(i), j);
    Step s;
    s.index = static_cast<int>(i);
    // The two actions that need no value may be written as plain strings. A plain "dump" has an
    // empty label, and Dump then leaves the "label" member out.
    if (j.is_string() && (j == "dump" || j == "restart")) {
      s.action = j.get<std::string>();
      steps.push_back(s);
      continue;
    }
    if (!j.is_object() || j.empty()) return where + ": a step must be an object such as {\"wait\": 2}";
    const std::string action = ActionOf(j);
    if (action.empty())
      return where + ": a step names one action: wait, stick, walkTo, tap, press, restart, dump, ad, adNetwork or key";
    const Json& v = j[action];
    // Refuses any key besides the action and those listed, so {"wait": 2, "timeout": 5} fails on
    // "timeout" instead of silently losing it.
    auto extra = [&](std::initializer_list<const char*> allowed) -> std::string {
      for (auto& [key, value] : j.items()) {
        bool ok = key == action;
        for (const char* a : allowed) ok = ok || key == a;
        if (!ok) return where + ": unknown key \"" + key + "\"";
      }
      return "";
    };
    s.action = action;
    if (action == "wait") {
      if (!Number(v, s.seconds)) return where + ": \"wait\" needs a number of seconds from 0 to " + kWeek;
      if (auto e = extra({}); !e.empty()) return e;
    } else if (action == "stick") {
      if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        return where + ": \"stick\" needs [x, z], each in [-1, 1]";
      s.x = v[0].get<float>();
      s.z = v[1].get<float>();
      // Each axis is checked by itself, so [1, 1] passes although its length is about 1.41.
      if (s.x < -1 || s.x > 1 || s.z < -1 || s.z > 1) return where + ": the stick's axes must be in [-1, 1]";
      auto sec = j.find("seconds");
      if (sec == j.end() || !Number(*sec, s.seconds))
        return where + ": \"stick\" needs \"seconds\", a number of seconds from 0 to " + kWeek;
      if (auto e = extra({"seconds"}); !e.empty()) return e;
    } else if (action == "walkTo" || action == "tap" || action == "press") {
      if (!v.is_string() || v.get<std::string>().empty()) return where + ": \"" + action + "\" needs an object name";
      s.target = v.get<std::string>();
      // The default stands unless "timeout" replaces it; WalkTo turns it into the number of frames
      // it may use.
      s.seconds = 60;
      if (auto t = j.find("timeout"); t != j.end() && !Number(*t, s.seconds))
        return where + ": \"timeout\" must be a number of seconds from 0 to " + kWeek;
      // Only the stored action changes. The check below still compares with the local name, so the
      // "press" key itself stays accepted.
      if (action == "press") s.action = "tap";
      if (auto e = extra({"timeout"}); !e.empty()) return e;
    } else if (action == "restart") {
      if (!v.is_boolean()) return where + ": \"restart\" is true (restart the game now) or false (do nothing)";
      if (auto e = extra({}); !e.empty()) return e;
      // Comes after the key check, so a switched-off restart with a stray key is still refused.
      if (!v.get<bool>()) continue;  // a restart switched off, as a designer leaves one in a script
    } else if (action == "dump") {
      if (!v.is_string()) return where + ": \"dump\" needs a label, a text such as \"after the first sale\"";
      s.label = v.get<std::string>();
      if (auto e = extra({}); !e.empty()) return e;
    } else if (action == "ad") {
      if (!v.is_string() || (v != "watch" && v != "close"))
        return where + ": \"ad\" is \"watch\" (play the ad on screen to its end) or \"close\" (close it now)";
      s.target = v.get<std::string>();
      if (auto e = extra({}); !e.empty()) return e;
    } else if (action == "key") {
      for (const auto& [name, key] : kKeys)
        if (v.is_string() && v == name) s.key = key;
      // Key::Count is the default in Step and so marks a name that matched nothing. Names are
      // compared exactly: "w" is refused.
      if (!v.is_string() || (s.key == Key::Count))
        return where + ": \"key\" is one of W, A, S, D, Up, Down, Left, Right, Space, Enter, Escape, F11, F12, P";
      if (auto e = extra({}); !e.empty()) return e;
    } else if (action == "adNetwork") {
      // The name is tried on a throwaway object, so a bad one is refused before anything runs.
      AdNetworkSettings probe;
      if (!v.is_string() || !probe.ApplyBehaviour(v.get<std::string>()))
        return where + ": \"adNetwork\" is one of \"normal\", \"no fill\", \"slow fill\", \"display fails\"";
      s.target = v.get<std::string>();
      if (auto e = extra({}); !e.empty()) return e;
    }
    steps.push_back(s);
  }
  return "";
}

ScriptRunner::ScriptRunner(std::string dataDir, std::string levelFile, std::ostream& out)
    : m_DataDir(std::move(dataDir)), m_Level(std::move(levelFile)), m_Out(out) {
  GameDump::RegisterAll();
  ConfigDump::RegisterAll();
}

// Steering is static state of Joystick and would otherwise outlast the runner.
ScriptRunner::~ScriptRunner() { Joystick::ReleaseSteer(); }

// Game time advances only through here, by the same amount each call, so it does not depend on how
// fast the machine runs. A session must exist.
void ScriptRunner::Frame() { m_Session->GetEngine().Step(kFrame); }

void ScriptRunner::StartGame() {
  // The old session has to be gone before the new one is built on the same data folder; assigning
  // alone would construct the new one first.
  m_Session.reset();
  m_Session = std::make_unique<GameSession>(m_DataDir, m_Level);
  m_Session->Start();
  // At most 30 s of game time, 1800 frames, and fewer when the game scene comes in sooner.
  for (int i = 0; i < kStartUpLimit / kFrame && !m_Session->InGameScene(); ++i) Frame();
  Frame();  // the game scene's components have started
}

bool ScriptRunner::WalkTo(const Step& step) {
  Engine& engine = m_Session->GetEngine();
  Mover* player = engine.FindObjectOfType<Mover>();
  SceneObject* target = FindNamed(engine, step.target);
  if (!player || !target) {
    Log::Error("walkTo \"" + step.target + "\": " + (player ? "there is no such object" : "there is no player"));
    return false;
  }
  const int frames = static_cast<int>(step.seconds / kFrame);
  // The target may leave play on the way (a bundle of money is picked up as the player reaches
  // it): the walk is over then.
  Ref<SceneObject> goal = target;
  bool arrived = false;
  for (int i = 0; i < frames && !arrived; ++i) {
    if (!goal || !goal->ActiveInHierarchy()) {
      arrived = true;
      break;
    }
    glm::vec3 d = goal->GetTransform().Position() - player->GetTransform().Position();
    // Height is ignored, so a target above or below the player's level can still be reached.
    d.y = 0;
    const float distance = glm::length(d);
    // Tested before the division below, which therefore never divides by zero.
    if (distance < 0.3f) {
      arrived = true;
      break;
    }
    // Full deflection far away, easing off close by so the player does not overshoot.
    const glm::vec2 axes = glm::vec2(d.x, d.z) / distance * glm::clamp(distance, 0.4f, 1.0f);
    // The stick's length follows the distance: 1 from 5 units away, 0.5 from 0.5, and no less than
    // 0.4, so the push does not fade out before the 0.3 limit.
    Joystick::Steer(axes);
    Frame();
  }
  Joystick::ReleaseSteer();
  // Gives the player up to 120 frames, 2 s, to come to rest, so that the next step does not begin
  // with leftover motion. This happens after a failed walk too.
  for (int i = 0; i < 120 && !player->IsStandingStill(); ++i) Frame();
  if (!arrived) Log::Error("walkTo \"" + step.target + "\": not reached within " + std::to_string(step.seconds) + " s");
  return arrived;
}

bool ScriptRunner::Tap(const Step& step) {
  Engine& engine = m_Session->GetEngine();
  SceneObject* o = FindNamed(engine, step.target);
  // The button may sit on the object or below it. A missing object and one without a button both
  // go on to the row lookup, where "Receptionist" becomes "ReceptionistRow".
  Button* button = o ? o->GetComponentInChildren<Button>() : nullptr;
  // A worker's name presses its row of the upgrade panel.
  if (!button)
    if (SceneObject* row = FindNamed(engine, step.target + "Row")) button = row->GetComponentInChildren<Button>();
  if (!button) {
    Log::Error("tap \"" + step.target + "\": there is no button by that name");
    return false;
  }
  button->Press();
  // One frame lets the game act on the press before the next step.
  Frame();
  return true;
}

bool ScriptRunner::ActOnAd(const Step& step) {
  AdSdk& sdk = AdSdk::Get();
  if (!sdk.CurrentShow()) {
    Log::Error("ad \"" + step.target + "\": no advertisement is on screen");
    return false;
  }
  // Parse lets through only "watch" and "close", so the other branch is always a close.
  if (step.target == "watch") {
    sdk.Watch();
  } else if (!sdk.Close()) {
    Log::Error("ad \"close\": the ad has no close button yet (" + std::to_string(sdk.Settings().interstitialCloseAfter) +
               " s after it appears)");
    return false;
  }
  Frame();  // the ad's notices arrive
  return true;
}

// Needs a started session. This is more than a read: it empties the collected log, so a message
// appears in one dump only.
Json ScriptRunner::Dump(const std::string& label) {
  Engine& engine = m_Session->GetEngine();
  Json d = Json::object();
  if (!label.empty()) d["label"] = label;
  d["gameTime"] = Time::GameTime();
  auto* wallet = engine.FindObjectOfType<SaveProgression>();
  d["wallet"] = wallet ? wallet->ReturnMoney() : 0;
  d["level"] = GameManager::m_HowMuchObjectUnlocked;
  auto* controller = engine.FindObjectOfType<PlayerController>();
  // Without a controller there is nothing to steer, so the controls count as locked.
  d["controlsLocked"] = controller ? controller->IsMovementLocked() : true;
  if (auto* mover = engine.FindObjectOfType<Mover>()) {
    const glm::vec3 p = mover->GetTransform().Position();
    d["player"] = {{"position", {p.x, p.y, p.z}}, {"run", mover->ReturnRunAnimationTransitionFloat()}};
  }
  for (auto& [name, section] : Sections()) d[name] = section(engine);
  d["log"] = m_LogSinceDump;
  m_LogSinceDump.clear();
  return d;
}

int ScriptRunner::Run(const std::vector<Step>& steps) {
  // Subscribed before the game starts, so the first dump also carries the start-up messages.
  auto capture = Log::OnMessage.Subscribe([this](LogLevel level, const std::string& text) {
    m_LogSinceDump.push_back(std::string(Log::LevelName(level)) + ": " + text);
  });
  StartGame();
  // A failed step is counted and the script goes on; one failure or several give the same exit
  // code, 1.
  int failures = 0;
  for (const Step& s : steps) {
    if (s.action == "wait") {
      for (int i = 0; i < Frames(s.seconds); ++i) Frame();
    } else if (s.action == "stick") {
      // The stick stays deflected over all the frames of the step and must be let go afterwards,
      // or it would carry into the next one.
      Joystick::Steer({s.x, s.z});
      for (int i = 0; i < Frames(s.seconds); ++i) Frame();
      Joystick::ReleaseSteer();
    } else if (s.action == "walkTo") {
      failures += !WalkTo(s);
    } else if (s.action == "tap") {
      failures += !Tap(s);
    } else if (s.action == "restart") {
      StartGame();
    } else if (s.action == "dump") {
      m_Out << Dump(s.label).dump() << '\n';
    } else if (s.action == "ad") {
      failures += !ActOnAd(s);
    } else if (s.action == "adNetwork") {
      // Runs no frame itself; the change shows in the steps that follow.
      AdSdk::Get().SetBehaviour(s.target);
    } else if (s.action == "key") {
      // Pressed for one frame and let go, as a tap of the key in the window.
      Input::SetKey(s.key, true);
      // The key is down for this frame and up for the second, so the step takes two frames, about
      // 0.033 s.
      Frame();
      Input::BeginFrame();
      Input::SetKey(s.key, false);
      Frame();
    }
  }
  m_Out.flush();
  return failures ? 1 : 0;
}

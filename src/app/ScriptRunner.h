#pragma once
// ScriptRunner: `pumped run SCRIPT.json`, a headless scripted session. A script is a list of steps:
//
//   { "steps": [
//       { "wait": 5 },                              seconds of game time
//       { "stick": [1, 0], "seconds": 2 },          hold the stick at (x, z)
//       { "walkTo": "Gym/Reception", "timeout": 30 } walk the player there and stop
//       { "tap": "Systems/HUD/Options" },           press the button on that object (path or name)
//       { "press": "Receptionist" },                the same, for a button named in the game
//       { "restart": true },                        close the game and start it again on the same data
//                                                   ({"restart": false} is a step that does nothing)
//       { "ad": "watch" },                          play the ad on screen to its end and close it
//       { "ad": "close" },                          close the ad on screen now (once it has a close button)
//       { "adNetwork": "no fill" },                 the ad network from now on: normal, no fill,
//                                                   slow fill or display fails
//       { "dump": "after the first sale" } ] }      print one JSON snapshot (the text is its label)
//
// A script with a step it does not understand, or a key beside "steps", is refused before anything
// runs, naming the step or the key.
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/Json.h"
#include "platform/data/JsonReader.h"
#include "platform/ui/Input.h"

class Engine;
class GameSession;

class ScriptRunner {
 public:
  struct Step {
    std::string action;  // wait, stick, walkTo, tap, restart, dump, ad, adNetwork, key
    double seconds = 0;
    Key key = Key::Count;  // the key a "key" step presses
    float x = 0, z = 0;
    std::string target;
    std::string label;
    int index = 0;
  };

  // Checks a script document; on a fault returns the message naming the step.
  static std::string Parse(const Json& script, std::vector<Step>& steps);
  // The same for a script's text, read within kLimits first.
  static std::string ParseText(std::string_view text, std::vector<Step>& steps);
  // A script is a list of flat steps: a few levels of JSON deep, and a key named twice in a step
  // would keep only one of the two.
  static constexpr JsonLimits kLimits{.maxBytes = 16u << 20, .maxDepth = 16, .maxValues = 1u << 20, .refuseDuplicateKeys = true};
  // Adds a section to every dump: the name of the member and what it holds.
  using DumpSection = std::function<Json(Engine&)>;
  static void AddDumpSection(const std::string& name, DumpSection section);

  ScriptRunner(std::string dataDir, std::string levelFile, std::ostream& out);
  ~ScriptRunner();
  // Runs the steps; returns the exit code (0, or 1 when a step could not be carried out).
  int Run(const std::vector<Step>& steps);
  Json Dump(const std::string& label);

 private:
  void StartGame();
  void Frame();
  bool WalkTo(const Step& step);
  bool Tap(const Step& step);
  bool ActOnAd(const Step& step);

  std::string m_DataDir, m_Level;
  std::ostream& m_Out;
  std::unique_ptr<GameSession> m_Session;
  std::vector<std::string> m_LogSinceDump;
};

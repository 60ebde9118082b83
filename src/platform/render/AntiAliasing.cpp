/*
 * Decides how many samples a window multisamples with and words the reason. The environment
 * variable is weighed against the player's setting first, and the setting that comes out can then
 * be judged together with the GL renderer's name. Nothing is kept between calls, so the
 * environment is read afresh.
 */
#include "platform/render/AntiAliasing.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

bool IsSoftwareRenderer(const std::string& glRenderer) {
  // Lower-casing goes through unsigned char because tolower is undefined for negative values other
  // than EOF.
  std::string r = glRenderer;
  std::transform(r.begin(), r.end(), r.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader"})
    if (r.find(cpu) != std::string::npos) return true;
  return false;
}

AntiAliasingChoice ChooseAntiAliasing(AntiAliasing setting, const std::string& glRenderer, int samples) {
  const std::string msaa = std::to_string(samples) + "x MSAA";
  switch (setting) {
    case AntiAliasing::On: return {samples, msaa + " (the setting asks for it)"};
    case AntiAliasing::Off: return {0, "off (the setting asks for it)"};
    case AntiAliasing::Auto: break;
  }
  // Only Auto gets here, so On keeps its sample count even under a software renderer.
  if (samples <= 0) return {0, "off"};
  if (IsSoftwareRenderer(glRenderer)) return {0, "off (software renderer)"};
  return {samples, msaa + " (hardware GPU)"};
}

bool AntiAliasingFromEnvironment(AntiAliasing& setting, std::string& error) {
  setting = AntiAliasing::Auto;
  const char* v = std::getenv("PUMPED_ANTIALIASING");
  if (!v || !*v) return true;
  const std::string value = v;
  if (value == "auto") return true;
  if (value == "on" || value == "msaa") {
    setting = AntiAliasing::On;
    return true;
  }
  if (value == "off") {
    setting = AntiAliasing::Off;
    return true;
  }
  error = "PUMPED_ANTIALIASING is \"" + value + "\"; it takes on, off or auto";
  return false;
}

AntiAliasing AntiAliasingToOpenWith(AntiAliasing player, std::string& warning) {
  warning.clear();
  const char* held = std::getenv("PUMPED_ANTIALIASING");
  if (!held || !*held) return player;
  AntiAliasing fromEnvironment = AntiAliasing::Auto;
  // A named value wins, even auto; otherwise the call has left its error in warning, which the
  // next line extends.
  if (AntiAliasingFromEnvironment(fromEnvironment, warning)) return fromEnvironment;
  warning += "; taking the game's setting";
  return player;
}

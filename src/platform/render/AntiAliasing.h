#pragma once
// Anti-aliasing: 4x multisampling costs a hardware GPU next to nothing, but a software renderer
// (llvmpipe, softpipe) shades every sample on the CPU: there it is most of the frame's work and
// some 30 MB of memory. Auto takes it where the GL renderer is a hardware GPU and leaves it off
// under a software one; On and Off hold whatever the renderer is ($PUMPED_ANTIALIASING=on|off|auto).
#include <string>

enum class AntiAliasing { Auto, On, Off };

// What a window does about anti-aliasing: the samples it asks for and why, in a few words.
struct AntiAliasingChoice {
  int samples = 0;
  std::string reason;
};

// Whether a GL renderer string names a renderer that shades on the CPU.
bool IsSoftwareRenderer(const std::string& glRenderer);
// The choice for a renderer under a setting (samples: what multisampling asks for when taken).
AntiAliasingChoice ChooseAntiAliasing(AntiAliasing setting, const std::string& glRenderer, int samples);
// The setting $PUMPED_ANTIALIASING asks for (Auto when unset); false, with the error, for a value
// it does not name.
bool AntiAliasingFromEnvironment(AntiAliasing& setting, std::string& error);
// The setting a window opens with: the player's (the options window's, as saved), unless
// $PUMPED_ANTIALIASING names one, which holds whatever the player chose. A value it does not name is
// said in `warning` and the player's setting stands.
AntiAliasing AntiAliasingToOpenWith(AntiAliasing player, std::string& warning);

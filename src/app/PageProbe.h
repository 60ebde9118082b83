#pragma once
// PageProbe: what a page's test (or its developer console) may ask of the running game: the game
// time, the wallet, the level and where the player stands, as one JSON text. The browser build
// exports it as pumped_probe(); on the desktop the scripted runs' dumps say the same.
class Engine;

namespace PageProbe {
void Attach(Engine* engine);  // the game the probe reads; null detaches
}

extern "C" const char* pumped_probe();

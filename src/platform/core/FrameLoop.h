#pragma once
// FrameLoop: calls a frame step until it says stop. On the desktop Run loops here and sleeps
// between frames as long as the step asks; in a browser the page calls the step once per animation
// frame and Run returns at once, so everything the step uses must outlive the call (the heap).
#include <functional>

namespace FrameLoop {

// True where Run returns at once and the page steps the frames from then on (the browser build).
bool StepsFromThePage();

// `step` runs one frame and returns false once the run is over; `secondsToWait` says how long to
// rest before the next frame (the desktop's pacing; the browser paces itself to the display).
void Run(std::function<bool()> step, std::function<double()> secondsToWait);

// Files of the data folder changed (a save committed): in a browser they are written to its storage
// after the frame; on the desktop the file system keeps them already.
void FilesChanged();

}  // namespace FrameLoop

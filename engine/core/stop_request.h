#pragma once
// A stop asked for from outside the frame loop (SIGINT, SIGTERM). The frame
// loop ends at the next frame; long loads (navmesh builds) check it between
// steps and give up, so a signal never waits for a level to finish loading.

namespace cv {

// Safe to call from a signal handler.
void RequestStop();
bool StopRequested();
// For tests and tools that go on after a stop.
void ClearStopRequest();

}  // namespace cv

#include "engine/prefs/prefs_system.h"

#include "engine/prefs/prefs.h"

namespace cv {

namespace {
// A full disk or a locked file must not stop the game: the writes stay queued
// and the next frame retries (without waiting on the lock).
void FlushQuietly() {
    (void)Prefs::TrySave();
}
}  // namespace

PrefsSystem::~PrefsSystem() {
    FlushQuietly();
}
void PrefsSystem::OnEndFrame() {
    FlushQuietly();
}
void PrefsSystem::OnSceneUnload() {
    FlushQuietly();
}

}  // namespace cv

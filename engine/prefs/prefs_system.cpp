#include "engine/prefs/prefs_system.h"

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"

namespace cv {

namespace {
// A full disk or a locked file must not stop the game: the writes stay queued
// and the next frame retries. Reported once until a flush succeeds again.
bool g_failing = false;

void FlushQuietly() {
    try {
        Prefs::Save();
        g_failing = false;
    } catch (const PrefsError& e) {
        if (!g_failing) Log::Warn("preferences not saved, retrying each frame: {}", e.what());
        g_failing = true;
    }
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

/*
 * Keeps one shared list of enabled listeners, newest last, and Current reads the ears from that
 * last entry.
 */
#include "engine/audio/audio_listener.h"

#include <algorithm>
#include <vector>

#include "engine/core/transform.h"

namespace cv {

CV_REGISTER(AudioListener, r) {}

namespace {
std::vector<AudioListener*>& listening() {  // in the order they were enabled
    static std::vector<AudioListener*> v;
    return v;
}
}  // namespace

AudioListener::~AudioListener() {
    // Without this, a listener destroyed while still listed would leave a dangling pointer.
    std::erase(listening(), this);
}

std::optional<AudioEars> AudioListener::Current() {
    if (listening().empty()) return std::nullopt;
    const Transform* t = listening().back()->transform();
    return AudioEars{t->position(), t->right()};
}

void AudioListener::OnEnable() {
    // A listener already listed moves to the end and is not listed twice.
    std::erase(listening(), this);
    listening().push_back(this);
}

void AudioListener::OnDisable() {
    std::erase(listening(), this);
}

}  // namespace cv

/*
 * Drives the audio and video clocks once per frame and gathers the sound into one buffer. Each
 * frame sizes a stereo buffer from real time, lets the active sources add their voices, moves the
 * video players on, then folds to mono if needed, limits the level and submits. With a backend
 * that wants no samples the clocks still run and nothing is mixed.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/video_player.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace cv {

AudioSystem::AudioSystem() : backend_(std::make_unique<SilentAudioBackend>()) {}

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<SilentAudioBackend>()) {}

AudioSystem::~AudioSystem() {
    AudioSource::SetDefaultOutput(nullptr, "");  // set for this world's run only
}

bool AudioSystem::OpenDevice() {
    // A backend that already takes samples is kept, so a second call opens no second device.
    if (backend_->wantsSamples()) return true;
    std::string why;
    if (auto b = OpenSdlAudioBackend(&why)) {
        backend_ = std::move(b);
        Log::Info("audio: {} at {} Hz", backend_->name(), backend_->sampleRate());
        return true;
    }
    Log::Info("audio: no sound device ({}); running silent", why);
    return false;
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
    // The leftover fraction was counted at the old backend's rate.
    carry_ = 0;
}

void AudioSystem::OnInput() {
    Advance(Time::deltaTime(), Time::unscaledDeltaTime());
}

void AudioSystem::Advance(double gameDt, double realDt) {
    float* out = nullptr;
    int n = 0;
    if (backend_->wantsSamples() && realDt > 0) {
        // At 44100 Hz a frame of 0.0167 s is 736.47 samples: 736 go out and 0.47 carries over, so
        // rounding down does not add up over time.
        double frames = realDt * backend_->sampleRate() + carry_;
        n = static_cast<int>(frames);
        carry_ = frames - n;
        mix_.assign(static_cast<size_t>(n) * 2, 0.0f);
        out = mix_.data();
    }
    const std::optional<AudioEars> ears = AudioListener::Current();
    // Walk copies of the lists: advancing touches no activation today, but a
    // copy keeps the walk safe if it ever does.
    std::vector<AudioSource*> sources = AudioSource::Active();
    for (AudioSource* s : sources) s->Advance(gameDt, realDt, out, n, ears);
    std::vector<VideoPlayer*> videos = VideoPlayer::Active();
    for (VideoPlayer* v : videos) v->Advance(gameDt);
    if (out && n > 0) {
        // Works in place because the write at i never gets ahead of the reads at 2i and 2i + 1.
        if (backend_->channels() == 1)  // both ears into one
            for (int i = 0; i < n; ++i) mix_[i] = 0.5f * (mix_[2 * i] + mix_[2 * i + 1]);
        mix_.resize(static_cast<size_t>(n) * (backend_->channels() == 1 ? 1 : 2));
        // Voices simply add up: two at 0.8 reach 1.6 and are cut to 1.
        for (float& s : mix_) s = std::clamp(s, -1.0f, 1.0f);
        backend_->Submit(mix_.data(), n);
    }
}

}  // namespace cv

/*
 * Keeps a voice's position in its clip and resamples clips into a stereo buffer. PlaybackClock
 * only does arithmetic on seconds; MixVoice reads from a given start and moves no clock, so the
 * caller mixes first and advances after.
 */
#include "engine/audio/playback.h"

#include <cmath>

#include "engine/audio/audio_clip.h"

namespace cv {

void PlaybackClock::Play(double length, bool loop, double from) {
    length_ = length;
    loop_ = loop;
    // Written as a negation so that NaN also counts as no length.
    if (!(length > 0)) {
        Stop();
        return;
    }
    state_ = State::Playing;
    time_ = 0;
    SetTime(from);
}

void PlaybackClock::Stop() {
    state_ = State::Stopped;
    time_ = 0;
}

void PlaybackClock::Pause() {
    if (state_ == State::Playing) state_ = State::Paused;
}

void PlaybackClock::UnPause() {
    if (state_ == State::Paused) state_ = State::Playing;
}

void PlaybackClock::SetTime(double t) {
    if (!std::isfinite(t) || t < 0) t = 0;
    // With a length of 2, seeking to 5 gives 1 when looping and 2 otherwise.
    if (length_ > 0 && t >= length_) t = loop_ ? std::fmod(t, length_) : length_;
    time_ = t;
}

void PlaybackClock::Advance(double dt) {
    if (state_ != State::Playing || !(dt > 0)) return;
    time_ += dt;
    if (time_ < length_) return;
    // fmod keeps the overshoot: 1.9 + 0.3 in a 2 s loop lands on 0.2.
    if (loop_)
        time_ = std::fmod(time_, length_);
    else
        Stop();
}

void MixVoice(const AudioClip& clip, double from, double gameSeconds, bool loop, float left,
              float right, float* out, int n) {
    if (n <= 0 || !(left > 0 || right > 0) || !(gameSeconds > 0)) return;
    const double length = clip.length();
    // At half speed, 0.01 s of clip is spread over the 882 frames that fill 0.02 s at 44100 Hz, an
    // octave lower.
    const double step = gameSeconds / n;
    for (int i = 0; i < n; ++i) {
        double t = from + step * i;
        if (t >= length) {
            if (!loop) break;
            t = std::fmod(t, length);
        }
        const float x = clip.SampleAt(t);
        out[2 * i] += x * left;
        out[2 * i + 1] += x * right;
    }
}

}  // namespace cv

/*
 * Turns a component's clip and its one-shots into samples, one frame at a time. Starting a voice
 * only sets a clock; Advance later mixes the span that clock covers and then moves it on, so
 * timing does not depend on a sound device. Enabled sources sit in one shared list that
 * AudioSystem walks, and a static default mixer serves sources that name none. A clip swapped
 * during play is noticed by comparing it with the one the clock was started with.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace cv {

CV_REGISTER(AudioSource, r) {
    r.Field("clip", &AudioSource::clip);
    r.Field("volume", &AudioSource::volume);
    r.Field("loop", &AudioSource::loop);
    r.Field("playOnAwake", &AudioSource::playOnAwake);
    r.Field("mute", &AudioSource::mute);
    r.Field("ignoreTimeScale", &AudioSource::ignoreTimeScale);
    r.Field("outputMixer", &AudioSource::outputMixer);
    r.Field("outputGroup", &AudioSource::outputGroup);
    r.Field("spatial", &AudioSource::spatial);
    r.Field("minDistance", &AudioSource::minDistance);
    r.Field("maxDistance", &AudioSource::maxDistance);
    r.Field("rolloff", &AudioSource::rolloff);
    r.Op("Play", &AudioSource::Play);
    r.Op("Stop", &AudioSource::Stop);
    r.Op("Pause", &AudioSource::Pause);
    r.Op("UnPause", &AudioSource::UnPause);
}

namespace {
constexpr size_t kMaxOneShots = 16;  // per source; the oldest gives way
// Built on the first call, so it exists however early a source asks for it.
std::vector<AudioSource*>& active() {
    static std::vector<AudioSource*> v;
    return v;
}
uint64_t next_serial = 0;
}  // namespace

AudioSource::AudioSource() : serial_(++next_serial) {}

AudioSource::~AudioSource() {
    std::erase(active(), this);
}

const std::vector<AudioSource*>& AudioSource::Active() {
    return active();
}

// Keeps the list sorted by serial: with serials 1 and 3 listed, enabling 2 inserts it before 3.
// The second search keeps a source from being listed twice.
void AudioSource::OnEnable() {
    auto& v = active();
    auto at =
        std::find_if(v.begin(), v.end(), [&](AudioSource* s) { return s->serial_ > serial_; });
    if (std::find(v.begin(), v.end(), this) == v.end()) v.insert(at, this);
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
    std::erase(active(), this);
}

void AudioSource::Play() {
    if (!clip) return;
    if (!isActiveAndEnabled()) {
        Log::WarnOnce("audio-inactive:" + name(),
                      "AudioSource on '" + name() + "' is not active and enabled; Play ignored");
        return;
    }
    // Remembers which clip the clock is timing, so that a later change of clip can be detected.
    // One-shots are left running.
    playing_ = clip;
    main_.Play(clip->length(), loop);
}

void AudioSource::Stop() {
    main_.Stop();
    playing_.reset();
    shots_.clear();
}

void AudioSource::Pause() {
    main_.Pause();
    for (Shot& s : shots_) s.clock.Pause();
}

void AudioSource::UnPause() {
    main_.UnPause();
    for (Shot& s : shots_) s.clock.UnPause();
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
    if (!oneShot || !isActiveAndEnabled()) return;
    // One-shots sit in start order, so the front is the oldest; a 17th evicts it.
    if (shots_.size() >= kMaxOneShots) shots_.erase(shots_.begin());
    Shot s{std::move(oneShot), {}, std::max(0.0f, volumeScale), std::nullopt};
    s.clock.Play(s.clip->length(), false);
    shots_.push_back(std::move(s));
}

void AudioSource::PlayOneShotAt(std::shared_ptr<const AudioClip> oneShot, Vec3 at,
                                float volumeScale) {
    // PlayOneShot returns without adding anything on these same conditions. Checking first ensures
    // that back() below is the new shot, not an older one or an empty list.
    if (!oneShot || !isActiveAndEnabled()) return;
    PlayOneShot(std::move(oneShot), volumeScale);
    shots_.back().at = at;
}

bool AudioSource::isPlaying() const {
    if (MainLive() && main_.isPlaying()) return true;
    for (const Shot& s : shots_)
        if (s.clock.isPlaying()) return true;
    return false;
}

std::vector<std::string> AudioSource::Sounding() const {
    std::vector<std::string> out;
    if (MainLive() && main_.isPlaying()) out.push_back(playing_->path());
    for (const Shot& s : shots_)
        if (s.clock.isPlaying()) out.push_back(s.clip->path());
    return out;
}

float AudioSource::gain() const {
    if (mute) return 0.0f;
    float g = Clamp01(volume);
    // A volume of 0.5 through a group at 0.8 gives 0.4. Only the default route swaps an empty
    // group name for the default group.
    if (outputMixer)
        g *= outputMixer->GroupGain(outputGroup);
    else if (defaultMixer_)
        g *= defaultMixer_->GroupGain(outputGroup.empty() ? defaultGroup_ : outputGroup);
    return g;
}

StereoGain AudioSource::EarGains(const std::optional<AudioEars>& ears,
                                 std::optional<Vec3> at) const {
    if (!ears || (!spatial && !at)) return {};
    return Spatialize(at ? *at : transform()->position(), *ears, minDistance, maxDistance, rolloff);
}

void AudioSource::SetDefaultOutput(std::shared_ptr<AudioMixer> mixer, std::string group) {
    defaultMixer_ = std::move(mixer);
    defaultGroup_ = std::move(group);
}

void AudioSource::Advance(double gameDt, double realDt, float* out, int n,
                          const std::optional<AudioEars>& ears) {
    double dt = ignoreTimeScale ? realDt : gameDt;
    // Catches a paused clip as well. One-shots hold their own clips and play on.
    if (main_.state() != PlaybackClock::State::Stopped && playing_ != clip) {
        main_.Stop();
        playing_.reset();
    }
    main_.SetLoop(loop);
    float g = out ? gain() : 0.0f;
    if (main_.isPlaying()) {
        // Mixed before the clock moves, since time() must be where this frame's sound begins.
        if (g > 0) {
            const StereoGain e = EarGains(ears);
            MixVoice(*playing_, main_.time(), dt, loop, g * e.left, g * e.right, out, n);
        }
        main_.Advance(dt);
        if (!main_.isPlaying() && main_.state() == PlaybackClock::State::Stopped) playing_.reset();
    }
    for (Shot& s : shots_) {
        // Paused shots are skipped but stay listed, as only stopped ones are erased below.
        if (!s.clock.isPlaying()) continue;
        if (g > 0) {
            const StereoGain e = EarGains(ears, s.at);
            const float v = g * s.scale;
            MixVoice(*s.clip, s.clock.time(), dt, false, v * e.left, v * e.right, out, n);
        }
        s.clock.Advance(dt);
    }
    std::erase_if(shots_,
                  [](const Shot& s) { return s.clock.state() == PlaybackClock::State::Stopped; });
}

}  // namespace cv

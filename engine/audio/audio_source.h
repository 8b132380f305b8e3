#pragma once
// Plays clips. Its clock runs on game time (the time scale stretches it, a
// paused game freezes it) unless ignoreTimeScale is set; the AudioSystem
// advances it once per frame, before the frame calls.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/playback.h"
#include "engine/audio/spatial.h"
#include "engine/core/component.h"

namespace cv {

class AudioSource : public Component {
    CV_COMPONENT(AudioSource)
  public:
    AudioSource();
    ~AudioSource() override;

    // Changing the clip while it plays stops it.
    std::shared_ptr<const AudioClip> clip;
    float volume = 1;  // 0..1
    bool loop = false;
    bool playOnAwake = true;                  // plays each time the source is enabled
    bool mute = false;                        // the clock runs on, nothing is heard
    bool ignoreTimeScale = false;             // runs on real time, e.g. menu clicks while paused
    std::shared_ptr<AudioMixer> outputMixer;  // null: straight to the device
    std::string outputGroup;                  // a group of outputMixer; empty: its root
    // A sound of the world: heard from this object's place by the scene's
    // AudioListener, fading with distance and panned. Off: straight to both ears.
    bool spatial = false;
    float minDistance = 1;    // full volume up to here
    float maxDistance = 100;  // see AudioRolloff
    AudioRolloff rolloff = AudioRolloff::Logarithmic;

    // Where sources that name no mixer go (the game's settings choose it), so
    // one volume reaches every sound; an empty group there means `group`.
    static void SetDefaultOutput(std::shared_ptr<AudioMixer> mixer, std::string group);

    // From the start. Needs a clip and an active, enabled source.
    void Play();
    // Stops the clip and every one-shot.
    void Stop();
    void Pause();
    void UnPause();
    // Another voice over whatever plays; it does not loop and does not change
    // the clip. Counts towards isPlaying while it sounds.
    void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1);
    // A one-shot heard from `at` in the world with this source's distance
    // settings, whether or not the source itself is spatial or stays there.
    void PlayOneShotAt(std::shared_ptr<const AudioClip> oneShot, Vec3 at, float volumeScale = 1);

    // The clip (not paused) or any one-shot is sounding.
    bool isPlaying() const;
    // Seconds into the clip.
    double time() const { return main_.time(); }
    void SetTime(double seconds) { main_.SetTime(seconds); }
    int oneShotCount() const { return static_cast<int>(shots_.size()); }
    // Resource paths of what sounds now: the clip first, then the one-shots, oldest first.
    std::vector<std::string> Sounding() const;
    // volume x the mixer group's gain; 0 when muted.
    float gain() const;
    // What each ear hears of a voice at `at` (this source's place when not given):
    // 1 and 1 for a source that is not spatial, or with no ears.
    StereoGain EarGains(const std::optional<AudioEars>& ears,
                        std::optional<Vec3> at = std::nullopt) const;

    // Enabled sources, in creation order.
    static const std::vector<AudioSource*>& Active();
    // Moves the clocks on by one frame and, when `out` is given, adds what was
    // heard during it (n stereo frames of real time, left and right
    // interleaved) into `out`, as heard by `ears`.
    void Advance(double gameDt, double realDt, float* out, int n,
                 const std::optional<AudioEars>& ears = std::nullopt);

    void OnEnable() override;
    void OnDisable() override;

  private:
    struct Shot {
        std::shared_ptr<const AudioClip> clip;
        PlaybackClock clock;
        float scale = 1;
        std::optional<Vec3> at;  // heard from there, not from the source
    };
    bool MainLive() const {
        return main_.state() != PlaybackClock::State::Stopped && playing_ == clip;
    }

    static inline std::shared_ptr<AudioMixer> defaultMixer_;
    static inline std::string defaultGroup_;

    PlaybackClock main_;
    std::shared_ptr<const AudioClip> playing_;  // the clip main_ was started with
    std::vector<Shot> shots_;
    uint64_t serial_;
};

}  // namespace cv

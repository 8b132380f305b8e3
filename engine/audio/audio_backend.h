#pragma once
// Where mixed sound goes. The silent backend drops it (headless runs, tests,
// machines without a device); the SDL backend queues it to the sound device.
// Either way the playback clocks run the same.

#include <memory>
#include <string>

namespace cv {

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    // False: skip mixing altogether (nobody would hear it).
    virtual bool wantsSamples() const = 0;
    virtual int sampleRate() const = 0;
    // 1 (mono) or 2 (stereo, left then right in each frame).
    virtual int channels() const { return 1; }
    // n frames of channels() samples each, in -1..1, for the next stretch of real time.
    virtual void Submit(const float* samples, int n) = 0;
    // Seconds of sound queued but not yet heard.
    virtual double queuedSeconds() const { return 0; }
};

class SilentAudioBackend : public AudioBackend {
  public:
    const char* name() const override { return "silent"; }
    bool wantsSamples() const override { return false; }
    int sampleRate() const override { return 22050; }
    void Submit(const float*, int) override {}
};

// Opens the default sound device through SDL. Null when SDL has no audio driver
// or no device can be opened; `why` then says what failed.
std::unique_ptr<AudioBackend> OpenSdlAudioBackend(std::string* why = nullptr);

}  // namespace cv

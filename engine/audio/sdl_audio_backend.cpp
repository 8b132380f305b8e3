// The SDL sound device. SDL stays inside this file.

#include <SDL.h>

#include "engine/audio/audio_backend.h"

namespace cv {

namespace {

// More than this queued means frames run ahead of real time (a fixed-step or
// fast-forward run): new sound is dropped instead of piling up latency.
constexpr double kMaxQueuedSeconds = 0.15;

class SdlAudioBackend : public AudioBackend {
  public:
    SdlAudioBackend(SDL_AudioDeviceID dev, int rate) : dev_(dev), rate_(rate) {
        SDL_PauseAudioDevice(dev_, 0);
    }
    ~SdlAudioBackend() override {
        SDL_CloseAudioDevice(dev_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    const char* name() const override { return "sdl"; }
    bool wantsSamples() const override { return true; }
    int sampleRate() const override { return rate_; }
    int channels() const override { return 2; }
    double queuedSeconds() const override {
        return static_cast<double>(SDL_GetQueuedAudioSize(dev_)) / (sizeof(float) * 2 * rate_);
    }
    void Submit(const float* samples, int n) override {
        if (n <= 0 || queuedSeconds() > kMaxQueuedSeconds) return;
        SDL_QueueAudio(dev_, samples, static_cast<Uint32>(n * 2 * sizeof(float)));
    }

  private:
    SDL_AudioDeviceID dev_;
    int rate_;
};

}  // namespace

std::unique_ptr<AudioBackend> OpenSdlAudioBackend(std::string* why) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (why) *why = SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec want{}, got{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;  // SDL converts when the device has another layout
    want.samples = 512;
    want.callback = nullptr;  // queued from the main thread
    SDL_AudioDeviceID dev =
        SDL_OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (dev == 0) {
        if (why) *why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::make_unique<SdlAudioBackend>(dev, got.freq);
}

}  // namespace cv

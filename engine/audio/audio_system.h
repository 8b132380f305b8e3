#pragma once
// Runs the audio and video clocks: at the start of every frame each enabled
// source and video player moves on by that frame's game time (real time for
// sources that ignore the time scale), and whatever sounded is mixed and sent
// to the backend. Silent until OpenDevice() finds a sound device.

#include <memory>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/core/world.h"

namespace cv {

class AudioSystem : public WorldSystem {
  public:
    AudioSystem();
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
    ~AudioSystem() override;

    // Opens the SDL sound device; keeps the silent backend when there is none.
    // True when sound is now heard.
    bool OpenDevice();
    AudioBackend& backend() { return *backend_; }
    // Sends the sound elsewhere from now on (a capture in tests and tools); null: silence.
    void SetBackend(std::unique_ptr<AudioBackend> backend);

    void OnInput() override;
    // One frame: `gameDt` seconds of game time during `realDt` of real time.
    void Advance(double gameDt, double realDt);

  private:
    std::unique_ptr<AudioBackend> backend_;
    std::vector<float> mix_;
    double carry_ = 0;  // fractions of an output frame left over
};

}  // namespace cv

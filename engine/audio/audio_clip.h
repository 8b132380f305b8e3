#pragma once
// A sound: mono samples synthesised at load from a short recipe, so no binary
// audio is checked in. "Sound/Shot" is assets/Sound/Shot.json:
//
//   {"wave": "noise", "frequency": 1800, "length": 0.25, "volume": 0.8,
//    "envelope": {"attack": 0.002, "decay": 0.06, "sustain": 0.3, "release": 0.12},
//    "seed": 7}
//
// wave: "sine", "square", "triangle", "saw" (tones) or "noise". For tones,
// frequency is the pitch in Hz and frequencyEnd, if given, the pitch reached at
// the end (an exponential sweep). For noise, frequency is a low-pass cut-off in
// Hz (absent or 0: white noise) and seed picks the noise, so a recipe always
// gives the same samples.
//
// A tune (a music loop) lays notes, each a recipe with its start "at" in
// seconds, into a clip of its own length, cut where they run past its end:
//
//   {"length": 8, "sampleRate": 16000,
//    "parts": [{"at": 0, "wave": "triangle", "frequency": 110, "length": 0.9}, ...]}

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_json.h"
#include "engine/core/reflection.h"

namespace cv {

enum class Waveform { Sine, Square, Triangle, Saw, Noise };

struct ClipRecipe {
    Waveform wave = Waveform::Sine;
    float frequency = 440;   // Hz (noise: low-pass cut-off, 0 = none)
    float frequencyEnd = 0;  // Hz at the end of a tone; 0 = no sweep
    float length = 0.2f;     // seconds, (0, 10]
    float volume = 1;        // peak amplitude, 0..1
    float attack = 0.005f;   // seconds from silence to the peak
    float decay = 0;         // seconds from the peak down to the sustain level
    float sustain = 1;       // level held until the release, 0..1
    float release = 0.02f;   // seconds to silence, ending at `length`
    uint32_t seed = 1;
    int sampleRate = 22050;  // Hz, 8000..48000
};

class AudioClip {
  public:
    static std::shared_ptr<AudioClip> FromJson(const Json& j, const LoadContext& ctx);
    // Checks ranges like a data file would (throws LoadError naming `name`).
    static std::shared_ptr<AudioClip> Synthesize(std::string name, const ClipRecipe& recipe);

    const std::string& name() const { return name_; }
    // The resource path it was loaded from ("Sound/Shot"); the name for clips made in code.
    const std::string& path() const { return path_; }
    const ClipRecipe& recipe() const { return recipe_; }
    // Seconds of sound: samples / sample rate.
    double length() const { return static_cast<double>(data_.size()) / recipe_.sampleRate; }
    int sampleRate() const { return recipe_.sampleRate; }
    int samples() const { return static_cast<int>(data_.size()); }
    int channels() const { return 1; }
    // Samples in -1..1.
    const std::vector<float>& data() const { return data_; }
    // The sample at `seconds` from the start, linearly interpolated; 0 outside.
    float SampleAt(double seconds) const;

    // Envelope level (0..1) of a recipe at `t` seconds into the note.
    static float EnvelopeAt(const ClipRecipe& r, float t);

  private:
    std::string name_, path_;
    ClipRecipe recipe_;
    std::vector<float> data_;
};

// A clip field in data: its resource path ("Sound/Shot") or null.
template <>
struct FieldCodec<std::shared_ptr<const AudioClip>> : SharedAssetCodec<AudioClip> {};

}  // namespace cv

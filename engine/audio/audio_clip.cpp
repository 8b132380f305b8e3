/*
 * Renders recipes into mono sample buffers and reads them back at fractional positions. FromJson
 * parses with ParseRecipe, checks ranges with Validate, then has Synthesize compute each sample as
 * a wave or filtered noise, times volume, times EnvelopeAt. A tune takes that path once per note
 * and sums the results into a silent clip. Rendering state lives in locals and noise starts from
 * the recipe's seed, so loads don't affect each other.
 */
#include "engine/audio/audio_clip.h"

#include <cfloat>
#include <cmath>

#include <fmt/format.h>

#include "engine/assets/asset_json.h"
#include "engine/core/math.h"

namespace cv {

namespace {

constexpr float kMaxLength = 10.0f;  // seconds; bounds the memory a recipe can ask for

void Check(bool ok, const LoadContext& ctx, std::string_view key, const std::string& expected,
           float got) {
    if (!ok) ctx.Child(key).Fail(expected, Json(got));
}

// Every range in one place, for data files and recipes made in code alike.
void Validate(const ClipRecipe& r, const LoadContext& ctx) {
    // Conditions state what must hold, so a NaN fails them and is rejected. The rate comes first
    // because the pitch limits derive from it.
    Check(r.sampleRate >= 8000 && r.sampleRate <= 48000, ctx, "sampleRate",
          "a sample rate from 8000 to 48000 Hz", static_cast<float>(r.sampleRate));
    Check(r.length > 0 && r.length <= kMaxLength, ctx, "length",
          fmt::format("a length above 0 and at most {} seconds", kMaxLength), r.length);
    Check(r.volume >= 0 && r.volume <= 1, ctx, "volume", "a volume from 0 to 1", r.volume);
    // The highest frequency the sample rate can represent: 22050 Hz gives 11025 Hz.
    float nyquist = r.sampleRate * 0.5f;
    if (r.wave == Waveform::Noise) {
        Check(r.frequency >= 0 && r.frequency < nyquist, ctx, "frequency",
              fmt::format("a cut-off from 0 to below {} Hz", nyquist), r.frequency);
    } else {
        Check(r.frequency >= 20 && r.frequency < nyquist, ctx, "frequency",
              fmt::format("a pitch from 20 to below {} Hz", nyquist), r.frequency);
        Check(r.frequencyEnd == 0 || (r.frequencyEnd >= 20 && r.frequencyEnd < nyquist), ctx,
              "frequencyEnd", fmt::format("0 or a pitch from 20 to below {} Hz", nyquist),
              r.frequencyEnd);
    }
    LoadContext env = ctx.Child("envelope");
    Check(r.attack >= 0 && r.attack <= r.length, env, "attack",
          "an attack from 0 to the clip's length", r.attack);
    Check(r.decay >= 0 && r.decay <= r.length, env, "decay", "a decay from 0 to the clip's length",
          r.decay);
    Check(r.sustain >= 0 && r.sustain <= 1, env, "sustain", "a sustain level from 0 to 1",
          r.sustain);
    Check(r.release >= 0 && r.release <= r.length, env, "release",
          "a release from 0 to the clip's length", r.release);
}

// SplitMix64: the noise of a recipe depends on its seed only, never on the
// game's random stream (loading a sound must not change a run).
struct Noise {
    uint64_t s;
    float Next() {
        uint64_t z = (s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        // The top 24 bits fit a float exactly. Dividing by 2^23 gives 0 to just under 2, so the
        // result can be -1 but never 1.
        return static_cast<float>(z >> 40) / static_cast<float>(1 << 23) - 1.0f;  // -1..1
    }
};

// The triangle starts at its trough: phase 0 gives -1, 0.25 gives 0, 0.5 gives 1 and 0.75 gives 0
// again. Noise yields 0 because Synthesize makes it without a phase.
float Wave(Waveform w, double phase) {  // phase in [0, 1)
    switch (w) {
        case Waveform::Sine:
            return static_cast<float>(std::sin(phase * 2.0 * 3.14159265358979323846));
        case Waveform::Square:
            return phase < 0.5 ? 1.0f : -1.0f;
        case Waveform::Triangle:
            return static_cast<float>(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
        case Waveform::Saw:
            return static_cast<float>(2.0 * phase - 1.0);
        case Waveform::Noise:
            break;
    }
    return 0.0f;
}

}  // namespace

float AudioClip::EnvelopeAt(const ClipRecipe& r, float t) {
    // The level with the release left out: a straight rise to 1, a straight fall to sustain, then
    // flat. A zero attack or decay skips its branch, so neither is divided by.
    auto held = [&](float x) {
        if (x < r.attack) return x / r.attack;
        x -= r.attack;
        if (x < r.decay) return 1.0f + (r.sustain - 1.0f) * (x / r.decay);
        return r.sustain;
    };
    if (t < 0 || t >= r.length) return 0.0f;
    // With length 0.2, attack 0.1 and release 0.15, the release begins at 0.05, where the attack
    // has reached 0.5; at 0.125 the level is down to 0.25. A zero release puts releaseAt at the
    // clip's end, so the division by it is never reached.
    float releaseAt = r.length - r.release;
    if (t < releaseAt) return held(t);
    // The release starts from wherever the note was, even mid-attack.
    return held(releaseAt) * (1.0f - (t - releaseAt) / r.release);
}

std::shared_ptr<AudioClip> AudioClip::Synthesize(std::string name, const ClipRecipe& recipe) {
    Validate(recipe, LoadContext(name));
    auto clip = std::make_shared<AudioClip>();
    clip->name_ = std::move(name);
    clip->path_ = clip->name_;
    clip->recipe_ = recipe;
    const ClipRecipe& r = recipe;
    // 0.2 s at 22050 Hz gives 4410 samples; a length that rounds to none still gets one.
    const int n = std::max(1, static_cast<int>(std::lround(r.length * r.sampleRate)));
    const double dt = 1.0 / r.sampleRate;
    clip->data_.resize(n);
    Noise noise{0x5EEDull * 0x100000001B3ull ^ r.seed};
    // One-pole low-pass for coloured noise: y += a (x - y).
    const float lowPass = r.frequency > 0
                              ? 1.0f - std::exp(-2.0f * kPi * r.frequency * static_cast<float>(dt))
                              : 1.0f;
    const bool sweep = r.wave != Waveform::Noise && r.frequencyEnd > 0;
    double phase = 0;
    float filtered = 0;
    for (int i = 0; i < n; ++i) {
        double t = i * dt;
        float s;
        if (r.wave == Waveform::Noise) {
            // A cut-off of 1800 Hz at 22050 Hz makes lowPass about 0.40, so each step goes 40% of
            // the way to the new noise value. With no cut-off it is 1 and the noise passes
            // unchanged.
            filtered += lowPass * (noise.Next() - filtered);
            s = filtered;
        } else {
            s = Wave(r.wave, phase);
            // The pitch changes by equal ratios in equal times: a sweep from 400 to 100 Hz is at
            // 200 Hz halfway.
            double f = sweep ? r.frequency * std::pow(r.frequencyEnd / r.frequency, t / r.length)
                             : r.frequency;
            // Adding up cycles step by step keeps the wave continuous while the pitch moves.
            // Dropping whole cycles keeps phase in the range Wave expects.
            phase += f * dt;
            phase -= std::floor(phase);
        }
        clip->data_[i] = Clamp(s * r.volume * EnvelopeAt(r, static_cast<float>(t)), -1.0f, 1.0f);
    }
    return clip;
}

namespace {

// One recipe object; a note of a tune also has its start, "at".
ClipRecipe ParseRecipe(const Json& j, const LoadContext& ctx, bool note = false) {
    using namespace asset_json;
    // A note can't set its own sampleRate: FromJson adds its samples to the tune's one for one, so
    // the rates must match.
    if (note)
        RequireObject(
            j, ctx,
            {"at", "wave", "frequency", "frequencyEnd", "length", "volume", "envelope", "seed"});
    else
        RequireObject(j, ctx,
                      {"wave", "frequency", "frequencyEnd", "length", "volume", "envelope", "seed",
                       "sampleRate"});
    ClipRecipe r;
    r.wave = static_cast<Waveform>(
        OneOf(j, "wave", ctx, {"sine", "square", "triangle", "saw", "noise"}, -1));
    // Types here; ranges in Validate so code-made recipes get the same checks.
    r.frequency =
        Number(j, "frequency", ctx, r.wave == Waveform::Noise ? 0.0f : -1.0f, -FLT_MAX, FLT_MAX);
    if (r.wave != Waveform::Noise && !j.contains("frequency"))
        ctx.Fail("a key \"frequency\" (the pitch of a tone in Hz)");
    r.frequencyEnd = Number(j, "frequencyEnd", ctx, 0, -FLT_MAX, FLT_MAX);
    r.length = RequiredNumber(j, "length", ctx, -FLT_MAX, FLT_MAX);
    r.volume = Number(j, "volume", ctx, r.volume, -FLT_MAX, FLT_MAX);
    r.sampleRate = Integer(j, "sampleRate", ctx, r.sampleRate, INT32_MIN, INT32_MAX);
    r.seed = static_cast<uint32_t>(Integer(j, "seed", ctx, 1, 0, INT32_MAX));
    // Fades left out default to short ones that fit the clip, so it never clicks.
    r.attack = std::min(r.attack, r.length * 0.5f);
    // Half the length each, so the two defaults never overlap: a 0.02 s clip gets a 0.005 s attack
    // and a 0.01 s release. Values from an envelope are not shortened; Validate rejects those
    // longer than the clip.
    r.release = std::min(r.release, r.length * 0.5f);
    if (auto it = j.find("envelope"); it != j.end()) {
        LoadContext e = ctx.Child("envelope");
        RequireObject(*it, e, {"attack", "decay", "sustain", "release"});
        r.attack = Number(*it, "attack", e, r.attack, -FLT_MAX, FLT_MAX);
        r.decay = Number(*it, "decay", e, r.decay, -FLT_MAX, FLT_MAX);
        r.sustain = Number(*it, "sustain", e, r.sustain, -FLT_MAX, FLT_MAX);
        r.release = Number(*it, "release", e, r.release, -FLT_MAX, FLT_MAX);
    }
    return r;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromJson(const Json& j, const LoadContext& ctx) {
    using namespace asset_json;
    if (j.is_object() && j.contains("parts")) {
        // A tune: notes (each a recipe) laid at "at" seconds into a clip of "length".
        RequireObject(j, ctx, {"parts", "length", "sampleRate"});
        ClipRecipe whole;
        whole.length = RequiredNumber(j, "length", ctx, 0.01f, 10);
        whole.sampleRate = Integer(j, "sampleRate", ctx, whole.sampleRate, 8000, 48000);
        // Zero volume renders silence of the right size to mix into. A tune's recipe() returns
        // this recipe, not its notes.
        whole.volume = 0;
        auto clip = Synthesize(StemOf(ctx), whole);
        const Json& parts = j["parts"];
        const LoadContext pc = ctx.Child("parts");
        if (!parts.is_array() || parts.empty()) pc.Fail("a list of notes", parts);
        for (size_t i = 0; i < parts.size(); ++i) {
            const LoadContext at = pc.Child(i);
            ClipRecipe r = ParseRecipe(parts[i], at, true);
            r.sampleRate = whole.sampleRate;
            const float start = Number(parts[i], "at", at, 0, 0, whole.length);
            // Checked before Synthesize repeats the check, so an error points at the note in the
            // file and not just at the clip's name.
            Validate(r, at);
            auto note = Synthesize(clip->name_, r);
            const size_t offset = static_cast<size_t>(std::lround(start * whole.sampleRate));
            for (size_t k = 0; k < note->data_.size() && offset + k < clip->data_.size(); ++k)
                clip->data_[offset + k] += note->data_[k];
        }
        // Clamped once, after the sum, so note order doesn't matter: 0.8 + 0.6 - 0.5 gives 0.9,
        // while clamping after each note would give 0.5.
        for (float& x : clip->data_) x = Clamp(x, -1.0f, 1.0f);
        clip->path_ = ResourcePathOf(ctx);
        return clip;
    }
    ClipRecipe r = ParseRecipe(j, ctx);
    Validate(r, ctx);
    auto clip = Synthesize(StemOf(ctx), r);
    clip->path_ = ResourcePathOf(ctx);
    return clip;
}

float AudioClip::SampleAt(double seconds) const {
    double x = seconds * recipe_.sampleRate;
    // The negated test also sends NaN to silence.
    if (!(x >= 0) || data_.empty()) return 0.0f;
    size_t i = static_cast<size_t>(x);
    if (i >= data_.size()) return 0.0f;
    float a = data_[i];
    // The last sample blends towards 0 instead of reading past the end.
    float b = i + 1 < data_.size() ? data_[i + 1] : 0.0f;
    return a + (b - a) * static_cast<float>(x - static_cast<double>(i));
}

}  // namespace cv

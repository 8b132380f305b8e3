// One asset kind from arbitrary bytes; CV_FUZZ_ASSET picks the kind, so each kind is
// its own target with its own corpus.
#include <cstdint>

#include "engine/animation/animator_controller.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/video_clip.h"
#include "engine/render/material.h"
#include "engine/ui/sprite.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cvfuzz::Init();
    std::optional<cv::Json> doc = cvfuzz::ReadJson(cvfuzz::Bytes(data, size));
    if (!doc) return 0;
    cv::LoadContext ctx("fuzz.json");
    try {
        (void)CV_FUZZ_ASSET::FromJson(*doc, ctx);
    } catch (const cv::LoadError&) {
    }
    return 0;
}

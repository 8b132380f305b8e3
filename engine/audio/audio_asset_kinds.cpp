// Folders of sound, mixer and video data, so cv-validate checks every file.

#include "engine/assets/asset_kinds.h"
#include "engine/assets/resources.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/video_clip.h"

namespace cv {
namespace {
const bool kSounds =
    AssetKinds::Add("Sound", [](const std::string& p) { Resources::Load<AudioClip>(p); });
const bool kMixers =
    AssetKinds::Add("Mixers", [](const std::string& p) { Resources::Load<AudioMixer>(p); });
const bool kVideos =
    AssetKinds::Add("Videos", [](const std::string& p) { Resources::Load<VideoClip>(p); });
}  // namespace
}  // namespace cv

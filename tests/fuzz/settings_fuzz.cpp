// The game's settings file and the player's settings file from arbitrary bytes: every
// section reader either takes the values or names the bad one.
#include <cstdint>

#include "engine/assets/settings.h"
#include "engine/input/input_settings.h"
#include "engine/navigation/nav_settings.h"
#include "engine/physics/physics_settings.h"
#include "engine/platform/desktop_input.h"
#include "sdk/ads/ads_settings.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

template <class F>
void Try(F f) {
    try {
        f();
    } catch (const cv::LoadError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cvfuzz::Init();
    const std::filesystem::path root = cvfuzz::ScratchDir() / "root";
    const std::filesystem::path user = cvfuzz::ScratchDir() / "user.json";
    // The game's file gets the input, the player's file too (over the bundled settings).
    cvfuzz::WriteFile(root / "settings.json", cvfuzz::Bytes(data, size));
    cvfuzz::WriteFile(user, cvfuzz::Bytes(data, size));
    cv::Resources::SetRoot(root);
    Try([] { cv::Settings::All(); });
    Try([] { cv::PhysicsSettings::FromSettings(); });
    Try([] { cv::NavMeshSettings::FromSettings(); });
    Try([] { cv::InputSettings::FromSettings(); });
    Try([] { sdk::AdsSettings::FromSettings(); });
    Try([&] { cv::DesktopBindings::Load(user); });
    cv::Resources::SetRoot(CV_DEFAULT_ASSETS);
    Try([&] { cv::DesktopBindings::Load(user); });
    return 0;
}

/*
 * Keeps one test's changes to the engine's globals from reaching the next. A static initialiser
 * adds a listener to gtest before main runs; the listener takes a snapshot as a test starts and
 * writes it back when the test ends. State with no saved value is cleared instead.
 */
#include "tests/support/test_globals.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "engine/assets/resources.h"
#include "engine/assets/scene_manager.h"
#include "engine/core/log.h"
#include "engine/platform/desktop_settings.h"
#include "engine/platform/device.h"
#include "engine/render/render_settings.h"
#include "engine/render/screen.h"
#include "engine/render/shader.h"
#include "engine/ui/canvas.h"
#include "engine/ui/gui.h"

namespace cvtest {
namespace {

// The engine's globals as a test found them.
struct EngineGlobals {
    // The member initialisers read the live globals, so constructing the struct is what takes the
    // snapshot. A global added here needs a matching line in Put.
    std::filesystem::path root = cv::Resources::root();
    int width = cv::Screen::width(), height = cv::Screen::height();
    cv::Platform platform = cv::Device::platform();
    bool headless = cv::Device::headless();
    int sleepTimeout = cv::Device::sleepTimeout();
    bool deterministicAsync = cv::SceneManager::deterministicAsync();
    float canvasScale = cv::Canvas::userScale;
    bool fog = cv::RenderSettings::fog;
    cv::Color fogColor = cv::RenderSettings::fogColor, ambient = cv::RenderSettings::ambientLight;
    float fogStart = cv::RenderSettings::fogStartDistance;
    float fogEnd = cv::RenderSettings::fogEndDistance;
    cv::LogLevel logLevel = cv::Log::MinLevel();
    cv::DesktopSettings desktop = cv::DesktopSettings::Current();

    void Put() const {
        if (cv::Resources::root() != root) cv::Resources::SetRoot(root);
        // Reset comes before the device's saved values; after them it would undo what they
        // restore.
        cv::Device::Reset();
        cv::Device::SetPlatform(platform);
        cv::Device::SetHeadless(headless);
        cv::Device::SetSleepTimeout(sleepTimeout);
        cv::Screen::SetResolution(width, height);
        cv::SceneManager::SetDeterministicAsync(deterministicAsync);
        cv::Canvas::userScale = canvasScale;
        cv::RenderSettings::fog = fog;
        cv::RenderSettings::fogColor = fogColor;
        cv::RenderSettings::ambientLight = ambient;
        cv::RenderSettings::fogStartDistance = fogStart;
        cv::RenderSettings::fogEndDistance = fogEnd;
        // Shader globals aren't in the snapshot, so a test starts without those set by the one
        // before.
        cv::Shader::ClearGlobals();
        cv::GUI::BeginFrame();
        cv::Log::SetMinLevel(logLevel);
        cv::Log::ResetOnce();
        cv::DesktopSettings::Current() = desktop;
    }
};

class GlobalsListener : public ::testing::EmptyTestEventListener {
    // Runs after the test's fixture is gone, so its worlds are too.
    void OnTestStart(const ::testing::TestInfo&) override { saved_.emplace(); }
    void OnTestEnd(const ::testing::TestInfo&) override {
        if (saved_) saved_->Put();
        saved_.reset();
    }
    // Optional, so that building the listener during static initialisation reads no engine
    // globals, whose own initialisers may not have run yet.
    std::optional<EngineGlobals> saved_;
};

// The listener list takes ownership of the object, so nothing here deletes it. The constant exists
// just to run the lambda.
[[maybe_unused]] const bool installed = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new GlobalsListener);
    // Mesa unloads its software driver when a display closes; kept loaded, the leak
    // checker can still name it (tests/lsan.supp lets the driver's own leaks pass).
    dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_LAZY | RTLD_NODELETE);
    // The result of dlopen is ignored: where that driver file is absent, the tests run without it.
    return true;
}();

}  // namespace
}  // namespace cvtest

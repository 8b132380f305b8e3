#include "game/level/ui_loding.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/platform/device.h"
#include "engine/render/material.h"
#include "engine/ui/image.h"

namespace game {

namespace {
// The loading scene's build index.
constexpr int kLoadingScene = 0;
// Load progress at which the files are read and the scene only waits to be activated.
constexpr float kReadProgress = 0.9f;
}  // namespace

CV_REGISTER(UI_Loding, r) {
    r.Field("_LoadingSlider", &UI_Loding::_LoadingSlider);
    r.Op("ShowProgressBar", &UI_Loding::ShowProgressBar);
}

int LoadingGoal(float progress) {
    if (progress >= kReadProgress) return 100;
    return static_cast<int>(std::floor(std::max(progress, 0.0f) * 100.0f));
}

int NextLoadingPercent(int now, float progress) {
    return now < LoadingGoal(progress) ? now + 1 : now;
}

void LoadThroughLoading(int buildIndex) {
    // A scene missing from the build would strand the player in the loading
    // scene: say so and stay where we are.
    if (buildIndex < 0 || buildIndex >= cv::SceneManager::sceneCountInBuildSettings()) {
        cv::Log::Error("Scene loading: build index {} is not in the build; staying in {}",
                       buildIndex, cv::SceneManager::GetActiveScene().name);
        return;
    }
    UI_Loding::SceneNum = buildIndex;
    cv::SceneManager::LoadScene(kLoadingScene);
}

void UI_Loding::Start() {
    cv::Device::SetSleepTimeout(cv::Device::kNeverSleep);
    ShowProgressBar();
}

void UI_Loding::ShowProgressBar() {
    ShowBar(1);
    if (SceneNum > 0) StartCoroutine(LoadRoutine());
}

cv::Routine UI_Loding::LoadRoutine() {
    async = cv::SceneManager::LoadSceneAsync(SceneNum);
    if (!async) {
        // Not in the build list (the scene manager said why): the game stays here.
        cv::Log::Error("loading: build index {} is not a scene of this build", SceneNum);
        co_return;
    }
    async->allowSceneActivation = false;
    while (async && !async->isDone()) co_await cv::NextFrame{};
}

void UI_Loding::Update() {
    if (!async) return;
    if (async->isDone()) {
        if (!async->error().empty()) {
            cv::Log::Error("loading: build index {} failed to load: {}", SceneNum, async->error());
            async.reset();
        }
        return;
    }
    nowProcess = NextLoadingPercent(nowProcess, async->progress());
    ShowBar(static_cast<float>(nowProcess) * 0.01f);
    if (nowProcess >= 100) async->allowSceneActivation = true;
}

void UI_Loding::ShowBar(float share) {
    cv::Image* bar = _LoadingSlider.get();
    if (!bar) return;
    // The bar's shader draws "_Loading"; the fill shows the same share on the plain UI pass.
    if (!bar->material.empty()) cv::Material::Load(bar->material)->SetFloat("_Loading", share);
    bar->fillAmount = share;
}

}  // namespace game

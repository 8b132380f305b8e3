#include "game/render/moblie_shadow.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/gl.h"
#include "engine/render/shader.h"

namespace game {

CV_REGISTER(MoblieShadow, r) {
    r.Field("shadowShader", &MoblieShadow::shadowShader);
    r.Field("f_UpdateInterval", &MoblieShadow::f_UpdateInterval);
}

void MoblieShadow::Start() {
    ShadowCamera = GetComponentInChildren<cv::Camera>();
    lightCamera = GetComponent<cv::Camera>();

    // Depth-only targets are not renderable everywhere; a colour map still holds the depth
    // written by the caster shader.
    const auto format = cv::RenderTexture::SupportsFormat(cv::RenderTextureFormat::Depth)
                            ? cv::RenderTextureFormat::Depth
                            : cv::RenderTextureFormat::ARGB32;
    ShadowTex = std::make_shared<cv::RenderTexture>(kShadowMapSize, kShadowMapSize, 0, format);
    ShadowTex->SetUseMipMap(false);
    ShadowTex->SetAnisoLevel(0);
    ShadowTex->SetFilterMode(cv::FilterMode::Bilinear);
    ShadowTex->SetWrapMode(cv::TextureWrapMode::Clamp);

    if (cv::Camera* cam = lightCamera.get()) {
        cam->targetTexture = ShadowTex;
        // Empty tag: every object in the mask is drawn with the caster shader.
        cam->SetReplacementShader(cv::Shader::Find(shadowShader), "");
    }

    f_LastInterval = cv::Time::realtimeSinceStartup();
    i_Frames = 0;
}

void MoblieShadow::Update() {
    if (cv::Camera* cam = lightCamera.get()) {
        const cv::Mat4 P = cv::GL::GetGPUProjectionMatrix(cam->projectionMatrix(), true);
        const cv::Mat4 V = cam->worldToCameraMatrix();
        matVP = P * V;  // clip space of the map; the scene shader maps it to 0..1 itself
    }
    cv::Shader::SetGlobalMatrix("_GlobalShadowMatrix", matVP);
    cv::Shader::SetGlobalTexture("_GlobalShadowMapTexture", ShadowTex);

    // Real time, so a paused game (time scale 0) keeps its measured rate.
    ++i_Frames;
    const double now = cv::Time::realtimeSinceStartup();
    if (now > f_LastInterval + f_UpdateInterval) {
        f_Fps = static_cast<float>(i_Frames / (now - f_LastInterval));
        i_Frames = 0;
        f_LastInterval = now;
    }

    // One check per slow frame until the first check swaps the mask.
    cv::Camera* shadowCam = ShadowCamera.get();
    if (shadowCam && shadowCam->cullingMask == Hlayer && f_Fps < kMinFps) StartCoroutine(Check(1));
}

// The map is no longer drawn: a scene without a shadow light must not sample a stale one.
void MoblieShadow::OnDestroy() {
    if (ShadowTex && cv::Shader::GetGlobalTexture("_GlobalShadowMapTexture") == ShadowTex)
        cv::Shader::SetGlobalTexture("_GlobalShadowMapTexture", nullptr);
}

cv::Routine MoblieShadow::Check(float t) {
    co_await cv::WaitSeconds{t};
    cv::Camera* shadowCam = ShadowCamera.get();
    if (!shadowCam) co_return;  // the camera went with its scene
    if (f_Fps < kMinFps) {
        shadowCam->cullingMask = Llayer;
        StartCoroutine(Check(5));
    } else {
        shadowCam->cullingMask = Hlayer;
    }
}

}  // namespace game

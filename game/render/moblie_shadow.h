#pragma once
// A cheap shadow map: a light camera draws the casters into a 1024 x 1024 texture that the
// scene's shaders read; below 30 frames per second part of the casters are dropped.

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "game/render/frame_rate.h"

namespace game {

class MoblieShadow : public cv::Component {
    CV_COMPONENT(MoblieShadow)
  public:
    static inline cv::Ref<cv::Camera> ShadowCamera;  // its culling mask selects the casters

    std::string shadowShader;       // replacement shader the casters are drawn with
    cv::Mat4 matVP;                 // the light's view-projection of the last frame
    float f_UpdateInterval = 0.5f;  // frame-rate measuring interval, real seconds

    static constexpr int kShadowMapSize = 1024;  // pixels, square
    static constexpr float kMinFps = 30;         // below this the cheaper caster set is used

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The last measured frame rate (0 until the first interval closes).
    float fps() const { return rate_.fps(); }

  private:
    cv::Routine Check(float t);

    cv::Ref<cv::Camera> lightCamera;
    std::shared_ptr<cv::RenderTexture> ShadowTex;
    FrameRate rate_;
    int Hlayer = (1 << 8) | (1 << 9) | (1 << 13) | (1 << 20);  // all casters
    int Llayer = (1 << 8) | (1 << 20);                         // casters at a low frame rate
};

}  // namespace game

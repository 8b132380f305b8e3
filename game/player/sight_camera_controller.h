#pragma once
// The look controller of the first-person sight view: fingers and gyroscope turn the body;
// weapon recoil kicks and shakes the view. Holds the shared look and shake settings.
//
// Angles are degrees. Pitch stays within -60..60 after the gyroscope step and within -45..45
// after a recoil step; heading is not limited. Touch look is 0.2 degrees per pixel at
// sensitivity 1.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "game/core/engine_types.h"

namespace game {

class SightCameraController : public cv::Component {
    CV_COMPONENT(SightCameraController)
  public:
    static inline cv::Vec3 shakeDir{1, 1, 1};   // recoil shake amplitude per axis
    static inline cv::Vec3 s_c_t_Time;          // recoil: x kick, y seconds left, z full duration
    static inline float _CameraShake = 0;       // hurt shake seconds left
    static inline float _CameraShakeTime = 0;   // hurt shake recovery fraction per frame
    static inline float _TouchCameraSpeed = 0;  // "_TouchCameraSpeed" + 1, set on load
    static inline float _GyroCameraSpeed = 0;   // "_GyroCameraSpeed" + 1, set on load
    static inline float _CameraSpeed = 1;       // 0.1 while zoomed in

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;

  private:
    void TouchLook();
    void GyroLook(float dt);
    void Recoil(float dt);
    // The player's local heading, degrees in 0..360.
    float PlayerHeading() const;

    float _rotationX = 0;  // pitch, degrees; negative looks up
    float _rotationY = 0;  // heading, degrees
    cv::Ref<cv::GameObject> _Player;
    cv::Ref<cv::Animator> _PlayerAni;
    cv::Vec3 _Go_base;  // gravity at the end of the previous frame; zero = not yet known
};

}  // namespace game

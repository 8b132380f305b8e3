#pragma once
// A fire button (there may be several, one named "UI_sightFire"): while held it drives the
// body's "Fire" and "Reload" from the current weapon; also the zoom toggle. The buttons share
// PointDown and _Fire_FingerId.

#include <vector>

#include "engine/core/component.h"
#include "engine/ui/pointer_events.h"
#include "game/core/engine_types.h"

namespace game {

class UI_Fire : public cv::Component, public cv::IPointerDownHandler, public cv::IPointerUpHandler {
    CV_COMPONENT(UI_Fire)
  public:
    static inline bool PointDown = false;   // a fire button is held
    static inline int _Fire_FingerId = -1;  // finger on the fire button; -1 none
    static inline bool _Sig = false;        // zoomed in (field of view 10)

    std::vector<cv::Ref<cv::GameObject>> _SigEnable;   // shown while zoomed in
    std::vector<cv::Ref<cv::GameObject>> _SigDisable;  // hidden while zoomed in
    cv::Ref<cv::GameObject> _UI_Auto_Sight;            // the view switch
    cv::Ref<cv::GameObject> _UI_Box;                   // carries the placement box

    void Update() override;
    // Pointer press and release of the button's widget.
    void OnPointerDown(const cv::PointerEventData& e) override;
    void OnPointerUp(const cv::PointerEventData& e) override;

    // Zoom in or out, bringing the sight view in first when it is off.
    void SetZoom();

  private:
    void ZoomIn();
    void ZoomOut();
};

}  // namespace game

#pragma once
// The blast of a rocket or a grenade: its own animation calls `Act` when it goes off, which
// shows the "Hit" volume (and its flash) for a moment; monsters and the player take the blast
// when that volume's contact begins.

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "game/core/engine_types.h"

namespace game {

class Blast : public cv::Component {
    CV_COMPONENT(Blast)
  public:
    cv::Ref<cv::GameObject> _Hit;  // the "Hit" volume with its flash; inactive until it goes off
    float _Time = 0.3f;            // seconds the volume stays live
    bool _Done = false;            // goes off once

    // Animation event: go off.
    void Act();

  private:
    cv::Routine Hide(float t);
};

}  // namespace game

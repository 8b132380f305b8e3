#pragma once
// One placed palisade as it stood when a stage started; continue re-creates it from this.

#include <string>

#include "engine/core/math.h"

namespace game {

struct RePutObjects {
    std::string _Name;   // object name, also its template name under "Prefabs/Puts/"
    cv::Vec3 _Position;  // world
    cv::Quat _Rotation;  // world
};

}  // namespace game

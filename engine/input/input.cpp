/*
 * Finds a touch by finger id in the shared input state and names touch phases for text.
 */
#include "engine/input/input.h"

namespace cv {

// The pointer goes into the live touch list, so don't keep it past the frame.
const Touch* Input::FindTouch(int fingerId) {
    for (const Touch& t : state_.touches)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

const char* TouchPhaseName(TouchPhase p) {
    switch (p) {
        case TouchPhase::Began:
            return "began";
        case TouchPhase::Moved:
            return "moved";
        case TouchPhase::Stationary:
            return "stationary";
        case TouchPhase::Ended:
            return "ended";
        case TouchPhase::Canceled:
            return "cancelled";
    }
    return "?";
}

}  // namespace cv

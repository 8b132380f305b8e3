#pragma once
// Pointer events sent by the EventSystem to the components of the widget under
// a touch or the mouse. A component takes an event by implementing its
// interface; the event goes to the first object, from the hit widget up
// through its parents, that has a component taking it (so a press on a
// button's label reaches the button).

#include "engine/core/math.h"

namespace cv {

class GameObject;

struct PointerEventData {
    int pointerId = -1;                  // the finger id of a touch; -1 for the left mouse button
    Vec2 position;                       // screen pixels, origin bottom left
    Vec2 delta;                          // moved since the previous frame
    Vec2 pressPosition;                  // where the press began
    GameObject* pointerPress = nullptr;  // the object that took the press
    GameObject* pointerEnter = nullptr;  // the widget under the pointer now
};

class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};

// Sent to the object that took the press, wherever the pointer is released.
class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};

// Sent on release only when the pointer is still over the object that took
// the press (not for a cancelled touch).
class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};

// Each frame a pressed pointer moves, to the object under the press that takes drags.
class IDragHandler {
  public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& e) = 0;
};

class IPointerEnterHandler {
  public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& e) = 0;
};

class IPointerExitHandler {
  public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& e) = 0;
};

}  // namespace cv

#pragma once
// A headless world with input and the UI event system on a 1280 x 720 screen,
// and builders for canvases and widgets placed by their lower-left corner.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/platform/device.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"
#include "tests/input/input_test_util.h"

namespace cvtest {

// Writes every pointer event it gets into a shared journal as "A:down".
class PointerProbe : public cv::Component,
                     public cv::IPointerDownHandler,
                     public cv::IPointerUpHandler,
                     public cv::IPointerClickHandler,
                     public cv::IDragHandler,
                     public cv::IPointerEnterHandler,
                     public cv::IPointerExitHandler {
    CV_COMPONENT(PointerProbe)
  public:
    static inline std::vector<std::string> journal;
    void OnPointerDown(const cv::PointerEventData&) override { Note("down"); }
    void OnPointerUp(const cv::PointerEventData&) override { Note("up"); }
    void OnPointerClick(const cv::PointerEventData&) override { Note("click"); }
    void OnDrag(const cv::PointerEventData&) override { Note("drag"); }
    void OnPointerEnter(const cv::PointerEventData&) override { Note("enter"); }
    void OnPointerExit(const cv::PointerEventData&) override { Note("exit"); }
    static std::string Journal() {
        std::string s;
        for (auto& j : journal) s += (s.empty() ? "" : " ") + j;
        return s;
    }

  private:
    void Note(const char* what) { journal.push_back(gameObject()->name + ":" + what); }
};

// What a settings panel does with its widgets: writes preferences.
class UiPrefProbe : public cv::Component {
    CV_COMPONENT(UiPrefProbe)
  public:
    void Write(int v);
    void Volume(float v);
    void Vibrate(bool on);
    void Name(const std::string& s);
    void Ping();
};

struct UiWorld {
    cv::World world;
    cv::InputSystem& input = world.AddSystem<cv::InputSystem>();
    cv::EventSystem& events = world.AddSystem<cv::EventSystem>();

    UiWorld() {
        cv::Device::Reset();
        PointerProbe::journal.clear();
    }
    ~UiWorld() { cv::Device::Reset(); }

    cv::GameObject* Canvas(const std::string& name, int sortingOrder = 0) {
        cv::GameObject* go = world.CreateObject(name);
        go->AddComponent<cv::Canvas>()->sortingOrder = sortingOrder;
        return go;
    }
    // A widget whose lower-left corner sits at r.x, r.y of its parent's rectangle.
    cv::GameObject* Widget(const std::string& name, cv::GameObject* parent, cv::Rect r,
                           bool image = true) {
        cv::GameObject* go = world.CreateObject(name, parent->transform());
        auto* rt = go->AddComponent<cv::RectTransform>();
        rt->SetLayout({{0, 0}, {0, 0}, {r.x, r.y}, {r.width, r.height}, {0, 0}});
        if (image) go->AddComponent<cv::Image>();
        return go;
    }
    void Script(const std::string& text) { input.AddScript(cvtest::Script(text)); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(0.02f);
    }
};

}  // namespace cvtest

/*
 * Builds a modal screen out of ordinary engine objects: a canvas root, a backdrop, a centred panel
 * and, on that panel, the title, rows and a bottom button. The constructor makes the frame;
 * AddText and AddRow then share one row counter, so rows stack downwards in call order. Each
 * addition checks the panel reference first and does nothing when it is null. Close hides the root
 * at once and leaves its destruction to the world.
 */
#include "sdk/services/overlay.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace sdk {

namespace {

// Above every game canvas.
constexpr int kSorting = 1000;
// Row n, from 0, has its top edge 120 + 76n below the panel's top. Five rows end at 488, above the
// back button, whose top edge is at 548 in the 640-high panel.
constexpr float kRowHeight = 64, kRowGap = 12, kTop = 120;
constexpr cv::Color kPanel{0.10f, 0.11f, 0.14f, 0.97f};
constexpr cv::Color kButton{0.192f, 0.216f, 0.275f, 1};
constexpr cv::Color kText{0.93f, 0.93f, 0.95f, 1};

cv::GameObject* Make(const std::string& name, cv::GameObject* parent, cv::Vec2 anchorMin,
                     cv::Vec2 anchorMax, cv::Vec2 pos, cv::Vec2 size,
                     cv::Vec2 pivot = {0.5f, 0.5f}) {
    cv::GameObject* go = cv::World::current().CreateObject(name, parent->transform());
    auto* rt = go->AddComponent<cv::RectTransform>();
    rt->SetLayout({anchorMin, anchorMax, pos, size, pivot});
    return go;
}

// The label stretches over its parent, 24 units narrower in width, which leaves 12 at either side.
cv::Text* Label(cv::GameObject* go, const std::string& text, int size, cv::TextAnchor align) {
    cv::GameObject* l = Make("Label", go, {0, 0}, {1, 1}, {0, 0}, {-24, 0});
    auto* t = l->AddComponent<cv::Text>();
    t->text = text;
    t->fontSize = size;
    t->alignment = align;
    t->color = kText;
    // Text must not take the pointer, or it would cover the button it labels.
    t->raycastTarget = false;
    return t;
}

cv::GameObject* MakeButton(const std::string& name, cv::GameObject* parent, cv::Vec2 anchor,
                           cv::Vec2 pos, cv::Vec2 size, const std::string& label,
                           std::function<void()> onClick) {
    cv::GameObject* go = Make(name, parent, anchor, anchor, pos, size);
    go->AddComponent<cv::Image>()->color = kButton;
    auto* b = go->AddComponent<cv::Button>();
    // Drops the event argument and skips an empty callback, since calling an empty std::function
    // throws.
    b->onClick.AddListener([f = std::move(onClick)](const cv::OpArg&) {
        if (f) f();
    });
    Label(go, label, 22, cv::TextAnchor::MiddleCenter);
    return go;
}

}  // namespace

Overlay::Overlay(const std::string& name, const std::string& title) {
    cv::World& w = cv::World::current();
    cv::GameObject* root = w.CreateObject(name);
    w.DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<cv::Canvas>();
    canvas->sortingOrder = kSorting;
    canvas->referenceResolution = {1280, 720};
    canvas->matchWidthOrHeight = 1;
    root->AddComponent<cv::RectTransform>();
    canvas->ApplyScreen();
    // The backdrop catches every pointer, so nothing below reacts while the screen is up.
    cv::GameObject* back = Make("Backdrop", root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    back->AddComponent<cv::Image>()->color = {0, 0, 0, 0.6f};
    cv::GameObject* panel = Make("Panel", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {900, 640});
    panel->AddComponent<cv::Image>()->color = kPanel;
    // Hangs from its top edge, covering 24 to 84 below the panel's top, clear of the first row at
    // 120.
    cv::GameObject* t = Make("Title", panel, {0, 1}, {1, 1}, {0, -24}, {0, 60}, {0.5f, 1});
    Label(t, title, 34, cv::TextAnchor::MiddleCenter);
    root_ = root;
    panel_ = panel;
}

Overlay::~Overlay() {
    Close();
}

bool Overlay::open() const {
    return static_cast<bool>(root_);
}

void Overlay::Close() {
    // Without a world (at exit) its objects are gone already.
    if (cv::World* w = cv::World::currentOrNull())
        if (cv::GameObject* r = root_.get()) {
            // Gone at the end of the frame; a button's own click may be what closes it.
            r->SetActive(false);
            w->Destroy(r);
        }
    // Cleared even without a world, so open() turns false at once and a second Close finds nothing
    // to destroy.
    root_ = nullptr;
}

void Overlay::AddText(const std::string& text) {
    cv::GameObject* panel = panel_.get();
    if (!panel) return;
    // The old count gives the position and the new one the name: the first row is "Row1" at -120.
    float y = -(kTop + rows_++ * (kRowHeight + kRowGap));
    cv::GameObject* row = Make("Row" + std::to_string(rows_), panel, {0, 1}, {1, 1}, {0, y},
                               {-80, kRowHeight}, {0.5f, 1});
    Label(row, text, 26, cv::TextAnchor::MiddleLeft);
}

void Overlay::AddRow(const std::string& name, const std::string& label,
                     std::function<void()> onClick, const std::string& sideName,
                     const std::string& sideLabel, std::function<void()> onSide) {
    cv::GameObject* panel = panel_.get();
    if (!panel) return;
    // Buttons are placed by their centre, hence the extra half height: the first sits at -152,
    // with its top at 120 like a text row.
    float y = -(kTop + rows_++ * (kRowHeight + kRowGap)) - kRowHeight / 2;
    const bool side = !sideName.empty();
    // With a side button the main one spans -400 to 220 and the side one 240 to 400, together as
    // wide as the single 800 button.
    MakeButton(name, panel, {0.5f, 1}, {side ? -90.0f : 0.0f, y},
               {side ? 620.0f : 800.0f, kRowHeight}, label, std::move(onClick));
    if (side)
        MakeButton(sideName, panel, {0.5f, 1}, {320, y}, {160, kRowHeight}, sideLabel,
                   std::move(onSide));
}

void Overlay::SetBack(const std::string& label, std::function<void()> onClick) {
    if (cv::GameObject* panel = panel_.get())
        MakeButton("Back", panel, {0.5f, 0}, {0, 60}, {260, 64}, label, std::move(onClick));
}

}  // namespace sdk

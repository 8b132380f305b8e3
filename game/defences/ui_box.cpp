/*
 * Runs a nine-slot item bar that is a toolbar in a level and a layout editor on the bag screen.
 * _PutsPrefabs and PutButtons share slot indices, and PutObect sends each press to the mode's
 * action. In a level, TakeOut or PickUp puts one object into the shared _PutGameObject, Update
 * moves it through Drag or Hover, and Set places it or Del discards it. Money and stock change in
 * Set and PickUp, so a held object is not yet paid for. On the bag screen, PutObect empties a slot
 * and SetBox fills it.
 */
#include "game/defences/ui_box.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/navigation/nav_mesh_obstacle.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/platform/device.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/saved_keys.h"
#include "game/defences/put_object.h"
#include "game/defences/put_put.h"
#include "game/level/monster_source.h"
#include "game/player/player_controller.h"
#include "game/weapons/player_weapons.h"
#include "game/weapons/weapon.h"

namespace game {

CV_REGISTER(UI_Box, r) {
    r.Field("_UI_Bags", &UI_Box::_UI_Bags);
    r.Field("_EmptySprite", &UI_Box::_EmptySprite);
    r.Field("SourcePath", &UI_Box::SourcePath);
    r.Field("_DefaultBoxSet", &UI_Box::_DefaultBoxSet);
    r.Field("_DropDepth", &UI_Box::_DropDepth);
    r.Field("UI_WeaponSig", &UI_Box::UI_WeaponSig);
    r.Field("_UI_Reload", &UI_Box::_UI_Reload);
    r.Field("_SetDelArea", &UI_Box::_SetDelArea);
    r.Field("_PlaceSound", &UI_Box::_PlaceSound);
    r.Field("_DiscardSound", &UI_Box::_DiscardSound);
    r.Field("_TurnSound", &UI_Box::_TurnSound);
    r.Field("_RefuseSound", &UI_Box::_RefuseSound);
    r.Op("PutObect", &UI_Box::PutObect);
    r.Op("Set", &UI_Box::Set);
    r.Op("Del", &UI_Box::Del);
    r.Op("Roate", &UI_Box::Roate);
    r.Op("SetBox", &UI_Box::SetBox);
    r.Op("SavePlayerprefsBox", &UI_Box::SavePlayerprefsBox);
    r.Op("Weapon0", &UI_Box::Weapon0);
    r.Op("UsingMedical", &UI_Box::UsingMedical);
    r.Op("setSig", &UI_Box::setSig);
    r.Op("ResetWeaposAmmo", &UI_Box::ResetWeaposAmmo);
    r.Op("RefrenceBox", &UI_Box::RefrenceBox);
    r.Op("stateswich", &UI_Box::stateswich);
}

namespace {

constexpr int kSlots = 9;
constexpr float kRayLength = 200;
constexpr float kSnapDistance = 3;  // a press farther from the held object snaps it there
const cv::Color kYellow{1, 235.0f / 255, 4.0f / 255, 1};

cv::Image* ImageOf(cv::Component* c) {
    return c ? c->GetComponent<cv::Image>() : nullptr;
}

// The slot frame: the second image on the button and below it.
cv::Image* FrameOf(cv::Component* button) {
    if (!button) return nullptr;
    auto images = button->gameObject()->GetComponentsInChildren<cv::Image>(true);
    // A button with fewer than two images has no frame; Tint ignores the null.
    return images.size() > 1 ? images[1] : nullptr;
}

void Tint(cv::Image* img, cv::Color c) {
    if (img) img->color = c;
}

cv::Text* LabelOf(cv::Component* button) {
    return button ? button->gameObject()->GetComponentInChildren<cv::Text>(true) : nullptr;
}

// The stock count of a stocked item; null for the others.
int* StockOf(const std::string& name) {
    // The pointer lets callers both show the count and change it in place; null means the item is
    // limited by money alone.
    if (name == "AutoGun") return &UI_Box::AutoGunNum;
    if (name == "AutoFire") return &UI_Box::AutoFireNum;
    if (name == "ElectNet") return &UI_Box::ElectNetNum;
    return nullptr;
}

bool IsSightWeapon(const std::string& name) {
    return name == "Weapon04" || name == "Weapon07" || name == "Weapon08";
}

void ShowMoney() {
    if (cv::Text* t = MonsterSource::_UI_Moneys.get())
        t->text = "$:" + std::to_string(MonsterSource::_Money);
}

void SetActive(const cv::Ref<cv::GameObject>& g, bool on) {
    if (g) g->SetActive(on);
}

// Where a new or refused object waits: depth units below the player, or below the last known
// player position when no "Player" object is found.
cv::Vec3 UnderPlayer(float depth) {
    cv::GameObject* player = cv::GameObject::Find("Player");
    cv::Vec3 p = player ? player->transform()->position() : PlayerController::_PlayerPos;
    return p - cv::Vec3{0, depth, 0};
}

cv::Collider* RootCollider(cv::GameObject* g) {
    return g ? g->GetComponent<cv::Collider>() : nullptr;
}

// A held object carves no path away; a placed one does.
void Carve(cv::GameObject* g, bool on) {
    for (auto* o : g->GetComponentsInChildren<cv::NavMeshObstacle>(true)) o->SetEnabled(on);
}

// Clears the shared reference together with the object, so the next slot press finds nothing held.
// It may be called with nothing held.
void DestroyHeldNow() {
    if (cv::GameObject* held = UI_Box::_PutGameObject.get())
        cv::World::current().DestroyImmediate(held);
    UI_Box::_PutGameObject = nullptr;
}

bool OverWidget(int pointer) {
    cv::EventSystem* events = cv::EventSystem::current();
    return events && events->IsPointerOverGameObject(pointer);
}

bool FirstTouchBegan() {
    return cv::Input::touchCount() > 0 && cv::Input::GetTouch(0).phase == cv::TouchPhase::Began;
}

// The pointer's screen point and whether it is clear of widgets.
cv::Vec2 PointerAt() {
    if (cv::Device::isMobile() && cv::Input::touchCount() > 0)
        return cv::Input::GetTouch(0).position;
    cv::Vec3 m = cv::Input::mousePosition();
    return {m.x, m.y};
}

bool PointerClear() {
    // With no finger down there is no pointer, which counts as not clear.
    if (cv::Device::isMobile())
        return cv::Input::touchCount() > 0 && !OverWidget(cv::Input::GetTouch(0).fingerId);
    return !OverWidget(-1);
}

}  // namespace

// Judged by the parent of _UI_Bags, not by _UI_Bags itself; a missing container or parent means
// level mode.
bool UI_Box::BagMode() const {
    cv::GameObject* bags = _UI_Bags.get();
    cv::Transform* parent = bags ? bags->transform()->parent() : nullptr;
    return parent && parent->gameObject()->activeInHierarchy();
}

void UI_Box::Click() {
    if (cv::AudioSource* s = _ButtonSound.get()) s->Play();
}

// Over the click, on the same source.
void UI_Box::Sound(const cv::AssetRef<cv::AudioClip>& clip) {
    if (cv::AudioSource* s = _ButtonSound.get()) s->PlayOneShot(clip.asset);
}

// Order matters here: the stock counts, bag buttons and slot buttons must be in place before
// LoadLayout decides which bag items to show and RefrenceBox writes the slot labels.
void UI_Box::Start() {
    _ButtonSound = GetComponent<cv::AudioSource>();
    AutoFireNum = AutoFireStock();
    AutoGunNum = AutoGunStock();
    ElectNetNum = ElectNetStock();
    cv::GameObject* first = cv::GameObject::Find("UI_Box01");
    _Button0 = first ? first->GetComponent<cv::Button>() : nullptr;
    // The list is shared by the whole class, so entries from an earlier level would otherwise
    // remain in it.
    _Palisade1Transforms.clear();
    _UI_BagsButtons.clear();
    if (_UI_Bags)
        for (cv::Button* b : _UI_Bags->GetComponentsInChildren<cv::Button>(true))
            if (b->gameObject()->activeSelf() && b->gameObject() != _UI_Bags.get())
                _UI_BagsButtons.emplace_back(b);
    // -1 means no slot is chosen, and SetBox then uses the first empty one.
    _SetNum = -1;
    cv::GameObject* setDel = cv::GameObject::Find("Set_Del");
    _Set_Del = setDel;
    SetActive(_Set_Del, false);
    PutButtons = {};
    int n = 0;
    // Buttons past the ninth are ignored, and with fewer the remaining entries stay null, which
    // the users of PutButtons check for.
    for (cv::Button* b : gameObject()->GetComponentsInChildren<cv::Button>())
        if (n < kSlots) PutButtons[size_t(n++)] = b;
    LoadLayout();
    RefrenceBox();
}

void UI_Box::LoadLayout() {
    std::string set;
    if (cv::Prefs::HasKey(keys::StartPutBoxSet))
        set = cv::Prefs::GetString(keys::StartPutBoxSet);
    else
        set = _DefaultBoxSet;
    // Each name ends at its '&': "Weapon03&Empty&AutoGun&" fills slots 0 and 2 and skips slot 1.
    // Text after the last '&' is dropped, and pieces past the ninth are not read.
    if (!set.empty()) {
        size_t i = 0, from = 0;
        for (size_t amp = set.find('&'); amp != std::string::npos && i < kSlots;
             from = amp + 1, amp = set.find('&', from), ++i) {
            std::string piece = set.substr(from, amp - from);
            if (piece == "Empty") continue;
            // An item no longer owned, or no longer made, leaves its slot empty.
            cv::GameObject* tpl = cv::Prefs::HasKey(piece)
                                      ? cv::Resources::LoadTemplate(SourcePath + piece)
                                      : nullptr;
            _PutsPrefabs[i] = tpl;
        }
    }
    for (const auto& ref : _UI_BagsButtons) {
        cv::Button* b = ref.get();
        if (!b) continue;
        const std::string& name = b->gameObject()->name;
        bool owned = cv::Prefs::HasKey(name);
        bool inBox = std::any_of(_PutsPrefabs.begin(), _PutsPrefabs.end(),
                                 [&](const auto& t) { return t && t->name == name; });
        // An owned item is shown in one place at a time, either in the bag or in a slot.
        bool shown = owned && !inBox;
        if (cv::Image* img = ImageOf(b)) img->SetEnabled(shown);
        if (cv::Text* label = LabelOf(b)) {
            label->SetEnabled(shown);
            int count = owned ? cv::Prefs::GetInt(name) : 0;
            // A count is written from 2 upwards; a stored 1 leaves the label blank.
            label->text = count >= 2 ? std::to_string(count) : std::string();
        }
    }
}

// Switches the picture and label of the buttons with this item name, leaving the button objects
// themselves active.
void UI_Box::ShowBagButtons(const std::string& name, bool on) {
    for (const auto& ref : _UI_BagsButtons) {
        cv::Button* b = ref.get();
        if (!b || b->gameObject()->name != name) continue;
        if (cv::Image* img = ImageOf(b)) img->SetEnabled(on);
        if (cv::Text* label = LabelOf(b)) label->SetEnabled(on);
    }
}

void UI_Box::RefrenceBox() {
    for (int i = 0; i < kSlots; ++i) {
        cv::GameObject* tpl = _PutsPrefabs[size_t(i)].get();
        cv::Button* b = PutButtons[size_t(i)].get();
        // Empty slots are skipped, so whoever empties a slot must also reset its picture and
        // label, as PutObect does.
        if (!tpl || !b) continue;
        cv::Image* img = ImageOf(b);
        cv::Text* label = LabelOf(b);
        if (tpl->CompareTag("Weapons")) {
            if (auto* w = tpl->GetComponent<Weapon>(); w && img) img->sprite = w->_PutUI;
            if (label) label->text.clear();
        } else if (tpl->CompareTag("Puts")) {
            auto* put = tpl->GetComponent<PutObject>();
            if (!put) continue;
            if (img) img->sprite = put->_PutUI;
            std::string text = std::to_string(put->_Price);
            // A stocked item reads as price and remaining count: a price of 200 with 3 left gives
            // "200/3".
            if (int* stock = StockOf(tpl->name)) text += "/" + std::to_string(*stock);
            if (label) label->text = text;
        }
    }
    // In a level the frames mark the weapon in hand, so they are repainted on the bag screen only.
    if (!BagMode()) return;
    for (const auto& b : PutButtons) Tint(FrameOf(b.get()), cv::Color::White());
    // Green marks the slot that SetBox will fill next: the chosen one, or the first empty one when
    // none is chosen.
    if (_SetNum < 0) {
        for (int i = 0; i < kSlots; ++i)
            if (!_PutsPrefabs[size_t(i)]) {
                Tint(FrameOf(PutButtons[size_t(i)].get()), cv::Color::Green());
                break;
            }
    } else if (_SetNum < kSlots) {
        Tint(FrameOf(PutButtons[size_t(_SetNum)].get()), cv::Color::Green());
    }
}

// Refreshes what depends on money and stock while an object is held or has just been moved; weapon
// slots are not touched.
void UI_Box::RefUIBox() {
    for (int i = 0; i < kSlots; ++i) {
        cv::GameObject* tpl = _PutsPrefabs[size_t(i)].get();
        cv::Button* b = PutButtons[size_t(i)].get();
        if (!tpl || !b || !tpl->CompareTag("Puts")) continue;
        auto* put = tpl->GetComponent<PutObject>();
        if (!put) continue;
        cv::Image* img = ImageOf(b);
        Tint(img, MonsterSource::_Money < put->_Price ? cv::Color::Red() : cv::Color::White());
        if (int* stock = StockOf(tpl->name)) {
            if (cv::Text* label = LabelOf(b))
                label->text = std::to_string(put->_Price) + "/" + std::to_string(*stock);
            // Comes after the money tint because it must win: with 500 money, a price of 200 and
            // no stock left, the picture turns white and then red.
            if (*stock <= 0) Tint(img, cv::Color::Red());
        }
    }
}

void UI_Box::PutObect(int num) {
    if (num < 0 || num >= kSlots) return;
    auto& slot = _PutsPrefabs[size_t(num)];
    if (BagMode()) {
        Click();
        // The item goes back to the bag list before the slot is cleared, since its name is read
        // from the template. The emptied slot then becomes the target for SetBox.
        if (cv::GameObject* tpl = slot.get()) {
            ShowBagButtons(tpl->name, true);
            slot = nullptr;
            if (cv::Button* b = PutButtons[size_t(num)].get()) {
                if (cv::Image* img = ImageOf(b)) img->sprite = _EmptySprite;
                if (cv::Text* label = LabelOf(b)) label->text.clear();
            }
        }
        _SetNum = num;
        RefrenceBox();
        return;
    }

    cv::GameObject* tpl = slot.get();
    if (!tpl) {
        // Pressing an empty slot in a level throws away the held object; nothing is refunded
        // because nothing was paid.
        if (_PutGameObject) Sound(_DiscardSound);
        SetActive(_Set_Del, false);
        DestroyHeldNow();
        return;
    }
    if (tpl->CompareTag("Weapons")) {
        Click();
        PlayerController::_Weapon10 = tpl->name == "Weapon10" ? 0 : 1;
        if (PlayerWeapons::_FireEnable) {
            PlayerWeapons::ChangeWeap(tpl->name);
            SetActive(UI_WeaponSig, IsSightWeapon(tpl->name));
            Tint(FrameOf(_Button0.get()), cv::Color::White());
            for (const auto& b : PutButtons) Tint(FrameOf(b.get()), cv::Color::White());
            Tint(FrameOf(PutButtons[size_t(num)].get()), kYellow);
        }
        Weapon* w = PlayerWeapons::_PlayerWeapon.get();
        // Read after the change, so the flag follows the weapon now in hand: number 12 gives
        // false, 13 gives true.
        PlayerWeapons::_WeaponThrow = w && w->_WeaponNum > 12;
        return;
    }

    auto* put = tpl->GetComponent<PutObject>();
    if (!put) return;
    int* stock = StockOf(tpl->name);
    // Tested before the press is taken either as taking out or as placing, so a second press of
    // the same slot is checked again.
    if (MonsterSource::_Money < put->_Price || (stock && *stock < 1)) {
        Sound(_RefuseSound);
        return;
    }
    cv::GameObject* held = _PutGameObject.get();
    if (!held) {
        Click();
        TakeOut(tpl);
    } else if (held->name == tpl->name) {
        Set();
    } else {
        SetActive(_Set_Del, false);
        DestroyHeldNow();
        // Runs one level deep: the held object is gone by now, so the repeated call takes the new
        // item out.
        PutObect(num);
    }
}

void UI_Box::TakeOut(cv::GameObject* tpl) {
    SetActive(_Set_Del, true);
    if (cv::GameObject* bag = cv::GameObject::Find("UI_Bag")) bag->SetActive(false);
    // The two angles are a quarter turn apart, and _PutRoat carries the last orientation over to
    // the next copy.
    cv::Quat turn = cv::Quat::Euler(0, _PutRoat ? 140.0f : 50.0f, 0);
    cv::GameObject* copy = cv::Instantiate(tpl, UnderPlayer(_DropDepth), turn);
    // Drops the suffix an instance gets, because the stock lookup, the "Palisade" checks and the
    // same-item test in PutObect all compare plain names.
    copy->name = tpl->name;
    // Must be set before stateswich below, which acts on the shared reference and not on a
    // parameter.
    _PutGameObject = copy;
    _HoverFrom.reset();
    Carve(copy, false);
    stateswich(false);
}

// Chooses one of three states per frame: with the sight camera on, the buttons are hidden and the
// held object waits; with an object held, it is coloured and moved; otherwise, between stages, a
// press can pick up a placed one. The slot keys are read in all three.
void UI_Box::Update() {
    if (PlayerController::_SightCamera) {
        SetActive(_Set_Del, false);
    } else if (cv::GameObject* held = _PutGameObject.get()) {
        if (auto* probe = held->GetComponentInChildren<PutPut>())
            if (auto* r = probe->GetComponent<cv::Renderer>())
                r->material()->SetColor(probe->Putable ? cv::Color::Green() : cv::Color::Red());
        SetActive(_Set_Del, true);
        RefUIBox();
        if (cv::Camera* cam = cv::Camera::main(); cam && _Set_Del) {
            // The buttons are put back on the object each frame before being pushed inside the
            // area, so the correction does not build up from frame to frame.
            _Set_Del->transform()->SetPosition(
                cam->WorldToScreenPoint(held->transform()->position()));
            KeepSetDelInside();
        }
        // The desktop's virtual fingers (movement keys, aim) are no pointer: there the mouse is.
        bool down = cv::Device::isMobile() ? FirstTouchBegan() : cv::Input::GetMouseButton(0);
        if (down) {
            Drag();
            _HoverFrom.reset();
        } else {
            // Letting go ends the grab, so the next press measures a fresh offset.
            _SetPointDis = {};
            if (!cv::Device::isMobile()) Hover();
        }
    } else if (!MonsterSource::_GameStart) {
        bool press = cv::Device::isMobile()
                         ? FirstTouchBegan()
                         : cv::Input::GetMouseButton(2) || cv::Input::GetMouseButtonDown(0);
        cv::Camera* cam = cv::Camera::main();
        if (press && cam && PointerClear()) {
            cv::RaycastHit hit;
            if (cv::Physics::Raycast(cam->ScreenPointToRay(PointerAt()), hit, kRayLength,
                                     InputLayer, cv::QueryTriggers::Collide) &&
                hit.transform) {
                // The ray may strike a child collider, so the tag and the PutObject are looked for
                // on the root.
                cv::GameObject* root = hit.transform->root()->gameObject();
                if (root->CompareTag("Puts") && root->GetComponent<PutObject>()) PickUp(root);
            }
        }
    }

    static constexpr cv::Key kKeys[kSlots] = {cv::Key::Alpha1, cv::Key::Alpha2, cv::Key::Alpha3,
                                              cv::Key::Alpha4, cv::Key::Alpha5, cv::Key::Alpha6,
                                              cv::Key::Alpha7, cv::Key::Alpha8, cv::Key::Alpha9};
    // Digit 1 is slot 0 and digit 9 is slot 8; a key acts exactly like a press on that slot.
    for (int i = 0; i < kSlots; ++i)
        if (cv::Input::GetKeyDown(kKeys[i])) PutObect(i);
}

// The screen rect around the shown "Set_Del" buttons; false when none is shown.
bool UI_Box::SetDelBounds(cv::Rect& out) const {
    cv::GameObject* setDel = _Set_Del.get();
    if (!setDel) return false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool any = false;
    for (cv::Transform* c : setDel->transform()->children()) {
        auto* rt = c->gameObject()->GetComponent<cv::RectTransform>();
        if (!rt || !c->gameObject()->activeSelf()) continue;
        const cv::Rect r = rt->screenRect();
        // The first shown button seeds the rectangle; starting from the zeros would stretch it to
        // the screen's corner. Buttons spanning 100 to 140 and 160 to 200 give 100 to 200.
        x0 = any ? std::min(x0, r.x) : r.x;
        y0 = any ? std::min(y0, r.y) : r.y;
        x1 = any ? std::max(x1, r.x + r.width) : r.x + r.width;
        y1 = any ? std::max(y1, r.y + r.height) : r.y + r.height;
        any = true;
    }
    out = {x0, y0, x1 - x0, y1 - y0};
    return any;
}

// Moves the whole button group by the smallest shift that brings it into _SetDelArea. It does
// nothing without an area or with no button shown.
void UI_Box::KeepSetDelInside() {
    cv::GameObject* setDel = _Set_Del.get();
    cv::GameObject* areaObject = _SetDelArea.get();
    auto* area = areaObject ? areaObject->GetComponent<cv::RectTransform>() : nullptr;
    if (!setDel || !area) return;
    cv::Rect b;
    if (!SetDelBounds(b)) return;
    const float x0 = b.x, y0 = b.y, x1 = b.x + b.width, y1 = b.y + b.height;
    const cv::Rect a = area->screenRect();
    // Left and bottom win when the buttons are wider or taller than the area.
    auto shift = [](float lo, float hi, float min, float max) {
        // For an area from 0 to 1000, buttons at 950 to 1050 shift by -50 and buttons at -30 to 70
        // by +30. Buttons at 0 to 1200 would need -200, which pushes the low edge out, so the
        // shift becomes 0.
        float d = hi > max ? max - hi : 0.0f;
        return lo + d < min ? min - lo : d;
    };
    const float dx = shift(x0, x1, a.x, a.x + a.width);
    const float dy = shift(y0, y1, a.y, a.y + a.height);
    if (dx != 0 || dy != 0)
        setDel->transform()->SetPosition(setDel->transform()->position() + cv::Vec3{dx, dy, 0});
}

// Moves the held object to the ground under the pointer while keeping the point where it was
// grabbed. _SetPointDis is that grab offset, with zero standing for not taken yet. If the ray's
// first hit is not tagged "Ground", the object stays where it is.
void UI_Box::Drag() {
    cv::GameObject* held = _PutGameObject.get();
    cv::Camera* cam = cv::Camera::main();
    if (!held || !cam || !PointerClear()) return;
    cv::RaycastHit hit;
    if (!cv::Physics::Raycast(cam->ScreenPointToRay(PointerAt()), hit, kRayLength, SetputLayer) ||
        !hit.collider || !hit.collider->CompareTag("Ground"))
        return;
    const cv::Vec3 P = hit.point;
    const cv::Vec3 at = held->transform()->position();
    const float D = cv::Vec3::Distance(at, P);
    const bool unset = _SetPointDis == cv::Vec3{};
    if (cv::Device::isMobile()) {
        // A distant touch brings the object straight to the finger; a near one takes the offset
        // first, so the object does not jump.
        if (D > kSnapDistance) {
            held->transform()->SetPosition(P);
            return;
        }
        if (unset) _SetPointDis = P - at;
    } else if (D > kSnapDistance) {
        _SetPointDis = {};
    } else if (unset) {
        _SetPointDis = P - at;
    }
    // With the object at x 10 and a press at x 12 the offset is 2, so it stays at 10; when the
    // pointer reaches 12.5, it moves to 10.5. After a far press on the desktop the offset is zero
    // and it lands on the pointer.
    held->transform()->SetPosition(P - _SetPointDis);
}

// Desktop, no button held: the object follows the moving mouse over the ground on a leash as
// long as its buttons' ring. Within the ring it stays, so the pointer can reach the buttons
// that travel with it; beyond, it is pulled along so the pointer stays on the ring's edge.
void UI_Box::Hover() {
    cv::GameObject* held = _PutGameObject.get();
    cv::Camera* cam = cv::Camera::main();
    const cv::Vec2 m = PointerAt();
    // The first frame after taking out, picking up or dragging just records the mouse, and a
    // resting mouse never moves the object even if the camera turns.
    const bool moved = _HoverFrom && *_HoverFrom != m;
    _HoverFrom = m;
    if (!held || !cam || !moved || !PointerClear()) return;
    const cv::Vec3 at = cam->WorldToScreenPoint(held->transform()->position());
    cv::Rect ring;
    // With no button shown the ring shrinks to the object's own screen point, so the object
    // follows the mouse directly.
    if (!SetDelBounds(ring)) ring = {at.x, at.y, 0, 0};
    // How far the mouse lies outside the ring on each axis: for a ring from 100 to 200, a mouse at
    // 230 pulls by 30 and one at 150 by 0. The same step is then applied to the object's screen
    // point.
    const cv::Vec2 pull{m.x - std::clamp(m.x, ring.x, ring.x + ring.width),
                        m.y - std::clamp(m.y, ring.y, ring.y + ring.height)};
    if (pull.x == 0 && pull.y == 0) return;
    cv::RaycastHit hit;
    if (cv::Physics::Raycast(cam->ScreenPointToRay({at.x + pull.x, at.y + pull.y}), hit, kRayLength,
                             SetputLayer) &&
        hit.collider && hit.collider->CompareTag("Ground"))
        held->transform()->SetPosition(hit.point);
}

// Turns a placed object back into a held one and reverses the bookkeeping of Set. The full price
// is returned whatever life the object has left.
void UI_Box::PickUp(cv::GameObject* root) {
    Click();
    _PutGameObject = root;
    _HoverFrom.reset();
    auto* put = root->GetComponent<PutObject>();
    MonsterSource::_Money += put->_Price;
    if (int* stock = StockOf(root->name)) {
        *stock += 1;
        RefrenceBox();
    } else if (root->name == "Palisade") {
        if (cv::Collider* c = RootCollider(root)) c->SetEnabled(false);
    }
    auto& list = _Palisade1Transforms;
    // While held it is no longer one of the placed objects; Set adds it again.
    list.erase(std::remove(list.begin(), list.end(), cv::Ref<cv::Transform>(root->transform())),
               list.end());
    ShowMoney();
    PlayerController::_SLow = 1;
    Carve(root, false);
    stateswich(false);
    SetActive(_Set_Del, true);
    RefUIBox();
}

void UI_Box::Set() {
    cv::GameObject* held = _PutGameObject.get();
    if (!held) return;
    auto* probe = held->GetComponentInChildren<PutPut>();
    // An object without a probe counts as not placeable. A refused object stays in hand and goes
    // back below the player, with no money or stock taken.
    if (!probe || !probe->Putable) {
        Sound(_RefuseSound);
        held->transform()->SetPosition(UnderPlayer(_DropDepth));
        return;
    }
    Sound(_PlaceSound);
    // Has to run before _PutGameObject is cleared further down, or the object would keep its
    // placing look.
    stateswich(true);
    if (auto* put = held->GetComponent<PutObject>()) MonsterSource::_Money -= put->_Price;
    if (int* stock = StockOf(held->name))
        *stock -= 1;
    else if (held->name == "Palisade")
        if (cv::Collider* c = RootCollider(held)) c->SetEnabled(true);
    _Palisade1Transforms.emplace_back(held->transform());
    Carve(held, true);
    ShowMoney();
    _PutGameObject = nullptr;
    SetActive(_Set_Del, false);
    // Both refreshes follow the changes to money and stock, so colours and labels show what is
    // left after this purchase.
    RefUIBox();
    RefrenceBox();
}

// Discards the held object without a refund, as its price is either unpaid or was returned by
// PickUp.
void UI_Box::Del() {
    cv::GameObject* held = _PutGameObject.get();
    if (!held) return;
    if (held->name == "Slow01") PlayerController::_SLow = 1;
    Sound(_DiscardSound);
    DestroyHeldNow();
    SetActive(_Set_Del, false);
}

void UI_Box::Roate() {
    cv::GameObject* held = _PutGameObject.get();
    if (!held) return;
    Sound(_TurnSound);
    cv::Vec3 e = held->transform()->eulerAngles();
    held->transform()->SetEulerAngles({e.x, e.y + 90, e.z});
    // Tracks quarter turns modulo two: a copy taken out at 50 degrees and turned once stands at
    // 140, and the next copy starts there. A second turn makes the next copy start at 50 again.
    _PutRoat = !_PutRoat;
}

// True shows the intact look "A", false the placing look "W"; a missing child is skipped.
void UI_Box::stateswich(bool _B) {
    cv::GameObject* held = _PutGameObject.get();
    if (!held) return;
    if (cv::Transform* a = held->transform()->Find("A")) a->gameObject()->SetActive(_B);
    if (cv::Transform* w = held->transform()->Find("W")) w->gameObject()->SetActive(!_B);
}

// Puts an owned item from the bag into a slot, at most once per item: a name already in a slot is
// ignored.
void UI_Box::SetBox(const std::string& S) {
    if (!cv::Prefs::HasKey(S)) return;
    Click();
    for (const auto& t : _PutsPrefabs)
        if (t && t->name == S) return;
    if (_SetNum < 0) {
        auto empty = std::find_if(_PutsPrefabs.begin(), _PutsPrefabs.end(),
                                  [](const auto& t) { return !t; });
        // With every slot filled and none chosen, nothing changes and the item stays in the bag.
        if (empty == _PutsPrefabs.end()) return;
        *empty = cv::Resources::LoadTemplate(SourcePath + S);
        ShowBagButtons(S, false);
    } else {
        ShowBagButtons(S, false);
        // PutObect has already emptied the chosen slot and returned its item to the bag, so
        // nothing is lost by writing over it.
        if (_SetNum < kSlots)
            _PutsPrefabs[size_t(_SetNum)] = cv::Resources::LoadTemplate(SourcePath + S);
        _SetNum = -1;
    }
    RefrenceBox();
}

void UI_Box::SavePlayerprefsBox() {
    std::string set;
    // Writes all nine slots in the form LoadLayout reads, for example "Weapon03&Empty&" and so on.
    // The closing '&' is needed after the last name too, since the reader drops a piece without
    // one.
    for (const auto& t : _PutsPrefabs) set += (t ? t->name : std::string("Empty")) + "&";
    cv::Prefs::SetString(keys::StartPutBoxSet, set);
    for (const auto& b : PutButtons) Tint(FrameOf(b.get()), cv::Color::White());
}

// Equips the first entry of the player's weapon list, which has its own button outside the nine
// slots. While firing is disabled it does no more than click.
void UI_Box::Weapon0() {
    Click();
    if (!PlayerWeapons::_FireEnable) return;
    PlayerController::_Weapon10 = 1;
    // All weapons are hidden before the first is shown, so no other model stays visible beside it.
    for (const auto& w : PlayerWeapons::_PlayerWeapons)
        if (w) w->gameObject()->SetActive(false);
    for (const auto& b : PutButtons) Tint(FrameOf(b.get()), cv::Color::White());
    SetActive(UI_WeaponSig, false);
    Tint(FrameOf(_Button0.get()), kYellow);
    if (PlayerWeapons::_PlayerWeapons.empty()) return;
    Weapon* w = PlayerWeapons::_PlayerWeapons.front().get();
    if (!w) return;
    w->gameObject()->SetActive(true);
    PlayerWeapons::_PlayerWeapon = w;
    const std::string& n = w->gameObject()->name;
    std::pair<const char*, int*> kinds[] = {
        {keys::HitPower, &w->_HitPower}, {keys::Clips, &w->_clips}, {keys::Ammo, &w->_Ammo}};
    // A stored upgrade replaces the weapon's own number; a missing key leaves the field as it is.
    for (auto [kind, field] : kinds)
        if (cv::Prefs::HasKey(UpgradeKey(n, kind))) *field = cv::Prefs::GetInt(UpgradeKey(n, kind));
    if (cv::Animator* body = PlayerController::_Ani.get(); body && w->_PlayerAnimator)
        body->SetController(w->_PlayerAnimator);
    // 30 in the clip and 90 in reserve reads "30|90"; a negative reserve is shown as the infinity
    // sign.
    if (cv::Text* t = PlayerWeapons::_UI_Clips.get())
        t->text = std::to_string(w->_clips) + "|" +
                  (w->_Ammo < 0 ? std::string("\u221E") : std::to_string(w->_Ammo));
    PlayerWeapons::_WeaponThrow = false;
}

void UI_Box::UsingMedical() {}

// Brings the sight button in line with the weapon in hand; with no weapon it is hidden.
void UI_Box::setSig() {
    Weapon* w = PlayerWeapons::_PlayerWeapon.get();
    SetActive(UI_WeaponSig, w && IsSightWeapon(w->gameObject()->name));
}

// Refills every carried weapon and rereads its stored hit power first, so an upgrade bought
// meanwhile takes effect.
void UI_Box::ResetWeaposAmmo() {
    for (int i = 0; i < kSlots; ++i) {
        cv::GameObject* tpl = _PutsPrefabs[size_t(i)].get();
        // Slots with placeable objects keep their tint, which RefUIBox sets from money and stock.
        if (tpl && tpl->CompareTag("Weapons"))
            Tint(ImageOf(PutButtons[size_t(i)].get()), cv::Color::White());
    }
    for (const auto& ref : PlayerWeapons::_PlayerWeapons) {
        Weapon* w = ref.get();
        if (!w) continue;
        const std::string power = UpgradeKey(w->gameObject()->name, keys::HitPower);
        if (cv::Prefs::HasKey(power)) w->_HitPower = cv::Prefs::GetInt(power);
        w->Refill();
    }
    Weapon* w = PlayerWeapons::_PlayerWeapon.get();
    if (!w) return;
    if (cv::Text* t = _UI_Reload ? _UI_Reload->GetComponentInChildren<cv::Text>(true) : nullptr)
        t->text = std::to_string(w->_clips) + "|" +
                  (w->_Ammo < 0 ? std::string("\u221E") : std::to_string(w->_Ammo));
    w->gameObject()->SetActive(true);
}

}  // namespace game

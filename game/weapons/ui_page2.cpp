/*
 * Runs the upgrade page on top of the saved preferences: star and money totals, an unlock mark per
 * item, and a level per item and kind. Awake looks up the child widgets, and each enabling closes
 * the parameter page and refreshes locks and totals. SelectObject picks an item and lays out its
 * panel; SetProgram then opens or closes the page for it. A purchase goes through setWeaponprefs,
 * which charges the price, stores the level and calls SelectObject again to redraw. An enabled
 * text on an item button is what marks the item as locked.
 */
#include "game/weapons/ui_page2.h"

#include <charconv>
#include <cmath>

#include "engine/animation/animator.h"
#include "engine/assets/resources.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/video_clip.h"
#include "engine/audio/video_player.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "game/core/saved_keys.h"
#include "game/weapons/ui_parmater.h"

namespace game {

CV_REGISTER(UI_Page2, r) {
    r.Field("_AllButtons", &UI_Page2::_AllButtons);
    r.Op("RefrancePage", &UI_Page2::RefrancePage);
    r.Op("SelectObject", &UI_Page2::SelectObject);
    r.Op("SetProgram", &UI_Page2::SetProgram);
    r.Op("SetWeaponHitPower", &UI_Page2::SetWeaponHitPower);
    r.Op("SetWeaponCLipss", &UI_Page2::SetWeaponCLipss);
    r.Op("SetWeaponAmmo", &UI_Page2::SetWeaponAmmo);
    r.Op("SetWeaponTimes", &UI_Page2::SetWeaponTimes);
}

namespace {

constexpr const char* kScale = "Scale";
constexpr cv::Color kVideoTint{0.647f, 0.675f, 0.667f, 1};

// The page data holds decimal integers in these places; anything else reads as 0 (and says so
// once), so a slip in the data shows in the log instead of selling for nothing silently.
int ParseNumber(const std::string& s, const std::string& where) {
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars stops at the first character it cannot use, so "12a" yields 12 and only the end
    // check rejects it. A number too large for int is caught by ec.
    if (ec != std::errc() || end != s.data() + s.size()) {
        cv::Log::WarnOnce("UI_Page2:" + where,
                          "upgrade page: " + where + " holds '" + s + "', not a whole number");
        return 0;
    }
    return v;
}

// Positions in _AllButtons that are unlocked without a star price; reordering that list changes
// which items are free.
bool IsStarter(size_t i) {
    return i == 0 || i == 1 || i == 18 || i == 19;
}

// Counts from 0 and gives null when there are too few. Callers pass 1 for the second one found: an
// item button's frame image or a level button's price text.
template <class T>
T* Nth(cv::GameObject* go, size_t n) {
    auto all = go->GetComponentsInChildren<T>(true);
    return n < all.size() ? all[n] : nullptr;
}

// Cooldown items show the seconds left off 200.
bool ShowsCooldown(const std::string& item) {
    return item == keys::Medical || item == keys::Armoured;
}

}  // namespace

void UI_Page2::Awake() {
    cv::Transform* t = transform();
    if (cv::Transform* v = t->Find("UI_VideoPlayer")) {
        videoPlayer = v->gameObject()->GetComponent<cv::VideoPlayer>();
        rawImage = v->gameObject()->GetComponent<cv::RawImage>();
        _SetParameter = v->gameObject()->GetComponent<cv::AudioSource>();
    }
    if (cv::Transform* p = t->Find("UI_ParameterPage")) {
        UI_ParameterPage = p->gameObject();
        UI_ParameterPageAni = p->gameObject()->GetComponent<cv::Animator>();
        ParamWeapons.clear();
        for (UI_Parmater* m : p->gameObject()->GetComponentsInChildren<UI_Parmater>(false))
            ParamWeapons.emplace_back(m);
    }
    if (cv::Transform* m = t->Find("GlobleMoney"))
        _GlobeMoney = m->gameObject()->GetComponent<cv::Text>();
    if (cv::Transform* s = t->Find("GlobleStars"))
        _GlobeStars = s->gameObject()->GetComponent<cv::Text>();
    _Buttonsound = GetComponent<cv::AudioSource>();
}

bool UI_Page2::PageOpen() const {
    const cv::Animator* a = UI_ParameterPageAni.get();
    return a && a->GetBool(kScale);
}

// Open and close the page only through here: PageOpen reads the animator flag, not whether the
// object is active, and the two must agree.
void UI_Page2::SetScale(bool open) {
    if (cv::Animator* a = UI_ParameterPageAni.get()) a->SetBool(kScale, open);
    // The page shows exactly while "Scale" is set.
    if (cv::GameObject* p = UI_ParameterPage.get(); p && p->activeSelf() != open)
        p->SetActive(open);
}

void UI_Page2::OnEnable() {
    SetScale(false);
    if (cv::VideoPlayer* v = videoPlayer.get()) v->clip = nullptr;
    if (cv::RawImage* r = rawImage.get()) {
        // The tint fills the picture while there is no video; Update turns it white once a texture
        // arrives, so the video keeps its own colours.
        r->color = kVideoTint;
        r->texture = nullptr;
    }
    RefrancePage();
}

void UI_Page2::Update() {
    cv::VideoPlayer* v = videoPlayer.get();
    if (!v || !v->texture()) return;
    if (cv::RawImage* r = rawImage.get()) {
        r->color = cv::Color::White();
        r->texture = v->texture();
    }
    cv::Text* money = _GlobeMoney.get();
    const int stored = cv::Prefs::GetInt(keys::GlobleMoney);
    if (money && money->text != std::to_string(stored)) {
        int shown = 0;
        // Text that is not a number leaves shown at 0, and the count starts from there.
        std::from_chars(money->text.data(), money->text.data() + money->text.size(), shown);
        const float t = cv::Time::deltaTime();
        // Moves by the frame's share of the gap: from 1000 towards 400, a frame of 0.02 s gives
        // 988. Truncation can stall a small rise, as 100 towards 120 gives 100.4 and so 100 again;
        // SetMoney therefore writes the exact total a second later.
        money->text = std::to_string(static_cast<int>(std::trunc(shown + (stored - shown) * t)));
        StartCoroutine(SetMoney());
    }
}

void UI_Page2::RefrancePage() {
    const int stars = cv::Prefs::GetInt(keys::GlobleStars);
    for (size_t i = 0; i < _AllButtons.size(); ++i) {
        cv::Button* b = _AllButtons[i].get();
        if (!b) continue;
        cv::GameObject* go = b->gameObject();
        if (cv::Image* frame = Nth<cv::Image>(go, 1)) frame->color = cv::Color::White();
        if (IsStarter(i)) {
            cv::Prefs::SetInt(go->name, 1);
            continue;
        }
        cv::Text* label = go->GetComponentInChildren<cv::Text>(true);
        if (!label) continue;
        cv::Transform* starT = go->transform()->Find("Stars");
        cv::Image* star = starT ? starT->gameObject()->GetComponent<cv::Image>() : nullptr;
        const std::string where = "the star price of " + go->name;
        // The label's text doubles as the star price. With 5 stars, a label of 8 stays locked and
        // turns the button red, while a label of 5 unlocks below.
        if (stars < ParseNumber(label->text, where)) {
            if (cv::Image* own = b->image()) own->color = cv::Color::Red();
            label->SetEnabled(true);
            if (star) star->SetEnabled(true);
        }
        if (label->enabled() && stars >= ParseNumber(label->text, where)) {
            if (cv::Image* own = b->image()) own->color = cv::Color::White();
            b->interactable = true;
            label->SetEnabled(false);
            if (star) star->SetEnabled(false);
            cv::Prefs::SetInt(go->name, 1);
        }
    }
    for (const auto& p : ParamWeapons)
        if (UI_Parmater* m = p.get()) m->gameObject()->SetActive(false);
    if (cv::Text* t = _GlobeMoney.get())
        t->text = std::to_string(cv::Prefs::GetInt(keys::GlobleMoney));
    if (cv::Text* t = _GlobeStars.get()) t->text = std::to_string(stars);
}

// Disables every level and then opens at most one, so levels are bought in order. The buttons must
// come in ascending order of their numeric names, because the loop stops at the first one that
// reaches the stored value.
void UI_Page2::LayOut(cv::GameObject* panel, cv::Transform* kind) {
    const std::string& item = panel->name;
    std::vector<cv::Button*> levels = kind->gameObject()->GetComponentsInChildren<cv::Button>(true);
    for (cv::Button* b : levels) b->interactable = false;
    auto next = [](cv::Button* b) {
        b->interactable = true;
        if (cv::Image* img = b->image()) img->color = cv::Color::Black();
    };
    const int v = cv::Prefs::GetInt(UpgradeKey(item, kind->gameObject()->name));
    // A stored 0 counts as nothing bought: only the first level opens, and the kind's text is left
    // alone.
    if (v == 0) {
        if (!levels.empty()) next(levels.front());
        return;
    }
    // A stored 50 reads as 150 for a cooldown item and as 50 for the others.
    if (cv::Text* t = kind->gameObject()->GetComponent<cv::Text>())
        t->text = std::to_string(ShowsCooldown(item) ? 200 - v : v);
    for (size_t i = 0; i < levels.size(); ++i) {
        const int L = ParseNumber(levels[i]->gameObject()->name,
                                  "a level button of " + item + kind->gameObject()->name);
        // With buttons 10, 20 and 30 and a stored 20, the first two turn white and 30 opens. A
        // stored 15 matches no button: 10 turns white and 20 opens.
        if (L < v) {
            if (cv::Image* img = levels[i]->image()) img->color = cv::Color::White();
        } else if (L == v) {
            if (cv::Image* img = levels[i]->image()) img->color = cv::Color::White();
            // At the last level there is nothing left to open, and all the buttons stay disabled.
            if (i + 1 < levels.size()) next(levels[i + 1]);
            return;
        } else {
            next(levels[i]);
            return;
        }
    }
}

// Also serves as the redraw after a purchase, so the click sound and the video start again then
// too.
void UI_Page2::SelectObject(const std::string& S) {
    if (cv::AudioSource* a = _Buttonsound.get()) a->Play();
    for (const auto& r : _AllButtons) {
        cv::Button* b = r.get();
        if (!b) continue;
        cv::Image* frame = Nth<cv::Image>(b->gameObject(), 1);
        if (b->gameObject()->name == S) {
            _SelectButton = b;
            if (frame) frame->color = cv::Color::Yellow();
        } else if (frame) {
            frame->color = cv::Color::White();
        }
    }
    // A label still enabled means a locked item, whose parameter page must not stay open.
    if (cv::Button* sel = _SelectButton.get())
        if (cv::Text* t = sel->gameObject()->GetComponentInChildren<cv::Text>(true);
            t && t->enabled())
            SetScale(false);
    for (const auto& p : ParamWeapons) {
        UI_Parmater* m = p.get();
        if (!m) continue;
        cv::GameObject* panel = m->gameObject();
        if (panel->name != S) {
            panel->SetActive(false);
            continue;
        }
        // Purchases act on this panel, and its object's name is the item part of the saved key.
        ActiveWeaponParam = panel;
        panel->SetActive(true);
        // A kind without a child group is skipped, so a panel may offer fewer than four.
        for (const std::string& K : _WeaponPrefsSetname)
            if (cv::Transform* kind = panel->transform()->Find(K)) LayOut(panel, kind);
    }
    if (cv::VideoPlayer* v = videoPlayer.get()) {
        const std::string path = "Videos/" + S;
        // An item without a video clears the clip, so the one of the item before it does not
        // linger.
        v->clip = cv::Resources::Exists(path) ? cv::Resources::Load<cv::VideoClip>(path) : nullptr;
        if (v->clip) v->Play();
    }
}

// Toggles the page only for an unlocked item; with no selection, no label or a label still
// enabled, nothing changes.
void UI_Page2::SetProgram() {
    cv::Button* sel = _SelectButton.get();
    if (!sel) return;
    cv::Text* t = sel->gameObject()->GetComponentInChildren<cv::Text>(true);
    if (t && !t->enabled()) SetScale(!PageOpen());
}

void UI_Page2::SetWeaponHitPower(int h) {
    setWeaponprefs(keys::HitPower, h);
}

void UI_Page2::SetWeaponCLipss(int c) {
    setWeaponprefs(keys::Clips, c);
}

void UI_Page2::SetWeaponAmmo(int a) {
    setWeaponprefs(keys::Ammo, a);
}

void UI_Page2::SetWeaponTimes(int t) {
    setWeaponprefs(keys::Times, t);
}

// Buys level t of one kind for the active panel. t is both the name of the level button and the
// value stored, so it need not count 1, 2, 3. A missing panel, group, button or price text ends
// the call with no charge and no sound.
void UI_Page2::setWeaponprefs(const std::string& key, int t) {
    cv::GameObject* panel = ActiveWeaponParam.get();
    UI_Parmater* param = panel ? panel->GetComponent<UI_Parmater>() : nullptr;
    if (!param) return;
    cv::Transform* group = nullptr;
    for (const auto& s : param->_SubButton)
        if (s && s->gameObject()->name == key) {
            group = s.get();
            break;
        }
    if (!group) return;
    cv::Transform* level = group->Find(std::to_string(t));
    cv::Text* priceText = level ? Nth<cv::Text>(level->gameObject(), 1) : nullptr;
    if (!priceText) return;
    const int price = ParseNumber(
        priceText->text, "the price of " + panel->name + key + " level " + std::to_string(t));
    const int money = cv::Prefs::GetInt(keys::GlobleMoney);
    const char* sound = "Sound/UPFailed";
    // A price below zero would add money: refused like a price too high.
    if (price >= 0 && money >= price) {
        // Both values are stored before SelectObject runs, as LayOut reads the level back to open
        // the next button. With 1000 in hand and a price of 300, 700 is stored.
        cv::Prefs::SetInt(keys::GlobleMoney, money - price);
        cv::Prefs::SetInt(UpgradeKey(panel->name, key), t);
        SelectObject(panel->name);
        sound = "Sound/UPSucc";
    }
    if (cv::AudioSource* a = _SetParameter.get()) {
        if (cv::Resources::Exists(sound)) a->clip = cv::Resources::Load<cv::AudioClip>(sound);
        a->Play();
    }
    // Recorded even without an audio source, so the state dump still tells how the purchase went.
    lastSound = sound;
}

cv::Json UI_Page2::StateJson() const {
    cv::Json j = {{"selected", nullptr},
                  {"open", PageOpen()},
                  {"levels", cv::Json::object()},
                  {"lastSound", lastSound}};
    if (const cv::Button* b = _SelectButton.get()) {
        const std::string& item = b->gameObject()->name;
        j["selected"] = item;
        // A kind with no stored key is left out of "levels" instead of being reported as 0.
        for (const std::string& k : _WeaponPrefsSetname)
            if (cv::Prefs::HasKey(UpgradeKey(item, k)))
                j["levels"][k] = cv::Prefs::GetInt(UpgradeKey(item, k));
    }
    return j;
}

// Reads the total after the wait, not before, so routines started on successive frames all write
// the amount that is current when they end.
cv::Routine UI_Page2::SetMoney() {
    co_await cv::WaitSeconds{1};
    if (cv::Text* t = _GlobeMoney.get())
        t->text = std::to_string(cv::Prefs::GetInt(keys::GlobleMoney));
}

}  // namespace game
